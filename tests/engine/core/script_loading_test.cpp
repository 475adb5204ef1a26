// Loading the scenario into the player engine and linking object files into
// the running script.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/player_fixture.h"
#include "support/ReportRecorder.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;

// The byte length of a map as the container stores it.
size_t MapBytes(const std::map<std::string, int>& Map) {
    // The count takes four bytes, and each entry takes its name, one extra byte and a four-byte
    // value. For {"o", 1}, {"p", 2} that is 4 + 6 + 6 = 16.
    size_t Bytes = 4;
    for (const auto& [Name, Value] : Map) Bytes += Name.size() + 1 + 4;
    return Bytes;
}

// Where a file can be cut: in the magic, inside each of the three tables, and
// one byte short of the end.
std::vector<std::pair<std::string, size_t>> CutPoints(const ScriptFile& File) {
    // Labels is the offset where the label table ends, after the four magic bytes. Commands adds a
    // four-byte count and eight bytes per command, and End is the whole file size. For the object
    // in RefusedObjectChangesNothing these are 14, 42 and 58, so the cuts fall at 0, 3, 6, 13, 16,
    // 40, 43 and 57.
    const size_t Labels = 4 + MapBytes(File.Labels);
    const size_t Commands = Labels + 4 + 8 * File.Commands.size();
    const size_t End = Commands + MapBytes(File.Symbols);
    return {{"empty file", 0},
            {"in the magic", 3},
            {"in the label count", 6},
            {"in the last label", Labels - 1},
            {"in the command count", Labels + 2},
            {"in the last command", Commands - 2},
            {"in the symbol count", Commands + 1},
            {"one byte short", End - 1}};
}

// Reads the commands back as their numbers, in list order. The static_cast relies on every listed
// command having been made as a ProbeCommand, and each one must point back to this player.
std::vector<int> Numbers(TestNovelPlayer& Player) {
    std::vector<int> Result;
    for (ICmd_Base* Command : Player.CommandList().GetList()) {
        auto* Probe = static_cast<ProbeCommand*>(Command);
        EXPECT_EQ(Probe->Engine(), &Player);
        Result.push_back(Probe->Number());
    }
    return Result;
}

// The script's state that a refused load or link must leave as it was.
struct Snapshot {
    SingleHeap::Map Labels, Kinds, ScriptSymbols;
    std::vector<int> Commands;
    std::string Names;
    int Iterator;

    // Copies every part of the script's state at construction, so that a later Snapshot can be
    // compared with it field by field through the defaulted operator==.
    explicit Snapshot(TestNovelPlayer& Player)
        : Labels(Player.LabelMap()),
          Kinds(Player.KindMap()),
          ScriptSymbols(Player.ScriptSymbols().GetMap()),
          Commands(Numbers(Player)),
          Names(Player.ScriptFileNames()),
          Iterator(Player.GetCommandHeap()->GetIterator()) {}
    bool operator==(const Snapshot&) const = default;
};

// Lets googletest print a short summary of both sides when two snapshots differ.
void PrintTo(const Snapshot& S, std::ostream* Out) {
    *Out << "script \"" << S.Names << "\" with " << S.Commands.size() << " commands, " << S.Labels.size() << " labels, "
         << S.ScriptSymbols.size() << " symbols";
}

class ScriptLoadingTest : public PlayerTest {
protected:
    // Both helpers also require that the stream handed to the player is closed again when the call
    // returns, whether the call succeeded or not.
    static bool LoadScript(TestNovelPlayer& Player, const char* Name) {
        BaseIOStream Stream;
        const bool Result = Player.LoadScript(Name, &Stream);
        EXPECT_FALSE(Stream.IsOpen());
        return Result;
    }
    static bool Link(TestNovelPlayer& Player, const char* Name) {
        BaseIOStream Stream;
        const bool Result = Player.LinkObject(Name, &Stream);
        EXPECT_FALSE(Stream.IsOpen());
        return Result;
    }
    // Truncates the file in place to Length bytes, giving the partial files that CutPoints
    // describes.
    static void Cut(const std::string& Name, size_t Length) { std::filesystem::resize_file(Name, Length); }

