// Save slots, global.dat and env.dat of the player engine: what a round trip
// brings back, the bytes of small files, files cut short or out of range,
// writes that fail, and the shells' start-up and shut-down.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/PersistentData.h"
#include "engine/core/player_fixture.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "foundation/Record.h"
#include "managers/TaskManager.h"
#include "managers/TextManager.h"
#include "support/KillAtSystemCall.h"
#include "win32/LibraryLoader.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;

std::string ReadBytes(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& Name, const std::string& Bytes) {
    std::ofstream(Name, std::ios::binary | std::ios::trunc) << Bytes;
}

// How many entries the current folder holds.
size_t FilesHere() {
    size_t Count = 0;
    for ([[maybe_unused]] const auto& Entry : std::filesystem::directory_iterator(".")) ++Count;
    return Count;
}

std::string Int32(int32_t Value) {
    const uint32_t U = static_cast<uint32_t>(Value);
    return {char(U & 0xFF), char((U >> 8) & 0xFF), char((U >> 16) & 0xFF), char(U >> 24)};
}

// The engine's string encoding: each byte inverted, then a terminator.
std::string Str(const std::string& Text) {
    std::string Out;
    for (char C : Text) Out += char(~C);
    return Out + '\0';
}

// A close that reports a failed write, after the file was written whole.
class FailingCloseStream : public BaseIOStream {
public:
    bool Close() override {
        BaseIOStream::Close();
        return false;
    }
};

class SaveFiles : public PlayerTest {
protected:
    // Five probe commands, "@start" at 0.
    void Prepare(TestNovelPlayer& Player) { Load(Player, Scenario(5)); }

    std::string SlotBytes(TestNovelPlayer& Player) {
        EXPECT_TRUE(Player.SaveLocalData("probe.lsv", &Stream));
        return ReadBytes("probe.lsv");
    }
    std::string EnvironmentBytes(TestNovelPlayer& Player) {
        EXPECT_TRUE(Player.SaveEnvironmentData("probe.env", &Stream));
        return ReadBytes("probe.env");
    }

    // A game under way: variables, a subroutine call, a sprite and a button,
    // one backlog record, music, text settings and the system menu off.
    static void PlayGame(TestNovelPlayer& Player) {
        Player.LocalMap() = {{"x", 1}, {"both", 2}};
        Player.GlobalMap() = {{"g", 5}, {"both", 7}};
        Player.CommandList().SetIterator(2);
        Player.CommandList().PushIterator(4);
        auto* Tasks = Player.GetTaskManager();
        Tasks->AddSprite("spr");
        Tasks->SetSpriteGraphic("spr", "spr.png", 0, 0, 0, 10, 10, 1, 1, 0);
        Player.EnableInput();  // buttons are made while input is on
        Tasks->AddButton("btn");
        Tasks->SetButtonEnable("btn", true);
        Player.DisableInput();
        nsTextManager::Record Entry;
        Entry.Strings.push_back(mystr("said"));
        Player.GetTextManager()->AddRecord(Entry);
        Player.GetSoundManager()->PlayBGM("music.ogg");
        Player.GetSoundManager()->SetSEVolume(5000);
        Player.GetDrawManager()->SetTextSpeed(30);
        Player.GetDrawManager()->SetBackColor(RGB(1, 2, 3));
        Player.SetSystemMenuEnabled(false);
    }

    // Another game, different in every part of a slot.
    static void PlayOtherGame(TestNovelPlayer& Player) {
        Player.Reset();
        Player.LocalMap() = {{"y", 9}};
        Player.KindMap()["stale"] = SYMBOL_LOCAL_VARIABLE;
        Player.CommandList().SetIterator(3);
        Player.GetTaskManager()->AddSprite("other");
        Player.GetSoundManager()->PlayBGM("other.ogg");
        Player.GetDrawManager()->SetTextSpeed(80);
    }

    BaseIOStream Stream;
};

// The sections plug-in and its exports.
class SaveFilesWithPlugin : public SaveFiles {
protected:
    void SetUp() override {
        LoadPluginsFrom(std::string(TOVREL_TEST_PLUGIN_ROOT) + "/sections");
        ASSERT_EQ(Registries().PLoadLocalDataFuncMap.size(), 2u) << "sections plug-in not found";
        HMODULE Module = Registries().PluginModuleList.back();
        Get = reinterpret_cast<int (*)(int)>(GetProcAddress(Module, "SectionsPlugin_Get"));
        Set = reinterpret_cast<void (*)(int, int)>(GetProcAddress(Module, "SectionsPlugin_Set"));
        Journal = reinterpret_cast<const char* (*)()>(GetProcAddress(Module, "SectionsPlugin_Journal"));
        ClearJournal = reinterpret_cast<void (*)()>(GetProcAddress(Module, "SectionsPlugin_ClearJournal"));
        ASSERT_TRUE(Get && Set && Journal && ClearJournal);
        for (int i = 0; i < 3; ++i) Set(i, 0);
        ClearJournal();
    }
    void TearDown() override { UnloadPlugins(); }

