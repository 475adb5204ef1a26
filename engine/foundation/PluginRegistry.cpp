/*
 * Keeps the process-wide registries behind function-local statics and fills them through the
 * extern "C" Register exports that plug-ins call. Each keyed export refuses a null function or
 * name, then inserts through InsertFirst, so the first registration of a key wins and later ones
 * are dropped. While a journal is open, every insertion that took effect pushes an undo closure.
 * RollbackRegistrationJournal runs those closures newest first, CommitRegistrationJournal discards
 * them, and both close the journal; registrations made while no journal is open are not recorded.
 */
#include "PluginRegistry.h"

#include <functional>

#include "Reporting.h"

namespace nsTovrelLib {
namespace {

// Open says whether registrations are being recorded; Undo holds one closure per registration that
// took effect, oldest first.
struct Journal {
    bool Open = false;
    std::vector<std::function<void()>> Undo;
};

Journal& TheJournal() {
    // Built on first use, so a registration made during a library's static initialisation finds it
    // ready.
    static Journal Instance;
    return Instance;
}

template <class Map, class Key, class Value>
void InsertFirst(Map& Target, const Key& K, Value V) {
    // emplace leaves an existing entry alone: if plug-in A holds key 5 and plug-in B registers 5,
    // B's entry is dropped and no undo is recorded, so rolling B back cannot remove A's entry.
    auto [Where, Inserted] = Target.emplace(K, V);
    if (!Inserted) return;
    Journal& J = TheJournal();
    // The closure holds the map by reference, which lives in the static registries, and keeps its
    // own copy of the key.
    if (J.Open) J.Undo.push_back([&Target, K] { Target.erase(K); });
}

// A null function or name would crash where the registry is read and, the
// first registration winning, would also shut out a sound one.
bool Refused(const char* Export, const void* Func, const char* Name = "") {
    // Name defaults to a non-null empty string, so exports that pass no name check only Func.
    if (Func && Name) return false;
    RuntimeWarning(nullptr, "%sに無効な登録が渡されたので無視しました！", Export);
    return true;
}

}  // namespace

PluginRegistries& Registries() {
    static PluginRegistries Instance;
    return Instance;
}

void ClearRegistries() {
    // PluginModuleList is not touched here; UnloadPlugins empties it itself.
    PluginRegistries& R = Registries();
    R.PFactoryMap.clear();
    R.PUpdateMap.clear();
    R.PEffect1Map.clear();
    R.PEffect2Map.clear();
    R.PEffect3Map.clear();
    R.PAnalysisMap.clear();
    R.PCommandNameMap.clear();
    R.PEnableSystemCommandList.clear();
    R.PSaveLocalDataFuncMap.clear();
    R.PLoadLocalDataFuncMap.clear();
    R.PSaveEnvironmentDataFuncMap.clear();
    R.PLoadEnvironmentDataFuncMap.clear();
    R.PAddDrawTaskFuncMap.clear();
    R.PDrawTaskFuncMap.clear();
    R.PBltFuncMap.clear();
}

void BeginRegistrationJournal() {
    Journal& J = TheJournal();
    // Undo entries left over from an earlier library are dropped, so a rollback only undoes the
    // library now loading.
    J.Undo.clear();
    J.Open = true;
}

void CommitRegistrationJournal() {
    Journal& J = TheJournal();
    J.Undo.clear();
    J.Open = false;
}

void RollbackRegistrationJournal() {
    Journal& J = TheJournal();
    // Newest first, so the pop_back closures of RegisterPEnableSystemCommand take this library's
    // entries off the end of the list in the reverse of the order they were added.
    for (auto It = J.Undo.rbegin(); It != J.Undo.rend(); ++It) (*It)();
    J.Undo.clear();
    J.Open = false;
}

}  // namespace nsTovrelLib

using namespace nsTovrelLib;