    // Ten commands numbered 0 to 9, "@start" at 0, a global "g" and a local "l".
    static ScriptFile TenCommands() {
        ScriptFile File = Scenario(10);
        File.Symbols = {{"g", 2}, {"l", 1}};
        return File;
    }
    static ScriptFile Object(std::map<std::string, int> Labels, std::vector<int> Commands,
                             std::map<std::string, int> Symbols = {}) {
        ScriptFile File;
        File.Magic = ".obj";
        File.Labels = std::move(Labels);
        File.Commands = std::move(Commands);
        File.Symbols = std::move(Symbols);
        return File;
    }
};

TEST_F(ScriptLoadingTest, ScenarioFillsLabelsAndCommandsAndKeepsItsSymbolsApart) {
    TestNovelPlayer Player;
    // Scenario(3, 1) puts "@start" at command 1. The symbols go only to ScriptSymbols, the kind
    // map stays empty, and the command iterator stays at -1.
    ScriptFile File = Scenario(3, 1);
    File.Labels["b"] = 2;
    File.Symbols = {{"g", 2}, {"s", 4}};
    File.Write("scenario.dat");

    ASSERT_TRUE(LoadScript(Player, "scenario.dat"));
    EXPECT_EQ(Player.LabelMap(), (SingleHeap::Map{{"@start", 1}, {"b", 2}}));
    EXPECT_EQ(Numbers(Player), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Player.ScriptSymbols().GetMap(), (SingleHeap::Map{{"g", 2}, {"s", 4}}));
    EXPECT_TRUE(Player.KindMap().empty());
    EXPECT_EQ(Player.GetCommandHeap()->GetIterator(), -1);
    EXPECT_STREQ(Player.ScriptFileNames(), "scenario.dat");
}

TEST_F(ScriptLoadingTest, RefusedScenarioChangesNothing) {
    const ScriptFile Good = TenCommands();
    ScriptFile Object = Good;
    Object.Magic = ".obj";
    // The two extra cases carry a length of 0 only to fit the pair type; their files are never
    // cut.
    std::vector<std::pair<std::string, size_t>> Cases = CutPoints(Good);
    Cases.push_back({"object magic", 0});
    Cases.push_back({"missing file", 0});

    for (const auto& [What, Length] : Cases) {
        SCOPED_TRACE(What);
        // A fresh player per case means each refused load is compared against an untouched engine.
        TestNovelPlayer Player;
        if (What == "object magic") {
            Object.Write("scenario.dat");
        } else if (What != "missing file") {
            Good.Write("scenario.dat");
            Cut("scenario.dat", Length);
        }
        const Snapshot Before(Player);

        EXPECT_FALSE(LoadScript(Player, "scenario.dat"));
        EXPECT_EQ(Snapshot(Player), Before);
        // A Live() of 0 means every ProbeCommand created while reading the refused file has been
        // destroyed.
        EXPECT_EQ(ProbeCommand::Live(), 0);  // what was read is released again

        // Nothing counts as loaded: a sound file still loads.
        Good.Write("scenario.dat");
        // If a refused load counted as a loaded script, this second LoadScript would end the
        // program, as SecondScenarioEndsTheProgramBeforeAnyFileIsOpened shows.
        EXPECT_TRUE(LoadScript(Player, "scenario.dat"));
        EXPECT_EQ(Player.CommandList().GetList().size(), 10u);
        std::filesystem::remove("scenario.dat");
    }
}