    static constexpr int kA = 0, kB = 1, kEnv = 2;
    // A plug-in section: the name, then two int32.
    static constexpr size_t kSlotSectionSize = 7 + 8;
    static constexpr size_t kEnvSectionSize = 9 + 8;

    int (*Get)(int) = nullptr;
    void (*Set)(int, int) = nullptr;
    const char* (*Journal)() = nullptr;
    void (*ClearJournal)() = nullptr;
};

TEST_F(SaveFilesWithPlugin, SlotRoundTripRestoresTheGameItsKindsAndThePluginSections) {
    TestNovelPlayer Player;
    Prepare(Player);
    PlayGame(Player);
    Set(kA, 11);
    Set(kB, 22);
    ASSERT_TRUE(Player.SaveLocalData("Save00.dat", &Stream));
    const std::string Saved = ReadBytes("Save00.dat");
    // Sections in name order, whatever order they were registered in.
    EXPECT_EQ(std::string(Journal()), "save test.a\nsave test.b\n");
    EXPECT_EQ(Saved.substr(Saved.size() - 2 * kSlotSectionSize),
              Str("test.a") + Int32(11) + Int32(0x54455354) + Str("test.b") + Int32(22) + Int32(0x54455354));
    EXPECT_EQ(Saved.substr(0, 4), ".lsv");

    PlayOtherGame(Player);
    Set(kA, 99);
    Set(kB, 98);
    Player.EnableInput();  // a plug-in command may load while input is on
    ProbeCommand::Journal().clear();
    ClearJournal();
    ASSERT_TRUE(Player.LoadLocalData("Save00.dat", &Stream));

    // A load calls no save hook.
    EXPECT_EQ(std::string(Journal()), "load test.a\nload test.b\n");
    EXPECT_EQ(Get(kA), 11);
    EXPECT_EQ(Get(kB), 22);
    // Every command starts again; the return index of the call is back.
    EXPECT_EQ(ProbeCommand::Journal(), (std::vector<std::string>{"init 0", "init 1", "init 2", "init 3", "init 4"}));
    EXPECT_EQ(Player.CommandList().GetIterator(), 4);
    Player.CommandList().PopIterator();
    EXPECT_EQ(Player.CommandList().GetIterator(), 2);
    Player.CommandList().PushIterator(4);
    EXPECT_EQ(Player.KindMap(), (SingleHeap::Map{{"both", SYMBOL_GLOBAL_VARIABLE},
                                                 {"btn", SYMBOL_BUTTON},
                                                 {"g", SYMBOL_GLOBAL_VARIABLE},
                                                 {"spr", SYMBOL_SPRITE},
                                                 {"x", SYMBOL_LOCAL_VARIABLE}}));
    EXPECT_FALSE(Player.IsSystemMenuEnabled());
    EXPECT_EQ(Player.Sound().BGM, "music.ogg");
    EXPECT_TRUE(Player.Sound().BGMPlaying);
    // The buttons are held disabled now, so input is off and may be turned on.
    EXPECT_FALSE(Player.IsInputEnabled());
    Player.EnableInput();
    Player.DisableInput();
    // Nothing of the slot was lost on the way.
    EXPECT_EQ(SlotBytes(Player), Saved);
}

