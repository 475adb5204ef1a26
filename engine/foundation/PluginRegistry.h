// The process-wide registries that plug-ins fill while they load, and the
// exported registration functions. A keyed registry keeps the first
// registration of each key.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "PluginTypes.h"
#include "win32/windows_types.h"

extern "C" {
void RegisterPFactory(unsigned int CommandType, CommandFactoryFunc Func);
void RegisterPCommandName(const char* Name, unsigned int CommandType);
void RegisterPAnalysis(unsigned int Key, AnalysisFunc Func);
void RegisterPEnableSystemCommand(unsigned int CommandType);
void RegisterPEffect1(unsigned int EffectType, PatternFunc Func);
void RegisterPEffect2(unsigned int EffectType, PatternFunc Func);
void RegisterPEffect3(unsigned int EffectType, PatternFunc Func);
void RegisterPUpdate(unsigned int UpdateType, PatternFunc Func);
void RegisterPBltFunc(unsigned int BltType, DrawTaskHookFunc Func);
void RegisterPDrawTaskFunc(unsigned int DrawTaskType, DrawTaskHookFunc Func);
void RegisterPAddDrawTaskFunc(unsigned int DrawTaskType, DrawTaskHookFunc Func);
void RegisterPSaveLocalDataFunc(const char* Name, PluginDataFunc Func);
void RegisterPLoadLocalDataFunc(const char* Name, PluginDataFunc Func);
void RegisterPSaveEnvironmentDataFunc(const char* Name, PluginDataFunc Func);
void RegisterPLoadEnvironmentDataFunc(const char* Name, PluginDataFunc Func);
int GetTovrelLibVersion();
}

namespace nsTovrelLib {

inline constexpr int kTovrelLibVersion = 1310;

struct PluginRegistries {
    std::map<unsigned int, CommandFactoryFunc> PFactoryMap;
    std::map<unsigned int, PatternFunc> PUpdateMap;
    std::map<unsigned int, PatternFunc> PEffect1Map;
    std::map<unsigned int, PatternFunc> PEffect2Map;
    std::map<unsigned int, PatternFunc> PEffect3Map;
    std::map<unsigned int, AnalysisFunc> PAnalysisMap;
    std::map<std::string, unsigned int> PCommandNameMap;
    std::vector<unsigned int> PEnableSystemCommandList;
    std::map<std::string, PluginDataFunc> PSaveLocalDataFuncMap;
    std::map<std::string, PluginDataFunc> PLoadLocalDataFuncMap;
    std::map<std::string, PluginDataFunc> PSaveEnvironmentDataFuncMap;
    std::map<std::string, PluginDataFunc> PLoadEnvironmentDataFuncMap;
    std::map<unsigned int, DrawTaskHookFunc> PAddDrawTaskFuncMap;
    std::map<unsigned int, DrawTaskHookFunc> PDrawTaskFuncMap;
    std::map<unsigned int, DrawTaskHookFunc> PBltFuncMap;
    // Module handles of the plug-ins that stay loaded, in load order.
    std::vector<HMODULE> PluginModuleList;
};

// The one set of registries; it exists before the first registration.
PluginRegistries& Registries();

// Empties all fifteen registries in the order of shut-down.
void ClearRegistries();

// While a journal is open, every registration that took effect is recorded so
// that the registrations of a library that is then rejected can be taken back.
void BeginRegistrationJournal();
void CommitRegistrationJournal();
void RollbackRegistrationJournal();

}  // namespace nsTovrelLib