TEST_F(ScriptLoadingTest, LinkedObjectIsAppendedWithItsLabelsShifted) {
    TestNovelPlayer Player;
    Load(Player, TenCommands());
    // In an object, a label value of -1 refers to a label defined elsewhere, and a value of zero
    // or more indexes the object's own commands. Symbol "g" with -1 uses the script's global where
    // a local is expected, and "o" with 1 is a new declaration.
    Object({{"@start", -1}, {"b", 1}}, {100, 101}, {{"g", -1}, {"o", 1}}).Write("x.obj");

    ASSERT_TRUE(Link(Player, "x.obj"));
    // "b" at 1 is shifted by the ten commands already loaded, giving 11. The reference to "@start"
    // leaves the script's own 0 as it was.
    EXPECT_EQ(Player.LabelMap(), (SingleHeap::Map{{"@start", 0}, {"b", 11}}));
    EXPECT_EQ(Numbers(Player), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101}));
    EXPECT_EQ(Player.ScriptSymbols().GetMap(), (SingleHeap::Map{{"g", 2}, {"l", 1}, {"o", 1}}));
    EXPECT_STREQ(Player.ScriptFileNames(), "scenario.dat, x.obj");
    EXPECT_TRUE(Player.KindMap().empty());
    EXPECT_EQ(Player.GetCommandHeap()->GetIterator(), -1);

    // The linked commands run on this engine.
    Player.JumpToLabel("b");
    // Running from label "b" puts exactly one entry, command 101, in the journal.
    Player.CommandList().Run();
    EXPECT_EQ(ProbeCommand::Journal(), std::vector<std::string>{"run 101"});

    // A further object is named after the first.
    Object({{"c", 0}}, {200}).Write("y.obj");
    ASSERT_TRUE(Link(Player, "y.obj"));
    // The script now holds twelve commands, so "c" at 0 becomes 12.
    EXPECT_EQ(Player.LabelMap().at("c"), 12);
    EXPECT_STREQ(Player.ScriptFileNames(), "scenario.dat, x.obj, y.obj");
}

TEST_F(ScriptLoadingTest, LinkChecksLabelsAndSymbolsAgainstTheScript) {
    struct Case {
        const char* What;
        std::map<std::string, int> Labels;
        std::map<std::string, int> Symbols;
        bool Links;
    };
    // The script defines "@start" and declares "g" global, "l" local, "btn" a button.
    const Case Cases[] = {
        {"a label defined again", {{"@start", 0}}, {}, false},
        {"a reference nothing defines", {{"nowhere", -1}}, {}, false},
        {"a reference the script defines", {{"@start", -1}}, {}, true},
        {"a new label", {{"new", 0}}, {}, true},
        {"a global used as a local", {}, {{"g", -1}}, true},
        {"a local used as a global", {}, {{"l", -2}}, false},
        {"a global declared local", {}, {{"g", 1}}, false},
        {"a global used as a global", {}, {{"g", -2}}, true},
        {"a local declared again", {}, {{"l", 1}}, true},
        {"a button used as a sprite", {}, {{"btn", -4}}, false},
        {"a reference to an undeclared name", {}, {{"u", -1}}, false},
        {"a new declaration", {}, {{"u", 3}}, true},
    };
    // Positive symbol values declare a kind and negative ones refer to a kind. As the cases show,
    // a global may satisfy a local reference but a local cannot satisfy a global one, and a name
    // may be declared again only with the kind it already has.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        TestNovelPlayer Player;
        ScriptFile File = Scenario(2);
        File.Symbols = {{"btn", 3}, {"g", 2}, {"l", 1}};
        Load(Player, File);
        Object(C.Labels, {7}, C.Symbols).Write("x.obj");
        const Snapshot Before(Player);

        EXPECT_EQ(Link(Player, "x.obj"), C.Links);
        if (C.Links) {
            EXPECT_EQ(Player.CommandList().GetList().size(), 3u);
        } else {
            EXPECT_EQ(Snapshot(Player), Before);
            // On refusal the script keeps its two commands alive and the object's single command
            // is released, so two probes remain.
            EXPECT_EQ(ProbeCommand::Live(), 2);
        }
    }
}