TEST_F(SaveFilesWithPlugin, DamagedSlotIsRefusedAndTheGameStaysAsItWas) {
    TestNovelPlayer Player;
    Prepare(Player);
    PlayGame(Player);
    Set(kA, 11);
    Set(kB, 22);
    ASSERT_TRUE(Player.SaveLocalData("Save00.dat", &Stream));
    const std::string Whole = ReadBytes("Save00.dat");
    const size_t EngineEnd = Whole.size() - 2 * kSlotSectionSize;

    PlayOtherGame(Player);
    Set(kA, 99);
    Set(kB, 98);
    const std::string Before = SlotBytes(Player);
    // The engine's own part of the slot; the plug-in's part is its own affair.
    const size_t OwnEnd = Before.size() - 2 * kSlotSectionSize;
    const auto OwnPart = [&] { return SlotBytes(Player).substr(0, OwnEnd); };
    const SingleHeap::Map KindsBefore = Player.KindMap();
    const auto PicturesBefore = Player.Draw().m_GraphicList;

    // The command index stack follows the local variables {"both", "x"}.
    const size_t Stack = 4 + 4 + (5 + 4) + (2 + 4);
    ASSERT_EQ(Whole.substr(Stack, 12), Int32(2) + Int32(2) + Int32(4));
    std::vector<std::pair<std::string, std::string>> Files = {
        {"another magic", ".lsw" + Whole.substr(4)},
        {"an index past the list", Whole.substr(0, Stack + 8) + Int32(5) + Whole.substr(Stack + 12)},
        {"an index before the start", Whole.substr(0, Stack + 4) + Int32(-2) + Whole.substr(Stack + 8)},
        {"no index at all", Whole.substr(0, Stack) + Int32(0) + Whole.substr(Stack + 12)},
    };
    // Every cut near the ends of the engine's part, and a cut every few
    // bytes through the managers' records between.
    for (size_t Size = 0; Size < Whole.size(); Size += (Size < 64 || Size + 64 >= EngineEnd) ? 1 : 7) {
        // A file that ends where a section name would begin was written
        // with fewer plug-ins: it loads (below).
        if (Size == EngineEnd || Size == EngineEnd + kSlotSectionSize) continue;
        Files.emplace_back("cut to " + std::to_string(Size), Whole.substr(0, Size));
    }

    for (const auto& [What, Bytes] : Files) {
        SCOPED_TRACE(What);
        WriteBytes("Damaged.dat", Bytes);
        const size_t DrawCalls = Player.Draw().Calls().size();
        const size_t SoundCalls = Player.Sound().Actions().size();
        const size_t Files = FilesHere();
        ProbeCommand::Journal().clear();
        Set(kA, 99);
        Set(kB, 98);
        ClearJournal();
        ASSERT_FALSE(Player.LoadLocalData("Damaged.dat", &Stream));
        const std::string Calls = Journal();
        if (Bytes.size() < EngineEnd || What.rfind("cut", 0) != 0) {
            // Refused before anything was touched.
            EXPECT_EQ(Player.Draw().Calls().size(), DrawCalls);
            EXPECT_EQ(Player.Sound().Actions().size(), SoundCalls);
            EXPECT_TRUE(ProbeCommand::Journal().empty());
            EXPECT_EQ(Calls, "");
            EXPECT_EQ(Get(kA), 99);
            EXPECT_EQ(Get(kB), 98);
        } else {
            // A cut section: the loaders whose names were read whole ran
            // once each, and no saver ran at all.
            const size_t NameSize = 7;
            const std::string Expected =
                std::string(Bytes.size() >= EngineEnd + NameSize ? "load test.a\n" : "") +
                (Bytes.size() >= EngineEnd + kSlotSectionSize + NameSize ? "load test.b\n" : "");
            EXPECT_EQ(Calls, Expected);
        }
        EXPECT_EQ(FilesHere(), Files) << "a load writes no file";
        EXPECT_EQ(Player.KindMap(), KindsBefore);
        EXPECT_EQ(Player.Draw().m_GraphicList, PicturesBefore);
        EXPECT_EQ(OwnPart(), Before.substr(0, OwnEnd));
    }
    EXPECT_FALSE(Player.LoadLocalData("Missing.dat", &Stream));
    EXPECT_EQ(OwnPart(), Before.substr(0, OwnEnd));

    // Written before the plug-in came, and with one section of two.
    for (size_t Size : {EngineEnd, EngineEnd + kSlotSectionSize}) {
        SCOPED_TRACE(Size);
        WriteBytes("Older.dat", Whole.substr(0, Size));
        Set(kA, 99);
        Set(kB, 98);
        ASSERT_TRUE(Player.LoadLocalData("Older.dat", &Stream));
        EXPECT_EQ(Get(kA), Size == EngineEnd ? 99 : 11);
        EXPECT_EQ(Get(kB), 98);
        EXPECT_EQ(Player.LocalMap(), (SingleHeap::Map{{"both", 2}, {"x", 1}}));
    }
}