extern "C" {

void RegisterPFactory(unsigned int CommandType, CommandFactoryFunc Func) {
    if (Refused("RegisterPFactory", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PFactoryMap, CommandType, Func);
}

void RegisterPCommandName(const char* Name, unsigned int CommandType) {
    // Name is passed as the pointer to check, so a null name is refused; the command type itself
    // is not checked.
    if (Refused("RegisterPCommandName", Name)) return;
    InsertFirst(Registries().PCommandNameMap, std::string(Name), CommandType);
}

void RegisterPAnalysis(unsigned int Key, AnalysisFunc Func) {
    if (Refused("RegisterPAnalysis", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PAnalysisMap, Key, Func);
}

void RegisterPEnableSystemCommand(unsigned int CommandType) {
    // Unlike the maps, the list keeps duplicates and refuses nothing: every call appends, and its
    // undo pops the last element.
    std::vector<unsigned int>& List = Registries().PEnableSystemCommandList;
    List.push_back(CommandType);
    Journal& J = TheJournal();
    if (J.Open) J.Undo.push_back([&List] { List.pop_back(); });
}

void RegisterPEffect1(unsigned int EffectType, PatternFunc Func) {
    if (Refused("RegisterPEffect1", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PEffect1Map, EffectType, Func);
}

void RegisterPEffect2(unsigned int EffectType, PatternFunc Func) {
    if (Refused("RegisterPEffect2", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PEffect2Map, EffectType, Func);
}

void RegisterPEffect3(unsigned int EffectType, PatternFunc Func) {
    if (Refused("RegisterPEffect3", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PEffect3Map, EffectType, Func);
}

void RegisterPUpdate(unsigned int UpdateType, PatternFunc Func) {
    if (Refused("RegisterPUpdate", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PUpdateMap, UpdateType, Func);
}

void RegisterPBltFunc(unsigned int BltType, DrawTaskHookFunc Func) {
    if (Refused("RegisterPBltFunc", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PBltFuncMap, BltType, Func);
}

void RegisterPDrawTaskFunc(unsigned int DrawTaskType, DrawTaskHookFunc Func) {
    if (Refused("RegisterPDrawTaskFunc", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PDrawTaskFuncMap, DrawTaskType, Func);
}

void RegisterPAddDrawTaskFunc(unsigned int DrawTaskType, DrawTaskHookFunc Func) {
    if (Refused("RegisterPAddDrawTaskFunc", reinterpret_cast<const void*>(Func))) return;
    InsertFirst(Registries().PAddDrawTaskFuncMap, DrawTaskType, Func);
}

void RegisterPSaveLocalDataFunc(const char* Name, PluginDataFunc Func) {
    // Both the function and the name must be non-null, or nothing is registered.
    if (Refused("RegisterPSaveLocalDataFunc", reinterpret_cast<const void*>(Func), Name)) return;
    InsertFirst(Registries().PSaveLocalDataFuncMap, std::string(Name), Func);
}

void RegisterPLoadLocalDataFunc(const char* Name, PluginDataFunc Func) {
    if (Refused("RegisterPLoadLocalDataFunc", reinterpret_cast<const void*>(Func), Name)) return;
    InsertFirst(Registries().PLoadLocalDataFuncMap, std::string(Name), Func);
}

void RegisterPSaveEnvironmentDataFunc(const char* Name, PluginDataFunc Func) {
    if (Refused("RegisterPSaveEnvironmentDataFunc", reinterpret_cast<const void*>(Func), Name)) return;
    InsertFirst(Registries().PSaveEnvironmentDataFuncMap, std::string(Name), Func);
}

void RegisterPLoadEnvironmentDataFunc(const char* Name, PluginDataFunc Func) {
    if (Refused("RegisterPLoadEnvironmentDataFunc", reinterpret_cast<const void*>(Func), Name)) return;
    InsertFirst(Registries().PLoadEnvironmentDataFuncMap, std::string(Name), Func);
}

// The compile-time constant of PluginRegistry.h, the same for every caller.
int GetTovrelLibVersion() { return kTovrelLibVersion; }

}  // extern "C"