TEST_F(ScriptLoadingTest, RefusedObjectChangesNothing) {
    const ScriptFile Good = Object({{"b", 0}}, {100, 101, 102}, {{"o", 1}, {"p", 2}});
    ScriptFile Scenario = Good;
    Scenario.Magic = ".scr";
    std::vector<std::pair<std::string, size_t>> Cases = CutPoints(Good);
    Cases.push_back({"scenario magic", 0});
    Cases.push_back({"missing file", 0});

    for (const auto& [What, Length] : Cases) {
        SCOPED_TRACE(What);
        TestNovelPlayer Player;
        Load(Player, TenCommands());
        // Removes any file left by an earlier case, so the missing-file case really finds nothing.
        std::filesystem::remove("x.obj");
        if (What == "scenario magic") {
            Scenario.Write("x.obj");
        } else if (What != "missing file") {
            Good.Write("x.obj");
            Cut("x.obj", Length);
        }
        const Snapshot Before(Player);

        EXPECT_FALSE(Link(Player, "x.obj"));
        EXPECT_EQ(Snapshot(Player), Before);
        // The ten live probes are the loaded script's commands; none from the refused object
        // survive.
        EXPECT_EQ(ProbeCommand::Live(), 10);
    }
}

TEST_F(ScriptLoadingTest, ObjectLinkedIntoAnEmptyEngineIsTheScript) {
    TestNovelPlayer Player;
    Object({{"@start", 0}, {"x", -1}}, {5}).Write("refers.obj");
    // An object with an unresolved label reference cannot become the script on its own, and the
    // refusal leaves the name list empty.
    EXPECT_FALSE(Link(Player, "refers.obj"));
    EXPECT_STREQ(Player.ScriptFileNames(), "");

    Object({{"@start", 0}}, {5}).Write("first.obj");
    ASSERT_TRUE(Link(Player, "first.obj"));
    EXPECT_STREQ(Player.ScriptFileNames(), "first.obj");
    // Installing the scenes, running the normal scene's commands and then one Update executes from
    // "@start", so command 5 is journaled.
    auto Scenes = InstallScenes(Player);
    RunCommands(Player, Scenes[SCENE_NORMAL]);
    Player.Update();
    EXPECT_EQ(ProbeCommand::Journal(), std::vector<std::string>{"run 5"});
}

TEST_F(ScriptLoadingTest, SecondScenarioEndsTheProgramBeforeAnyFileIsOpened) {
    // EXPECT_EXIT runs the block in a child process and requires EXIT_FAILURE together with the
    // expected message. The named file does not exist, so the exit must come from the
    // already-loaded check before any open.
    EXPECT_EXIT(
        {
            TestNovelPlayer Player;
            Load(Player, Scenario(1));
            BaseIOStream Stream;
            Player.LoadScript("no-such-file.dat", &Stream);
        },
        testing::ExitedWithCode(EXIT_FAILURE), U8("既にスクリプトファイルが読み込まれています！"));
}

// The names a plug-in passes are a script's names: code page 932, "\\"
// between folders, any case; the files lie under UTF-8 names.
TEST_F(ScriptLoadingTest, NamesFromPluginsFollowTheFileNameRule) {
    TestNovelPlayer Player;
    Load(Player, TenCommands());
    std::filesystem::create_directory("Data");
    Object({{"more", 0}}, {100}).Write(U8("Data/追加.obj"));

    // A lowercase folder, an uppercase extension and a backslash still reach Data/追加.obj, and
    // "more" lands after the ten script commands, at 10.
    ASSERT_TRUE(Link(Player, "data\\追加.OBJ"));
    EXPECT_EQ(Player.LabelMap().at("more"), 10);

    BaseIOStream Stream;
    ASSERT_TRUE(Player.SaveLocalData("data\\セーブ.dat", &Stream));
    EXPECT_TRUE(std::filesystem::exists(U8("Data/セーブ.dat")));
    // Loading uses a differently cased folder and file name and must still find the file just
    // saved.
    ASSERT_TRUE(Player.LoadLocalData("DATA\\セーブ.DAT", &Stream));
    // The player's spare stream takes the UTF-8 path directly, with forward slashes, and must open
    // and close the saved file.
    IIOStream* Spare = Player.GetIOStream();
    ASSERT_TRUE(Spare->Open("Data/セーブ.dat", "rb"));
    EXPECT_TRUE(Spare->Close());
}

}  // namespace
}  // namespace tovrel_test