// A slot refused in a plug-in's section has brought its pictures in by the
// time the section fails: those go again, and every picture the game held
// before stays, also one that the slot names too.
TEST_F(SaveFilesWithPlugin, ARefusedSlotUnloadsThePicturesItBroughtAndKeepsTheOthers) {
    TestNovelPlayer Saver;
    Prepare(Saver);
    auto* Tasks = Saver.GetTaskManager();
    for (const char* Name : {"slot1.png", "slot2.png", "both.png"}) {
        Tasks->AddSprite(Name);
        Tasks->SetSpriteGraphic(Name, Name, 0, 0, 0, 10, 10, 1, 1, 0);
    }
    ASSERT_TRUE(Saver.SaveLocalData("Save00.dat", &Stream));
    const std::string Whole = ReadBytes("Save00.dat");
    WriteBytes("Cut.dat", Whole.substr(0, Whole.size() - 2));  // inside the last plug-in section

    TestNovelPlayer Player;
    Prepare(Player);
    for (const char* Name : {"kept1.png", "both.png", "kept2.png"}) Player.GetDrawManager()->LoadGraphic(Name);
    const auto PicturesBefore = Player.Draw().m_GraphicList;
    Player.Draw().ClearCalls();
    ASSERT_FALSE(Player.LoadLocalData("Cut.dat", &Stream));
    EXPECT_EQ(Player.Draw().m_GraphicList, PicturesBefore);
    EXPECT_EQ(Player.Draw().Loaded(), (std::set<std::string>{"both.png", "kept1.png", "kept2.png"}));
    const auto Unloads = Player.Draw().CallsOf("_UnloadGraphic");
    EXPECT_EQ(std::set<std::string>(Unloads.begin(), Unloads.end()),
              (std::set<std::string>{"_UnloadGraphic(slot1.png)", "_UnloadGraphic(slot2.png)"}));
    EXPECT_EQ(Unloads.size(), 2u);
}

// A slot written while a plug-in's update or effect pattern ran, read where
// no plug-in registers it: taken, it would stop the game at its next frame.
TEST_F(SaveFiles, SlotNamingAPatternNoPluginRunsIsRefusedAndTheGameRunsOn) {
    const PatternFunc Nothing = [](INovelEngine*) {};
    struct Case {
        const char* What;
        int32_t Update, Effect;
    };
    for (const Case& C : {Case{"an update pattern", 99, 0}, Case{"an effect", 0, 7}}) {
        SCOPED_TRACE(C.What);
        TestNovelPlayer Player;
        Prepare(Player);
        PlayGame(Player);
        auto& R = Registries();
        const unsigned int Number = static_cast<unsigned int>(C.Update ? C.Update : C.Effect);
        for (auto* Map : {&R.PUpdateMap, &R.PEffect1Map, &R.PEffect2Map, &R.PEffect3Map}) (*Map)[Number] = Nothing;
        nsTaskManager::UpdateData Update;
        Update.Type = C.Update;
        Player.GetTaskManager()->SetUpdateData(Update);
        nsTaskManager::EffectData Effect;
        Effect.Type = C.Effect;
        Player.GetTaskManager()->SetEffectData(Effect);
        ASSERT_TRUE(Player.SaveLocalData("Save00.dat", &Stream));
        // The same slot loads while the plug-in is there.
        ASSERT_TRUE(Player.LoadLocalData("Save00.dat", &Stream));
        for (auto* Map : {&R.PUpdateMap, &R.PEffect1Map, &R.PEffect2Map, &R.PEffect3Map}) Map->erase(Number);

        PlayOtherGame(Player);
        const std::string Before = SlotBytes(Player);
        const SingleHeap::Map KindsBefore = Player.KindMap();
        const auto PicturesBefore = Player.Draw().m_GraphicList;
        EXPECT_FALSE(Player.LoadLocalData("Save00.dat", &Stream));
        EXPECT_EQ(SlotBytes(Player), Before);
        EXPECT_EQ(Player.KindMap(), KindsBefore);
        EXPECT_EQ(Player.Draw().m_GraphicList, PicturesBefore);
        EXPECT_EQ(Player.GetTaskManager()->GetUpdateType(), 0);
        EXPECT_EQ(Player.GetTaskManager()->GetEffectType(), 0);
        // What a frame runs of the task manager.
        nsTaskManager::TaskManager& Tasks = Player.Tasks();
        Tasks.RunUpdatePattern();
        Tasks.RunEffectBeforeDraw();
        Tasks.RunEffectBeforeTextWindow();
        Tasks.RunEffectAfterTextWindow();
    }
}

