/*
 * Tests how NovelEditor saves its label, command and symbol tables and loads them back, as object
 * files (".obj" magic) and scenario files (".scr" magic), through one BaseIOStream, and how it
 * ends the program for engine operations it does not provide. The EditorFiles fixture loads
 * plug-ins from the program folder before each test, requiring factory 1, and unloads them
 * afterwards. ObjectFixture builds an editor's tables from script text or writes them to a file.
 * Snapshot compares the tables before and after a refused load, and every load or save is expected
 * to leave the stream closed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/IsScriptFile.h"
#include "core/NovelEditor.h"
#include "foundation/BaseIOStream.h"
#include "foundation/ICmd_Base.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/ObjectFixture.h"
#include "support/RecordingTextStream.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

using nsTovrelLib::BaseIOStream;
using nsTovrelLib::NovelEditor;
using tovrel_test::ObjectFixture;
using tovrel_test::RecordingTextStream;
using tovrel_test::TempFolder;

namespace {

// Bytes from pairs of hex digits; spaces are ignored.
std::string Hex(const char* Digits) {
    // std::stoi reads each pair in base 16, so "2e" gives the byte 0x2E. The digits must come in
    // whole pairs.
    std::string Bytes;
    for (const char* p = Digits; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        Bytes.push_back(char(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return Bytes;
}

// A script with every command type of the basic plug-in, a reference and
// both kinds of symbol entry.
constexpr char kEveryCommand[] =
    "@start:\n"
    "text \"ミナ\" \"おはよう！\"\n"
    "text \"\"\n"
    "set local x 2 3 +\n"
    "set global seen 1\n"
    "call @sub\n"
    "if @end x 5 ==\n"
    "wait 3\n"
    "jump @elsewhere\n"
    "@sub:\n"
    "return\n"
    "@end:\n"
    "end\n"
    "symbol x 1\n"
    "symbol seen -2\n";

// Commands holds pointers, so equal snapshots mean the very same command objects, not equal
// copies.
struct Snapshot {
    nsTovrelLib::SingleHeap::Map Labels, Symbols;
    std::vector<nsTovrelLib::ICmd_Base*> Commands;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(NovelEditor& E) { return {E.m_LabelHeap.GetMap(), E.m_SymbolHeap.GetMap(), E.m_CommandHeap.GetList()}; }

// Types lists GetType of each command in list order.
std::vector<unsigned> Types(NovelEditor& E) {
    std::vector<unsigned> Result;
    for (nsTovrelLib::ICmd_Base* Command : E.m_CommandHeap.GetList()) Result.push_back(Command->GetType());
    return Result;
}

// The printed text of the command heap stands for the commands' payloads when two editors are
// compared.
std::string Printed(NovelEditor& E) {
    RecordingTextStream Out;
    E.GetCommandHeap()->Print(&Out);
    return Out.Text();
}

class EditorFiles : public testing::Test {
protected:
    void SetUp() override {
        // The basic plug-in registers as factory 1. Without it no command could be built, so the
        // test stops here.
        nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        ASSERT_EQ(nsTovrelLib::Registries().PFactoryMap.count(1), 1u) << "basic plug-in not found";
    }
    // Unloading after each test gives the next one a fresh registry.
    void TearDown() override { nsTovrelLib::UnloadPlugins(); }

    void Build(NovelEditor& E, const char* Description) {
        std::string Error;
        // An ASSERT inside a helper returns only from the helper, so the test itself goes on after
        // a failed build.
        ASSERT_TRUE(ObjectFixture::Build(Description, E, Error)) << Error;
    }
    std::string WriteObject(const std::string& Name, const char* Description, bool Script = false) {
        std::string Error;
        EXPECT_TRUE(ObjectFixture::Write(Description, Dir / Name, Script, Error)) << Error;
        // The path is returned even when the write fails, because EXPECT lets the test continue.
        return Dir / Name;
    }

    // Captures the loader's reports during each test.
    tovrel_test::ReportRecorder Quiet;  // the loader's reports
    TempFolder Dir;
    BaseIOStream Stream;
};

}  // namespace

TEST_F(EditorFiles, EmptyTablesMakeTheSixteenByteContainer) {
    NovelEditor Empty(nullptr);
    ASSERT_TRUE(Empty.SaveScript(Dir / "empty.scr", &Stream));
    EXPECT_FALSE(Stream.IsOpen());
    ASSERT_TRUE(Empty.SaveObject(Dir / "empty.obj", &Stream));
    // A 4-byte magic followed by three 32-bit counts, for labels, commands and symbols, all zero.
    EXPECT_EQ(Dir.Read("empty.scr"), Hex("2e736372 00000000 00000000 00000000"));
    EXPECT_EQ(Dir.Read("empty.obj"), Hex("2e6f626a 00000000 00000000 00000000"));

    NovelEditor Back(nullptr);
    EXPECT_TRUE(Back.LoadScript(Dir / "empty.scr", &Stream));
    EXPECT_TRUE(Back.LoadObject(Dir / "empty.obj", &Stream));
    EXPECT_FALSE(Stream.IsOpen());
    EXPECT_TRUE(Back.m_LabelHeap.GetMap().empty());
    EXPECT_TRUE(Back.m_CommandHeap.GetList().empty());
    EXPECT_TRUE(Back.m_SymbolHeap.GetMap().empty());
}

TEST_F(EditorFiles, SmallObjectIsWrittenByteForByteAndReadsBackTheSame) {
    const std::string Path = WriteObject("small.obj",
                                         "@start:\n"
                                         "text \"A\" \"abc\"\n"
                                         "jump @end\n"
                                         "symbol x 1\n");
    // Counts are 32-bit little-endian, so "02000000" is 2. Each name ends with a 00 byte, and
    // ffffffff is the index -1 of a label that no command carries.
    const std::string Expected =
        Hex("2e6f626a"                  // .obj
            "02000000"                  // two labels, in name order
            "bf9a919b00 ffffffff"       // @end: referred to only
            "bf8c8b9e8d8b00 00000000"   // @start: command 0
            "02000000"                  // two commands
            "01000000 be00 9e9d9c00"    // text "A" "abc"
            "02000000 bf9a919b00"       // jump @end
            "01000000 8700 01000000");  // symbol x, a local variable
    ASSERT_EQ(Dir.Read("small.obj"), Expected);

    NovelEditor Back(nullptr);
    ASSERT_TRUE(Back.LoadObject(Path, &Stream));
    ASSERT_TRUE(Back.SaveObject(Dir / "again.obj", &Stream));
    EXPECT_EQ(Dir.Read("again.obj"), Expected);
    ASSERT_TRUE(Back.SaveScript(Dir / "again.scr", &Stream));
    // A scenario differs from an object only in its four magic bytes.
    EXPECT_EQ(Dir.Read("again.scr"), ".scr" + Expected.substr(4));
}

TEST_F(EditorFiles, ScenarioRoundTripKeepsTablesTypesPayloadsAndGivesCommandsTheEngine) {
    NovelEditor Original(nullptr);
    Build(Original, kEveryCommand);
    ASSERT_TRUE(Original.SaveScript(Dir / "scenario.dat", &Stream));

    NovelEditor Back(nullptr);
    ASSERT_TRUE(Back.LoadScript(Dir / "scenario.dat", &Stream));
    EXPECT_EQ(Back.m_LabelHeap.GetMap(), Original.m_LabelHeap.GetMap());
    EXPECT_EQ(Back.m_SymbolHeap.GetMap(), Original.m_SymbolHeap.GetMap());
    // The ten commands of the script in order: text, text, set, set, call, if, wait, jump, return
    // and end. The two symbol lines go to the symbol table, not the command list.
    EXPECT_EQ(Types(Back), (std::vector<unsigned>{1, 1, 5, 5, 3, 6, 7, 2, 4, 8}));
    EXPECT_EQ(Printed(Back), Printed(Original));
    // A label that is only jumped to keeps -1, and the symbol "seen" keeps its value -2.
    EXPECT_EQ(Back.m_LabelHeap.GetMap().at("@elsewhere"), -1);
    EXPECT_EQ(Back.m_SymbolHeap.GetMap().at("seen"), -2);

    // The loaded call works on the engine that loaded it: its label table
    // and its command list.
    Back.m_CommandHeap.SetIterator(4);
    Back.m_CommandHeap.Run();
    // Running it moves Back's own iterator to @sub, while Original's iterator stays at -1.
    EXPECT_EQ(Back.m_CommandHeap.GetIterator(), Back.m_LabelHeap.Get("@sub"));
    EXPECT_EQ(Original.m_CommandHeap.GetIterator(), -1);
}

// Contents hold zero bytes, so ContentsSize gives their true length, and Load picks which loader a
// case goes through.
struct Refusal {
    const char* Name;
    const char* Contents;  // nullptr: no file at all
    int ContentsSize;
    bool (*Load)(NovelEditor&, const std::string&, BaseIOStream&);
};

bool ViaLoadObject(NovelEditor& E, const std::string& Path, BaseIOStream& S) { return E.LoadObject(Path, &S); }
bool ViaLoadScript(NovelEditor& E, const std::string& Path, BaseIOStream& S) { return E.LoadScript(Path, &S); }

// Each case has a wrong magic, is too short, or has a count of 0x7FFFFFFF that the remaining bytes
// cannot hold.
const Refusal kRefusals[] = {
    {"object given to LoadScript", ".obj\0\0\0\0\0\0\0\0\0\0\0\0", 16, ViaLoadScript},
    {"scenario given to LoadObject", ".scr\0\0\0\0\0\0\0\0\0\0\0\0", 16, ViaLoadObject},
    {"three bytes", ".ob", 3, ViaLoadObject},
    {"three bytes of a scenario", ".sc", 3, ViaLoadScript},
    {"empty file", "", 0, ViaLoadObject},
    {"missing file", nullptr, 0, ViaLoadObject},
    {"magic only", ".obj", 4, ViaLoadObject},
    {"huge label count", ".obj\xff\xff\xff\x7f", 8, ViaLoadObject},
    {"huge command count", ".obj\0\0\0\0\xff\xff\xff\x7f", 12, ViaLoadObject},
    {"no symbol table", ".scr\0\0\0\0\0\0\0\0", 12, ViaLoadScript},
};

TEST_F(EditorFiles, RefusedFilesCloseTheStreamAndChangeNothing) {
    NovelEditor E(nullptr);
    Build(E, kEveryCommand);
    const Snapshot Before = Take(E);
    for (const Refusal& Case : kRefusals) {
        SCOPED_TRACE(Case.Name);
        const std::string Path = Dir / "refused";
        // Removing the previous case's file lets the "missing file" case find nothing.
        std::filesystem::remove(Path);
        if (Case.Contents) Dir.Write("refused", std::string(Case.Contents, size_t(Case.ContentsSize)));
        EXPECT_FALSE(Case.Load(E, Path, Stream));
        EXPECT_FALSE(Stream.IsOpen());
        EXPECT_TRUE(Take(E) == Before);
    }
}

TEST_F(EditorFiles, FileCutShortAnywhereIsRefusedAndChangesNothing) {
    WriteObject("whole.obj", kEveryCommand);
    const std::string Whole = Dir.Read("whole.obj");
    NovelEditor E(nullptr);
    Build(E, "@start:\nend\n");
    const Snapshot Before = Take(E);
    // Every prefix from the bare 4-byte magic up to one byte short of the whole file must be
    // refused.
    for (size_t Cut = 4; Cut < Whole.size(); ++Cut) {
        SCOPED_TRACE(Cut);
        Dir.Write("cut.obj", Whole.substr(0, Cut));
        EXPECT_FALSE(E.LoadObject(Dir / "cut.obj", &Stream));
        EXPECT_FALSE(Stream.IsOpen());
        // ASSERT stops the loop at the first cut that changes the tables.
        ASSERT_TRUE(Take(E) == Before);
    }
    EXPECT_TRUE(E.LoadObject(Dir / "whole.obj", &Stream));
    // Loading the whole file afterwards proves the cuts failed only because they were short, and
    // it gives the ten commands of kEveryCommand.
    EXPECT_EQ(E.m_CommandHeap.GetList().size(), 10u);
}

TEST_F(EditorFiles, IsScriptFileTakesOnlyAWholeScenarioMagic) {
    WriteObject("a.obj", "end\n");
    WriteObject("a.scr", "end\n", true);
    Dir.Write("short", ".sc");
    EXPECT_TRUE(nsTovrelLib::IsScriptFile(&Stream, Dir / "a.scr"));
    EXPECT_FALSE(Stream.IsOpen());
    // An object's magic, a 3-byte file and a missing file are all answered false, each with the
    // stream closed.
    for (const char* Name : {"a.obj", "short", "missing"}) {
        SCOPED_TRACE(Name);
        EXPECT_FALSE(nsTovrelLib::IsScriptFile(&Stream, Dir / Name));
        EXPECT_FALSE(Stream.IsOpen());
    }
}

TEST_F(EditorFiles, FailedWriteAnswersFalseAndLeavesNothingBehind) {
    NovelEditor E(nullptr);
    Build(E, kEveryCommand);
    // The target's parent folder does not exist.
    EXPECT_FALSE(E.SaveScript(Dir / "no_such_folder/scenario.dat", &Stream));
    EXPECT_FALSE(Stream.IsOpen());

    // A folder in the target's place cannot be replaced.
    std::filesystem::create_directory(Dir / "scenario.dat");
    EXPECT_FALSE(E.SaveScript(Dir / "scenario.dat", &Stream));
    EXPECT_TRUE(std::filesystem::is_directory(Dir / "scenario.dat"));
    // The folder holds only the scenario.dat directory, so a count of 1 shows that no other file
    // was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1) << "a temporary file was left";
}

TEST_F(EditorFiles, WriteIntoAReadOnlyFolderKeepsTheOldFile) {
    // Root ignores the folder's permission bits, so the write would succeed.
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
    NovelEditor E(nullptr);
    Build(E, kEveryCommand);
    Dir.Write("old.dat", "old contents");
    // Mode 0555 stops the folder's contents from being created or replaced. It is set back to 0755
    // before the old file is read.
    chmod(Dir.Path().c_str(), 0555);
    EXPECT_FALSE(E.SaveScript(Dir / "old.dat", &Stream));
    chmod(Dir.Path().c_str(), 0755);
    EXPECT_EQ(Dir.Read("old.dat"), "old contents");
}

TEST_F(EditorFiles, UnregisteredCommandTypeEndsTheProgram) {
    // One command whose type e7030000 is 999 in little-endian, a type no plug-in registers.
    Dir.Write("999.obj", Hex("2e6f626a 00000000 01000000 e7030000 00000000"));
    NovelEditor E(nullptr);
    // The statement runs in a child process, so the answerer set inside it sends the box text to
    // standard error, where the matcher looks for it.
    EXPECT_EXIT(
        {
            SetMessageBoxAnswerer({});  // the box goes to standard error
            E.LoadObject(Dir / "999.obj", &Stream);
        },
        testing::ExitedWithCode(EXIT_FAILURE), U8("不正な命令です！（CommandType = 999）"));
}

namespace {

// Counts its own destruction, so the test can see whether the editor deletes the stream it was
// given.
class CountedStream : public RecordingTextStream {
public:
    explicit CountedStream(int& Destroyed) : m_Destroyed(Destroyed) {}
    ~CountedStream() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

}  // namespace

TEST(NovelEditor, ServesItsTablesListAndStreamInBothForms) {
    int Destroyed = 0;
    {
        // The test never deletes Out, and Destroyed becomes 1 once E leaves its scope.
        CountedStream* Out = new CountedStream(Destroyed);
        NovelEditor E(Out);
        const NovelEditor& C = E;
        // The editor serves as its own engine, and its command heap points back to it.
        EXPECT_EQ(E.m_Engine, &E);
        EXPECT_EQ(E.m_CommandHeap.GetNovelEngine(), &E);
        EXPECT_EQ(E.GetLabelHeap(), &E.m_LabelHeap);
        EXPECT_EQ(C.GetLabelHeap(), &E.m_LabelHeap);
        EXPECT_EQ(E.GetLocalVariableHeap(), &E.m_LocalVariableHeap);
        EXPECT_EQ(C.GetLocalVariableHeap(), &E.m_LocalVariableHeap);
        EXPECT_EQ(E.GetGlobalVariableHeap(), &E.m_GlobalVariableHeap);
        EXPECT_EQ(C.GetGlobalVariableHeap(), &E.m_GlobalVariableHeap);
        EXPECT_EQ(E.GetSymbolHeap(), &E.m_SymbolHeap);
        EXPECT_EQ(C.GetSymbolHeap(), &E.m_SymbolHeap);
        EXPECT_EQ(E.GetCommandHeap(), &E.m_CommandHeap);
        EXPECT_EQ(C.GetCommandHeap(), &E.m_CommandHeap);
        // With a stream given, GetTextStream returns it; with nullptr it is among the operations
        // below that end the program.
        EXPECT_EQ(E.GetTextStream(), Out);
        EXPECT_EQ(C.GetTextStream(), Out);
        EXPECT_EQ(Destroyed, 0);
    }
    EXPECT_EQ(Destroyed, 1);
}

TEST(NovelEditor, EveryOperationTheToolsLackEndsTheProgramNamingIt) {
    using Call = std::function<void(NovelEditor&)>;
    const std::vector<std::pair<const char*, Call>> Unserved = {
        {"Reset", [](NovelEditor& E) { E.Reset(); }},
        {"GetTaskManager", [](NovelEditor& E) { E.GetTaskManager(); }},
        {"GetTaskManager", [](NovelEditor& E) { static_cast<const NovelEditor&>(E).GetTaskManager(); }},
        {"GetTextManager", [](NovelEditor& E) { E.GetTextManager(); }},
        {"GetTextManager", [](NovelEditor& E) { static_cast<const NovelEditor&>(E).GetTextManager(); }},
        {"GetTextStream", [](NovelEditor& E) { E.GetTextStream(); }},
        {"GetTextStream", [](NovelEditor& E) { static_cast<const NovelEditor&>(E).GetTextStream(); }},
        {"GetInputManager", [](NovelEditor& E) { E.GetInputManager(); }},
        {"GetInputManager", [](NovelEditor& E) { static_cast<const NovelEditor&>(E).GetInputManager(); }},
        {"GetSoundManager", [](NovelEditor& E) { E.GetSoundManager(); }},
        {"GetSoundManager", [](NovelEditor& E) { static_cast<const NovelEditor&>(E).GetSoundManager(); }},
        {"GetDrawManager", [](NovelEditor& E) { E.GetDrawManager(); }},
        {"GetDrawManager", [](NovelEditor& E) { static_cast<const NovelEditor&>(E).GetDrawManager(); }},
        {"GetWindowHandle", [](NovelEditor& E) { E.GetWindowHandle(); }},
        {"GetSceneID", [](NovelEditor& E) { E.GetSceneID(); }},
        {"SetSceneID", [](NovelEditor& E) { E.SetSceneID(7); }},
        {"PushSceneID", [](NovelEditor& E) { E.PushSceneID(1); }},
        {"IsSystemMenuEnabled", [](NovelEditor& E) { E.IsSystemMenuEnabled(); }},
        {"SetSystemMenuEnabled", [](NovelEditor& E) { E.SetSystemMenuEnabled(true); }},
        {"IsSEUsed", [](NovelEditor& E) { E.IsSEUsed("a"); }},
        {"IsBGMUsed", [](NovelEditor& E) { E.IsBGMUsed("a"); }},
        {"IsVoiceUsed", [](NovelEditor& E) { E.IsVoiceUsed("a"); }},
        {"IsGraphicUsed", [](NovelEditor& E) { E.IsGraphicUsed("a"); }},
        {"SaveLocalData", [](NovelEditor& E) { E.SaveLocalData("a", nullptr); }},
        {"LoadLocalData", [](NovelEditor& E) { E.LoadLocalData("a", nullptr); }},
        {"LinkObject", [](NovelEditor& E) { E.LinkObject("a", nullptr); }},
        {"SetIOStream", [](NovelEditor& E) { E.SetIOStream(nullptr); }},
        {"GetIOStream", [](NovelEditor& E) { E.GetIOStream(); }},
    };
    // Each operation runs in a fresh editor and must exit with EXIT_FAILURE, writing a message
    // that contains "NovelEditor::" and its name.
    for (const auto& [Name, Operation] : Unserved) {
        SCOPED_TRACE(Name);
        // Without a text stream, so that GetTextStream is unserved as well.
        NovelEditor E(nullptr);
        EXPECT_EXIT(Operation(E), testing::ExitedWithCode(EXIT_FAILURE), std::string("NovelEditor::") + Name);
    }
}
