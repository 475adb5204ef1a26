#include "Linker.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "foundation/BaseIOStream.h"
#include "foundation/ConsoleTextStream.h"
#include "foundation/FileTextStream.h"
#include "foundation/ITextStream.h"
#include "win32/NativeFileName.h"

namespace nsTansket {

using nsTovrelLib::NovelEditor;
using nsTovrelLib::SingleHeap;

NovelEditor g_MessageEngine(new nsTovrelLib::ConsoleTextStream);
std::vector<std::string> g_ObjectNames;
std::vector<NovelEditor*> g_Objects;
std::vector<std::string> g_LoadedNames;
int g_ErrorCount = 0;
std::string g_FolderPath;

namespace {

SingleHeap::Map& Labels(size_t Object) { return g_Objects[Object]->m_LabelHeap.GetMap(); }
SingleHeap::Map& Symbols(size_t Object) { return g_Objects[Object]->m_SymbolHeap.GetMap(); }
const char* NameOf(size_t Object) { return g_LoadedNames[Object].c_str(); }

// Format's last "%s" is File, shown as SayFileName shows it.
void Error(const char* Format, const std::string& Name, const char* File) {
    const std::string Text = Format;
    const size_t At = Text.rfind("%s");
    g_MessageEngine.GetTextStream()->Print(Text.substr(0, At).c_str(), Name.c_str());
    SayFileName(File);
    Say(Text.c_str() + At + 2);
    ++g_ErrorCount;
}

// A kind as a positive number; a corrupt file may hold the smallest int32.
int64_t KindOf(int32_t Value) { return Value < 0 ? -int64_t(Value) : int64_t(Value); }

// Every object that holds a name of one kind of table, in object order,
// built once per check, so that a check costs a lookup per name rather
// than one per name and object.
struct Holder {
    size_t Object;
    int Value;             // as the object held it when the table was built
    bool Settled = false;  // a reference erased by a definition
};
using NameTable = std::unordered_map<std::string, std::vector<Holder>>;

NameTable TableOf(SingleHeap::Map& (*TableOfObject)(size_t)) {
    NameTable Table;
    for (size_t Object = 0; Object < g_Objects.size(); ++Object)
        for (const auto& [Name, Value] : TableOfObject(Object)) Table[Name].push_back({Object, Value});
    return Table;
}

// A name that object A defines, reported for every other object that still
// holds it.
void ReportOtherHolders(const std::vector<Holder>& Holders, size_t A, const std::string& Name, const char* Format) {
    for (const Holder& H : Holders)
        if (H.Object != A && !H.Settled) Error(Format, Name, NameOf(H.Object));
}

void PrintAll(unsigned Parts) {
    Say(Lines::kDebugHeader);
    for (size_t i = 0; i < g_Objects.size(); ++i) PrintObject(*g_Objects[i], g_LoadedNames[i], Parts);
    Say(Lines::kDumpEnd);
}

}  // namespace

bool EnterFolder() { return chdir(g_FolderPath.c_str()) == 0; }

void Say(const char* Text) { g_MessageEngine.GetTextStream()->Print("%s", Text); }

void SayFileName(const std::string& Name) { nsTovrelLib::ConsoleTextStream::PrintUtf8(FileNameForDisplay(Name)); }

void PrintObject(NovelEditor& Object, const std::string& Name, unsigned Parts, const char* CommandHeader) {
    nsTovrelLib::ITextStream* Out = Object.GetTextStream();
    Say(Lines::kObjectRule);
    SayFileName(Name);
    Say("\n");
    if (Parts & kDumpLabels) {
        Say(Lines::kLabelHeader);
        Say(Lines::kNegativeNote);
        Object.GetLabelHeap()->Print(Out);
        Say(Lines::kSectionEnd);
    }
    if (Parts & kDumpSymbols) {
        Say(Lines::kSymbolHeader);
        Say(Lines::kSymbolLegend);
        Say(Lines::kNegativeNote);
        Object.GetSymbolHeap()->Print(Out);
        Say(Lines::kSectionEnd);
    }
    if (Parts & kDumpCommands) {
        Say(CommandHeader);
        Object.GetCommandHeap()->Print(Out);
        Say(Lines::kSectionEnd);
    }
    Say(Lines::kObjectEnd);
}

bool ReadMakeFile(const std::string& FileName) {
    std::FILE* File = std::fopen(FileName.c_str(), "rb");
    if (!File) return false;
    int Byte = std::fgetc(File);
    if (Byte == EOF) {
        std::fclose(File);
        return false;
    }
    // CR LF ends a line, and so does a CR or an LF alone (a makefile written on
    // Linux has LF line ends). Names are taken as they are, an empty one too.
    std::string Name;
    bool AfterCr = false;
    for (; Byte != EOF; Byte = std::fgetc(File)) {
        if (Byte == '\r') {
            g_ObjectNames.push_back(Name);
            Name.clear();
            AfterCr = true;
            continue;
        }
        if (Byte == '\n') {
            if (!AfterCr) {
                g_ObjectNames.push_back(Name);
                Name.clear();
            }
            AfterCr = false;
            continue;
        }
        AfterCr = false;
        Name.push_back(char(Byte));
    }
    if (!Name.empty()) g_ObjectNames.push_back(Name);
    std::fclose(File);
    return true;
}

void LoadAndCheckObjects() {
    // The entry was there a moment ago; if the folder is gone now, no object
    // below loads and each says so.
    [[maybe_unused]] const bool Entered = EnterFolder();
    Say("\nオブジェクトファイルをチェック中...\n");

    nsTovrelLib::BaseIOStream Stream;
    for (const std::string& Name : g_ObjectNames) {
        // Whatever the plug-ins print while their commands load goes to the
        // log of the makefile's folder, not between the tables; the tables
        // and commands then print on the console. Each object is read once.
        NovelEditor* Object = new NovelEditor(new nsTovrelLib::FileTextStream);
        if (Object->LoadObject(Name, &Stream)) {
            Object->SetTextStream(new nsTovrelLib::ConsoleTextStream);
            g_Objects.push_back(Object);
            g_LoadedNames.push_back(Name);
        } else {
            Say("エラー：'");
            SayFileName(Name);
            Say("'はオブジェクトファイルでないか存在しません！\n");
            ++g_ErrorCount;
            delete Object;
        }
    }

    PrintAll(kDumpAll);

    if (g_ErrorCount == 0) {
        Say("\nラベルをチェック中...\n");
        CheckLabels();
        PrintAll(kDumpLabels);
    }
    if (g_ErrorCount == 0) {
        Say("\nシンボルをチェック中...\n");
        CheckSymbols();
        PrintAll(kDumpSymbols);
    }
    if (g_ErrorCount == 0) {
        bool HasStart = false;
        for (size_t i = 0; i < g_Objects.size(); ++i) HasStart = HasStart || Labels(i).count("@start");
        if (!HasStart) {
            Say("エラー：@startが存在しません！\n");
            ++g_ErrorCount;
        }
    }
}

void CheckLabels() {
    const size_t Count = g_Objects.size();
    NameTable Table = TableOf(Labels);
    // A label that one object defines settles the references of the others.
    for (auto& [Name, Holders] : Table) {
        const bool Defined = std::any_of(Holders.begin(), Holders.end(), [](const Holder& H) { return H.Value >= 0; });
        if (!Defined) continue;
        for (Holder& H : Holders) {
            if (H.Value >= 0) continue;
            Labels(H.Object).erase(Name);
            H.Settled = true;
        }
    }
    // Any negative value left is a reference nobody defines, not only -1: a
    // scenario must never hold one.
    for (size_t A = 0; A < Count; ++A) {
        for (const auto& [Name, Value] : Labels(A)) {
            if (Value < 0) {
                Error("エラー：'%s'は未定義のラベルです！（%s）\n", Name, NameOf(A));
                continue;
            }
            ReportOtherHolders(Table.at(Name), A, Name, "エラー：'%s'は重複定義のラベルです！（%s）\n");
        }
    }
}

void CheckSymbols() {
    const size_t Count = g_Objects.size();
    NameTable Table = TableOf(Symbols);
    // Each declaration settles the references of the other objects that are
    // still open, in object order, so a clash of kinds is reported once, by
    // the first declaring object.
    for (size_t A = 0; A < Count; ++A) {
        for (const auto& [Name, Kind] : Symbols(A)) {
            if (Kind <= 0) continue;
            for (Holder& H : Table.at(Name)) {
                if (H.Object == A || H.Settled || H.Value >= 0) continue;
                // Local and global variables may stand for each other; buttons
                // and sprites must match.
                const int64_t Referred = KindOf(H.Value);
                if (Kind != Referred && (Kind == 3 || Kind == 4 || Referred == 3 || Referred == 4))
                    Error("エラー：'%s'の定義が異なります！（%s）\n", Name, NameOf(A));
                Symbols(H.Object).erase(Name);
                H.Settled = true;
            }
        }
    }
    for (size_t A = 0; A < Count; ++A) {
        for (const auto& [Name, Kind] : Symbols(A)) {
            if (Kind < 0) {
                Error("エラー：'%s'は未定義のシンボルです！（%s）\n", Name, NameOf(A));
                continue;
            }
            ReportOtherHolders(Table.at(Name), A, Name, "エラー：'%s'は重複定義のシンボルです！（%s）\n");
        }
    }
}

void ReleaseObjects() {
    for (NovelEditor* Object : g_Objects) delete Object;
    g_Objects.clear();
    g_LoadedNames.clear();
}

}  // namespace nsTansket