TEST_F(SaveFiles, SlotWithoutPluginsEndsWithTheSystemMenuByteAndLoadsNothingAfterIt) {
    TestNovelPlayer Player;
    Prepare(Player);
    PlayGame(Player);
    const std::string Off = SlotBytes(Player);
    Player.SetSystemMenuEnabled(true);
    const std::string On = SlotBytes(Player);
    ASSERT_EQ(Off.size(), On.size());
    EXPECT_EQ(Off.substr(0, Off.size() - 1), On.substr(0, On.size() - 1));
    EXPECT_EQ(Off.back(), '\0');
    EXPECT_EQ(On.back(), '\1');

    // Bytes after the flag belong to sections no loader is registered for.
    WriteBytes("Save01.dat", Off + Str("gone") + Int32(1));
    ASSERT_TRUE(Player.LoadLocalData("Save01.dat", &Stream));
    EXPECT_FALSE(Player.IsSystemMenuEnabled());
    EXPECT_EQ(SlotBytes(Player), Off);
}

TEST_F(SaveFiles, GlobalFileIsTheMagicAndTheMapAndLoadsOnlyWhenWhole) {
    TestNovelPlayer Writer;
    Writer.GlobalMap() = {{"b", -2}, {"a", 1}};
    ASSERT_TRUE(Writer.SaveGlobalData("global.dat", &Stream));
    const std::string Bytes = ReadBytes("global.dat");
    EXPECT_EQ(Bytes, ".gsv" + Int32(2) + Str("a") + Int32(1) + Str("b") + Int32(-2));

    TestNovelPlayer Reader;
    Reader.GlobalMap() = {{"old", 3}};
    Reader.KindMap() = {{"s", SYMBOL_SPRITE}, {"a", SYMBOL_LOCAL_VARIABLE}};
    for (size_t Size = 0; Size < Bytes.size(); ++Size) {
        SCOPED_TRACE(Size);
        WriteBytes("cut.dat", Bytes.substr(0, Size));
        EXPECT_FALSE(Reader.LoadGlobalData("cut.dat", &Stream));
    }
    WriteBytes("foreign.dat", ".lsv" + Bytes.substr(4));
    EXPECT_FALSE(Reader.LoadGlobalData("foreign.dat", &Stream));
    EXPECT_FALSE(Reader.LoadGlobalData("missing.dat", &Stream));
    EXPECT_EQ(Reader.GlobalMap(), (SingleHeap::Map{{"old", 3}}));

    ASSERT_TRUE(Reader.LoadGlobalData("global.dat", &Stream));
    EXPECT_EQ(Reader.GlobalMap(), (SingleHeap::Map{{"a", 1}, {"b", -2}}));
    // The kinds are added to, not emptied first.
    EXPECT_EQ(Reader.KindMap(),
              (SingleHeap::Map{{"a", SYMBOL_GLOBAL_VARIABLE}, {"b", SYMBOL_GLOBAL_VARIABLE}, {"s", SYMBOL_SPRITE}}));
}

// Settings that differ from every default.
void ChangeSettings(TestNovelPlayer& Player) {
    Player.Draw().SetFullScreen(true);
    Player.GetTextManager()->SetForceSkip(true);
    Player.GetTextManager()->SetAutoSpeed(1200);
    Player.GetTextManager()->SetMaxRecord(100);
    Player.GetSoundManager()->SetDefaultSEVolume(1000);
    Player.GetSoundManager()->SetDefaultBGMVolume(2000);
    Player.GetSoundManager()->SetDefaultVoiceVolume(3000);
    Player.GetDrawManager()->SetDefaultTextSpeed(40);
}

const std::string kSettings = ".env" + std::string("\1") + "\1" + Int32(1200) + Int32(100) + Int32(1000) + Int32(2000) +
                              Int32(3000) + "\1" + Int32(40);

TEST_F(SaveFiles, EnvironmentFileRoundTripIsByteExact) {
    TestNovelPlayer Writer;
    ChangeSettings(Writer);
    ASSERT_TRUE(Writer.SaveEnvironmentData("env.dat", &Stream));
    EXPECT_EQ(ReadBytes("env.dat"), kSettings);

    for (bool Apply : {false, true}) {
        SCOPED_TRACE(Apply);
        TestNovelPlayer Reader;
        ASSERT_TRUE(Reader.LoadEnvironmentData("env.dat", Apply, &Stream));
        EXPECT_EQ(Reader.Draw().IsFullScreen(), Apply);
        EXPECT_TRUE(Reader.GetTextManager()->GetForceSkip());
        EXPECT_EQ(Reader.GetTextManager()->GetAutoSpeed(), 1200);
        EXPECT_EQ(Reader.GetTextManager()->GetMaxRecord(), 100);
        EXPECT_EQ(Reader.GetSoundManager()->GetDefaultSEVolume(), 1000);
        EXPECT_EQ(Reader.GetSoundManager()->GetDefaultBGMVolume(), 2000);
        EXPECT_EQ(Reader.GetSoundManager()->GetDefaultVoiceVolume(), 3000);
        EXPECT_EQ(Reader.GetDrawManager()->GetDefaultTextSpeed(), 40);
        Reader.Draw().SetFullScreen(true);
        EXPECT_EQ(EnvironmentBytes(Reader), kSettings);
    }
}

TEST_F(SaveFiles, EnvironmentValuesOutOfRangeAreBroughtIntoRange) {
    WriteBytes("env.dat", ".env" + std::string("\0", 1) + "\7" + Int32(99999) + Int32(-1) + Int32(20000) + Int32(-5) +
                              Int32(10000) + std::string(1, '\0') + Int32(100000));
    TestNovelPlayer Player;
    ASSERT_TRUE(Player.LoadEnvironmentData("env.dat", true, &Stream));
    EXPECT_TRUE(Player.GetTextManager()->GetForceSkip());
    EXPECT_EQ(Player.GetTextManager()->GetAutoSpeed(), 3000);
    EXPECT_EQ(Player.GetTextManager()->GetMaxRecord(), -1);  // never trims
    EXPECT_EQ(Player.GetSoundManager()->GetDefaultSEVolume(), 10000);
    EXPECT_EQ(Player.GetSoundManager()->GetDefaultBGMVolume(), 0);
    EXPECT_EQ(Player.GetSoundManager()->GetDefaultVoiceVolume(), 10000);
    EXPECT_EQ(Player.GetDrawManager()->GetDefaultTextSpeed(), 500);

    // A negative speed keeps the one in force.
    WriteBytes("env.dat", kSettings.substr(0, kSettings.size() - 4) + Int32(-7));
    ASSERT_TRUE(Player.LoadEnvironmentData("env.dat", true, &Stream));
    EXPECT_EQ(Player.GetDrawManager()->GetDefaultTextSpeed(), 500);
}

TEST_F(SaveFilesWithPlugin, DamagedEnvironmentFileIsRefusedAndChangesNothing) {
    TestNovelPlayer Player;
    ChangeSettings(Player);
    Set(kEnv, 33);
    ASSERT_TRUE(Player.SaveEnvironmentData("env.dat", &Stream));
    const std::string Whole = ReadBytes("env.dat");
    ASSERT_EQ(Whole, kSettings + Str("test.env") + Int32(33) + Int32(0x54455354));

    TestNovelPlayer Other;
    Set(kEnv, 44);
    const std::string Before = EnvironmentBytes(Other);
    for (size_t Size = 0; Size < Whole.size(); ++Size) {
        if (Size == kSettings.size()) continue;  // no plug-in section: loads
        SCOPED_TRACE(Size);
        WriteBytes("cut.dat", Whole.substr(0, Size));
        Set(kEnv, 44);
        ClearJournal();
        const size_t Files = FilesHere();
        ASSERT_FALSE(Other.LoadEnvironmentData("cut.dat", true, &Stream));
        // No saver runs; the loader runs once, when its name was read whole.
        const size_t NameSize = 9;
        EXPECT_EQ(std::string(Journal()), Size >= kSettings.size() + NameSize ? "load test.env\n" : "");
        if (Size < kSettings.size()) {
            EXPECT_EQ(Get(kEnv), 44);
        }
        EXPECT_EQ(FilesHere(), Files) << "a load writes no file";
        EXPECT_FALSE(Other.Draw().IsFullScreen());
        EXPECT_EQ(EnvironmentBytes(Other).substr(0, kSettings.size()), Before.substr(0, kSettings.size()));
    }
    Set(kEnv, 44);
    WriteBytes("foreign.dat", ".gsv" + Whole.substr(4));
    EXPECT_FALSE(Other.LoadEnvironmentData("foreign.dat", true, &Stream));
    EXPECT_EQ(EnvironmentBytes(Other), Before);

    WriteBytes("older.dat", kSettings);
    ASSERT_TRUE(Other.LoadEnvironmentData("older.dat", true, &Stream));
    EXPECT_EQ(Get(kEnv), 44);
    EXPECT_TRUE(Other.Draw().IsFullScreen());
    ASSERT_TRUE(Other.LoadEnvironmentData("env.dat", false, &Stream));
    EXPECT_EQ(Get(kEnv), 33);
}

TEST_F(SaveFiles, FailedWriteKeepsTheOldFile) {
    TestNovelPlayer Player;
    Prepare(Player);
    PlayGame(Player);
    FailingCloseStream Failing;
    struct Case {
        const char* Name;
        std::function<bool(IIOStream*)> Save;
    };
    const std::vector<Case> Cases = {
        {"Save00.dat", [&](IIOStream* S) { return Player.SaveLocalData("Save00.dat", S); }},
        {"global.dat", [&](IIOStream* S) { return Player.SaveGlobalData("global.dat", S); }},
        {"env.dat", [&](IIOStream* S) { return Player.SaveEnvironmentData("env.dat", S); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteBytes(C.Name, "the old file");
        EXPECT_FALSE(C.Save(&Failing));
        EXPECT_FALSE(Failing.IsOpen());
        EXPECT_EQ(ReadBytes(C.Name), "the old file");
        EXPECT_FALSE(std::ifstream(std::string(C.Name) + ".tmp").good());
        EXPECT_TRUE(C.Save(&Stream));
        EXPECT_NE(ReadBytes(C.Name), "the old file");
    }
}

// A save of a file with a second hard link, killed during its rewrite, may
// leave neither the old file nor the new one until it is read again. Each
// load of such a file first puts the old one back: it reads the old game
// or the new one as the file then holds, and the file keeps its link.
TEST_F(SaveFiles, EachLoadPutsBackAFileWhoseRewriteWasKilled) {
    const std::string Long(2000, 'v');  // a name that makes the old files long
    struct Case {
        const char* Name;
        std::function<bool(TestNovelPlayer&, const std::string&)> Save;  // of the game that Play made
        std::function<void(TestNovelPlayer&, bool Old)> Play;
        // Loads the file into a new game: whether it reads the old game; none
        // when it reads nothing.
        std::function<std::optional<bool>(TestNovelPlayer&, const std::string&)> Load;
    };
    const Case Cases[] = {
        {"Save00.dat", [&](TestNovelPlayer& P, const std::string& F) { return P.SaveLocalData(F.c_str(), &Stream); },
         [&](TestNovelPlayer& P, bool Old) {
             P.LocalMap() = {{Old ? Long : "x", 1}};
         },
         [&](TestNovelPlayer& P, const std::string& F) -> std::optional<bool> {
             if (!P.LoadLocalData(F.c_str(), &Stream)) return std::nullopt;
             return P.LocalMap().count(Long) == 1;
         }},
        {"global.dat", [&](TestNovelPlayer& P, const std::string& F) { return P.SaveGlobalData(F, &Stream); },
         [&](TestNovelPlayer& P, bool Old) {
             P.GlobalMap() = {{Old ? Long : "x", 1}};
         },
         [&](TestNovelPlayer& P, const std::string& F) -> std::optional<bool> {
             if (!P.LoadGlobalData(F, &Stream)) return std::nullopt;
             return P.GlobalMap().count(Long) == 1;
         }},
        {"kidoku.dat", [&](TestNovelPlayer& P, const std::string& F) { return P.Text().SaveKidokuData(F, &Stream); },
         [](TestNovelPlayer& P, bool Old) {
             for (int Id = Old ? 0 : 5000; Id < (Old ? 1000 : 5001); ++Id) P.Text().AddKidoku(Id);
         },
         [&](TestNovelPlayer& P, const std::string& F) -> std::optional<bool> {
             if (!P.Text().LoadKidokuData(F, &Stream)) return std::nullopt;
             return P.Text().IsKidoku(999);
         }},
        {"env.dat", [&](TestNovelPlayer& P, const std::string& F) { return P.SaveEnvironmentData(F, &Stream); },
         [](TestNovelPlayer& P, bool Old) { P.GetTextManager()->SetAutoSpeed(Old ? 1200 : 3000); },
         [&](TestNovelPlayer& P, const std::string& F) -> std::optional<bool> {
             if (!P.LoadEnvironmentData(F, false, &Stream)) return std::nullopt;
             return P.GetTextManager()->GetAutoSpeed() == 1200;
         }},
        {"env.dat read for its screen mode",
         [&](TestNovelPlayer& P, const std::string& F) { return P.SaveEnvironmentData(F, &Stream); },
         [](TestNovelPlayer& P, bool Old) { P.Draw().SetFullScreen(Old); },
         [&](TestNovelPlayer&, const std::string& F) -> std::optional<bool> { return ReadFullScreenFlag(&Stream, F); }},
    };
    int Folder = 0;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The file as the old game and the new one write it, in a folder of
        // its own with a second name, and the new one's bytes.
        const auto Write = [&](bool Old) {
            const std::string Name = "k" + std::to_string(++Folder) + "/file.dat";
            std::filesystem::create_directory("k" + std::to_string(Folder));
            TestNovelPlayer Player;
            Prepare(Player);
            C.Play(Player, Old);
            EXPECT_TRUE(C.Save(Player, Name));
            return Name;
        };
        const std::string Old = ReadBytes(Write(true)), New = ReadBytes(Write(false));
        ASSERT_NE(Old, New);

        // The rewrite comes at the end of the save: the kills go backwards
        // from its last call.
        bool PutBack = false;
        long Calls = 0;
        for (long Call = LONG_MAX; !PutBack && Call > 0; Call = Call == LONG_MAX ? Calls : Call - 1) {
            SCOPED_TRACE("killed at call " + std::to_string(Call) + " that may change a file");
            const std::string Name = Write(true);
            std::filesystem::create_hard_link(Name, Name + ".link");
            TestNovelPlayer Player;
            Prepare(Player);
            C.Play(Player, false);
            const KillOutcome Outcome = RunKilledAtSystemCall(
                Call, [&] { C.Save(Player, Name); }, &Calls);
            if (Outcome == KillOutcome::NotTraceable) GTEST_SKIP() << "ptrace is not allowed here";
            ASSERT_EQ(Outcome, Call == LONG_MAX ? KillOutcome::Finished : KillOutcome::Killed);

            const std::string Left = ReadBytes(Name);
            TestNovelPlayer Reader;
            Prepare(Reader);
            const std::optional<bool> ReadOld = C.Load(Reader, Name);
            ASSERT_TRUE(ReadOld.has_value());
            const std::string Read = ReadBytes(Name);
            EXPECT_EQ(Read, *ReadOld ? Old : New);
            EXPECT_EQ(ReadBytes(Name + ".link"), Read);
            EXPECT_EQ(std::filesystem::hard_link_count(Name), 2u);
            PutBack = Read != Left;
        }
        EXPECT_TRUE(PutBack) << "no kill left a file to put back";
    }
}

TEST_F(SaveFiles, FullScreenFlagIsTheByteAfterTheEnvironmentMagic) {
    const std::vector<std::pair<std::string, bool>> Cases = {
        {".env", false},   {".env\1", true}, {".env\2", true}, {std::string(".env\0\1", 6), false},
        {".gsv\1", false}, {".en", false},
    };
    for (const auto& [Bytes, Flag] : Cases) {
        SCOPED_TRACE(Bytes);
        WriteBytes("env.dat", Bytes);
        EXPECT_EQ(ReadFullScreenFlag(&Stream, "env.dat"), Flag);
        EXPECT_FALSE(Stream.IsOpen());
    }
    EXPECT_FALSE(ReadFullScreenFlag(&Stream, "missing.dat"));
}

TEST_F(SaveFiles, StartUpLoadsWhatShutDownSavedAndFallsBackToAWindow) {
    {
        TestNovelPlayer Player;
        ChangeSettings(Player);
        Player.GlobalMap() = {{"seen", 1}};
        Player.GetTextManager()->AddKidoku(42);
        SavePersistentData(&Player, &Stream, "global.dat", "kidoku.dat", "env.dat");
    }
    {
        TestNovelPlayer Player;
        LoadPersistentData(&Player, &Stream, 1, "global.dat", "kidoku.dat", "env.dat");
        EXPECT_EQ(Player.GlobalMap(), (SingleHeap::Map{{"seen", 1}}));
        EXPECT_EQ(Player.KindMap(), (SingleHeap::Map{{"seen", SYMBOL_GLOBAL_VARIABLE}}));
        EXPECT_TRUE(Player.GetTextManager()->IsKidoku(42));
        EXPECT_EQ(Player.GetTextManager()->GetAutoSpeed(), 1200);
        EXPECT_TRUE(Player.Draw().IsFullScreen());
    }
    // Without env.dat, only a shell that takes the mode from it is put in a
    // window.
    for (int Flags : {0, 1}) {
        SCOPED_TRACE(Flags);
        TestNovelPlayer Player;
        Player.Draw().ClearCalls();
        LoadPersistentData(&Player, &Stream, Flags, "global.dat", "kidoku.dat", "none.dat");
        EXPECT_EQ(Player.Draw().CallsOf("SetFullScreen"),
                  Flags ? std::vector<std::string>{"SetFullScreen(false)"} : std::vector<std::string>{});
        EXPECT_EQ(Player.GlobalMap(), (SingleHeap::Map{{"seen", 1}}));
    }
}

}  // namespace
}  // namespace tovrel_test
