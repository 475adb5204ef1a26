// The save and load screens over a running script, in a fresh current
// folder: a slot is written and read back through the screens' buttons and
// their confirmation, and a slot that cannot be read leaves the game alone.
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/scenes/SystemSceneTest.h"
#include "managers/ITMAccessor.h"
#include "managers/ITextManager.h"
#include "managers/TaskManager.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;

class SlotScene : public SystemSceneTest {
protected:
    // The score of each page of the script, and the message it waits on.
    ScenePlayer& Begin() {
        ScenePlayer& Player = Start(R"(
@start:
set local score 1
message "one"
set local score 2
message "two"
end
)");
        Frames(3);
        return Player;
    }

    // Clicks the text until the script waits on the second message.
    void GoOn() {
        Frame({.L = true});
        Frames(2);
        ASSERT_EQ(Current(), 3);
        ASSERT_EQ(m_Player->LocalMap().at("score"), 2);
    }

    // Gives the file Name of the folder this local time of last writing.
    void SetWriteTime(const std::string& Name, int Year, int Month, int Day, int Hour, int Minute, int Second = 0) {
        std::tm When{};
        When.tm_year = Year - 1900;
        When.tm_mon = Month - 1;
        When.tm_mday = Day;
        When.tm_hour = Hour;
        When.tm_min = Minute;
        When.tm_sec = Second;
        When.tm_isdst = -1;
        const utimbuf Times{std::mktime(&When), std::mktime(&When)};
        ASSERT_EQ(utime((m_Folder / Name).c_str(), &Times), 0);
    }

    // Saves into slot i of the first page through the save screen, which
    // closes again; loads slot i through the load screen, and runs two frames
    // of the loaded game. Either answers the question with yes.
    void SaveTo(int i) {
        Answer(IDYES);
        m_Player->PushSceneID(SCENE_SAVE);
        Frame();
        Slot(i);
        Frame({.R = true});
    }
    void LoadFrom(int i) {
        Answer(IDYES);
        m_Player->PushSceneID(SCENE_LOAD);
        Frame();
        Slot(i);
        Frames(2);
    }

    // A click on slot button i or page button p of the page shown.
    std::vector<std::string> Slot(int i, bool R = false) { return Click(470, 100 + 40 * i, R); }
    std::vector<std::string> Page(int p) { return Click(240 + 50 * (p / 5), 260 + 50 * (p % 5)); }
};

// Whether Drawn draws Text (as TextsOf writes it).
bool Draws(const std::vector<std::string>& Drawn, const std::string& Text) {
    const std::vector<std::string> Texts = TextsOf(Drawn);
    return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
}

// Page 3, slot 7 is the file Save37.dat; the save screen stays open and the
// slot shows its time at once. Its own page shows from the next frame on in
// the load screen, which brings the game back as it was saved and returns
// to the script, also when the right button comes in the frame of the load.
TEST_F(SlotScene, SaveToASlotAndLoadItBack) {
    ScenePlayer& Player = Begin();
    ASSERT_EQ(Current(), 1);
    Player.PushSceneID(SCENE_SAVE);
    std::vector<std::string> Drawn = Frame();
    EXPECT_TRUE(Draws(Drawn, "Save@240,80 0xFFFFFF"));
    EXPECT_TRUE(Draws(Drawn, "05：----/--/-- --:--@370,290 0xFFFFFF"));
    EXPECT_TRUE(Draws(Drawn, "0@235,250 0x808080"));  // the page shown
    EXPECT_EQ(Drawn.back(), "Present()");

    Drawn = Page(3);
    EXPECT_TRUE(Draws(Drawn, "37：----/--/-- --:--@370,370 0xFFFFFF"));
    EXPECT_TRUE(Draws(Drawn, "0@235,250 0xFFFFFF"));
    EXPECT_TRUE(Draws(Drawn, "3@235,400 0x808080"));

    Answer(IDYES);
    Drawn = Slot(7);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Caption, "確認");
    EXPECT_EQ(Boxes()[0].Text, "セーブします、よろしいですか？");
    EXPECT_EQ(Boxes()[0].Type, MB_YESNO);
    ASSERT_TRUE(m_Folder.Exists("Save37.dat"));
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, SCENE_SAVE}));
    EXPECT_FALSE(Draws(Drawn, "37：----/--/-- --:--@370,370 0xC0C0C0"));

    SetWriteTime("Save37.dat", 2024, 3, 5, 7, 9, 30);
    EXPECT_TRUE(Draws(Frame({.X = 0, .Y = 0}), "37：2024/03/05 07:09@370,370 0xFFFFFF"));
    Frame({.R = true});
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));

    GoOn();
    Player.PushSceneID(SCENE_LOAD);
    Drawn = Frame();
    EXPECT_TRUE(Draws(Drawn, "Load@240,80 0xFFFFFF"));
    EXPECT_TRUE(Draws(Drawn, "07：----/--/-- --:--@370,370 0xFFFFFF"));
    EXPECT_TRUE(Draws(Page(3), "07：----/--/-- --:--@370,370 0xFFFFFF"));
    EXPECT_TRUE(Draws(Frame({.X = 0, .Y = 0}), "37：2024/03/05 07:09@370,370 0xFFFFFF"));

    Answer(IDYES);
    EXPECT_TRUE(Slot(7, true).empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "ロードします、よろしいですか？");
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
    EXPECT_EQ(Player.LocalMap().at("score"), 1);
    EXPECT_EQ(Current(), 1);
    EXPECT_TRUE(Draws(Frame(), "one@35,470 0xFFFFFF"));
    Frame({.L = true});
    Frames(2);
    EXPECT_EQ(Player.LocalMap().at("score"), 2);
    EXPECT_EQ(Current(), 3);
}

// Each slot's frame widens its hit box into its neighbour's rectangle. On
// the rows the two boxes share, the slot whose own rectangle holds the
// pointer takes it: the hover look, the question and the file are one
// slot's, in the save screen and in the load screen.
TEST_F(SlotScene, AClickOnTheSeamActsOnOneSlot) {
    ScenePlayer& Player = Begin();
    Player.PushSceneID(SCENE_SAVE);
    Frame();

    struct Case {
        int Y;
        int Slot;
    };
    for (const Case& C : std::vector<Case>{{79, 0}, {119, 0}, {120, 1}, {121, 1}, {159, 1}, {160, 2}, {481, 9}}) {
        SCOPED_TRACE(testing::Message() << "y " << C.Y);
        for (int n = 0; n < 10; ++n) std::remove(("Save0" + std::to_string(n) + ".dat").c_str());
        const std::vector<std::string> Hovered = TextsOf(Frame({.X = 470, .Y = C.Y}));
        const std::vector<std::string> Silver = {"0" + std::to_string(C.Slot) + "：----/--/-- --:--@370," +
                                                 std::to_string(90 + 40 * C.Slot) + " 0xC0C0C0"};
        std::vector<std::string> Lit;
        for (const std::string& Text : Hovered)
            if (Text.find("0xC0C0C0") != std::string::npos) Lit.push_back(Text);
        EXPECT_EQ(Lit, Silver);

        Answer(IDYES);
        Click(470, C.Y);
        EXPECT_EQ(Boxes().size(), 1u);
        for (int n = 0; n < 10; ++n)
            EXPECT_EQ(m_Folder.Exists("Save0" + std::to_string(n) + ".dat"), n == C.Slot) << "slot " << n;
        Frame({.X = 0, .Y = 0});
    }
    Frame({.R = true});

    Player.PushSceneID(SCENE_LOAD);
    Frame();
    Answer(IDNO);
    Click(470, 120);
    EXPECT_EQ(Boxes().size(), 1u);
    Answer(IDYES);
    Click(470, 120);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
}

// A slot file named in another case, as a case-blind file system may have
// left it, is the slot's file: its caption shows its time in both screens,
// it loads, and a save into the slot replaces it instead of making a second
// file beside it.
TEST_F(SlotScene, ASlotFileNamedInAnotherCaseShowsItsTime) {
    ScenePlayer& Player = Begin();
    SaveTo(3);
    ASSERT_EQ(std::rename((m_Folder / "Save03.dat").c_str(), (m_Folder / "save03.dat").c_str()), 0);
    SetWriteTime("save03.dat", 2025, 11, 21, 23, 58);
    GoOn();

    Player.PushSceneID(SCENE_LOAD);
    EXPECT_TRUE(Draws(Frame(), "03：2025/11/21 23:58@370,210 0xFFFFFF"));
    Slot(3);
    EXPECT_EQ(Player.LocalMap().at("score"), 1);
    EXPECT_EQ(Current(), 1);

    Player.PushSceneID(SCENE_SAVE);
    EXPECT_TRUE(Draws(Frame(), "03：2025/11/21 23:58@370,210 0xFFFFFF"));
    Slot(3);
    EXPECT_FALSE(m_Folder.Exists("Save03.dat"));
    EXPECT_FALSE(Draws(Frame(), "03：2025/11/21 23:58@370,210 0xFFFFFF"));
}

// The backlog holds each page shown once: a slot saved on a page brings the
// page's record back with it, and the page shown again after the load adds
// no second one, also after a load of a slot saved right after a load. The
// same text of the next command is a page of its own.
TEST_F(SlotScene, ALoadedPageIsInTheBacklogOnce) {
    ScenePlayer& Player = Start(R"(
@start:
message "again"
message "again"
message "last"
end
)");
    Frames(3);
    ASSERT_EQ(Current(), 0);
    const auto Records = [&Player] {
        nsTovrelLib::nsTextManager::ITextManager* Text = Player.GetTextManager();
        if (Text->IsEmptyRecord()) return 0u;
        Text->SetRecordCursor(1000);
        const unsigned Count = Text->GetRecordCursor();
        Text->SetRecordCursor(1);
        return Count;
    };
    SaveTo(0);
    EXPECT_EQ(Records(), 1u);

    LoadFrom(0);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Records(), 1u);
    SaveTo(1);
    LoadFrom(1);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Records(), 1u);

    Frame({.L = true});
    Frames(2);
    ASSERT_EQ(Current(), 1);
    EXPECT_EQ(Records(), 2u);
    Frame({.L = true});
    Frames(2);
    ASSERT_EQ(Current(), 2);
    EXPECT_EQ(Records(), 3u);

    LoadFrom(1);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Records(), 1u);
}

// No to the question writes nothing and reads nothing; the screen stays.
TEST_F(SlotScene, ANoChangesNothing) {
    ScenePlayer& Player = Begin();
    SaveTo(0);
    const std::string Saved = m_Folder.Read("Save00.dat");
    ASSERT_FALSE(Saved.empty());

    GoOn();
    Answer(IDNO);
    Player.PushSceneID(SCENE_SAVE);
    Frame();
    Slot(0);
    Slot(1);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(m_Folder.Read("Save00.dat"), Saved);
    EXPECT_FALSE(m_Folder.Exists("Save01.dat"));
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, SCENE_SAVE}));

    Player.PopSceneID();
    Player.PushSceneID(SCENE_LOAD);
    Frame();
    Slot(0);
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, SCENE_LOAD}));
    EXPECT_EQ(Player.LocalMap().at("score"), 2);
    EXPECT_EQ(Current(), 3);
}

// A slot without a file, of another kind, or cut short is offered and asked
// like any other; reading it changes nothing in the game, and the script
// goes on where it was.
TEST_F(SlotScene, ASlotThatCannotBeReadLeavesTheGameAlone) {
    ScenePlayer& Player = Begin();
    SaveTo(9);
    const std::string Whole = m_Folder.Read("Save09.dat");
    ASSERT_GT(Whole.size(), 12u);
    GoOn();

    struct Case {
        const char* Name;
        std::string Bytes;  // none: no file
    };
    for (const Case& C : std::vector<Case>{{"missing", ""},
                                           {"another kind", ".gsv" + Whole.substr(4)},
                                           {"magic only", ".lsv"},
                                           {"cut short", Whole.substr(0, Whole.size() / 2)}}) {
        SCOPED_TRACE(C.Name);
        if (C.Bytes.empty()) std::remove("Save05.dat");
        else m_Folder.Write("Save05.dat", C.Bytes);
        Player.PushSceneID(SCENE_LOAD);
        Frame();
        Slot(5);
        EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
        EXPECT_EQ(Player.LocalMap().at("score"), 2);
        EXPECT_EQ(Current(), 3);
        EXPECT_TRUE(Draws(Frame(), "two@35,470 0xFFFFFF"));
    }
}

// Depth bounds that a plug-in narrowed below the top character's depth
// (300) or above the background's (0), with no picture outside them: the
// slot loads like any other and the game comes back as it was saved.
TEST_F(SlotScene, ASlotOfNarrowedDepthBoundsLoads) {
    ScenePlayer& Player = Begin();
    nsTaskManager::ITaskManager* Tasks = Player.GetTaskManager();
    const struct { int ZMax, ZMin; } Cases[] = {{250, -32000}, {32000, 1}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.ZMax);
        Tasks->SetZMax(C.ZMax);
        Tasks->SetZMin(C.ZMin);
        SaveTo(3);
        GoOn();
        Tasks->SetZMax(32000);
        Tasks->SetZMin(-32000);
        LoadFrom(3);
        EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
        EXPECT_EQ(Player.LocalMap().at("score"), 1);
        EXPECT_EQ(Current(), 1);
        const auto& Loaded = *static_cast<nsTaskManager::TaskManager*>(Tasks);
        EXPECT_EQ(Loaded.m_ZMax, C.ZMax);
        EXPECT_EQ(Loaded.m_ZMin, C.ZMin);
    }
}

// Depths that the task manager's own setters reach, whatever the bounds say
// of them: each slot loads, and the game comes back drawn as it was saved.
// The setters write the page not shown; a page flip through the accessor,
// as a plug-in's pattern makes one, shows what they wrote.
TEST_F(SlotScene, ASlotOfTheDepthsTheSettersMakeLoadsAsItWasSaved) {
    using nsTaskManager::DrawTask;
    using nsTaskManager::ITaskManager;
    const auto ShowWritten = [this] {
        SetTMAccessor(m_Player.get());
        GetTMAccessor()->FlipPage();
        GetTMAccessor()->SyncBackPage();
    };
    const auto Far = [](const char* File, int X) {
        DrawTask Task;
        Task.Type = nsTaskManager::TYPE_GRAPHIC;
        Task.FileName = File;
        Task.SrcRect = {0, 0, 16, 16};
        Task.X = X;
        Task.Y = 40;
        Task.Z = 40000;
        Task.IsShow = true;
        return Task;
    };
    struct Case {
        const char* What;
        std::function<void(ITaskManager&)> Make;
        int ZMax, ZMin;
        std::vector<std::string> Blits;  // of the pictures the saved frame shows
    };
    const Case Cases[] = {
        {"SetZMin(1), then a new sprite, at depth 0 on both pages",
         [](ITaskManager& T) {
             T.SetZMin(1);
             T.AddSprite("new");
         },
         32000, 1},
        {"a sprite placed at depth 500, then SetZMax(400)",
         [&](ITaskManager& T) {
             T.AddSprite("high");
             T.SetSpriteGraphic("high", "high.png", 0, 0, 0, 16, 16, 1, 1, 0);
             T.SetSpritePosition("high", 10, 20, 500, 255);
             T.SetSpriteShow("high", true);
             ShowWritten();
             T.SetZMax(400);
         },
         400,
         -32000,
         {"_Blt(high.png, 10, 20, 255, {0, 0, 16, 16}, 1, 1, 0)"}},
        {"a sprite's and a button's draw task at depth 40000",
         [&](ITaskManager& T) {
             T.AddSprite("far");
             T.SetSpriteDrawTask("far", Far("sprite.png", 100));
             m_Player->EnableInput();  // buttons are made while input is on
             T.AddButton("far");
             m_Player->DisableInput();
             T.SetButtonDrawTask("far", Far("button.png", 200));
             ShowWritten();
         },
         32000,
         -32000,
         {"_Blt(sprite.png, 100, 40, 255, {0, 0, 16, 16}, 1, 1, 0)",
          // a button shows the rectangle of its state, of which none was set
          "_Blt(button.png, 200, 40, 255, {0, 0, 0, 0}, 1, 1, 0)"}},
        {"SetZMin(10), then SetZMax(5), with nothing placed",
         [](ITaskManager& T) {
             T.SetZMin(10);
             T.SetZMax(5);
         },
         5, 10},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        ScenePlayer& Player = Begin();
        ITaskManager* Tasks = Player.GetTaskManager();
        C.Make(*Tasks);
        const std::vector<std::string> Saved = Frame();
        for (const std::string& Blit : C.Blits)
            EXPECT_NE(std::find(Saved.begin(), Saved.end(), Blit), Saved.end()) << Blit;
        SaveTo(4);
        GoOn();
        Tasks->SetZMax(32000);
        Tasks->SetZMin(-32000);
        LoadFrom(4);
        EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
        EXPECT_EQ(Player.LocalMap().at("score"), 1);
        EXPECT_EQ(Frame(), Saved);
        const auto& Loaded = *static_cast<nsTaskManager::TaskManager*>(Tasks);
        EXPECT_EQ(Loaded.m_ZMax, C.ZMax);
        EXPECT_EQ(Loaded.m_ZMin, C.ZMin);
    }
}

// A game whose plug-in raised the smallest depth to 1 places a sprite after
// the page was shown and is saved before the next show: the page not yet
// shown holds the new sprite's depth 0 still. A new engine loads the slot,
// draws the game as it was saved, and plays on to show the sprite.
TEST_F(SlotScene, AGameSavedBetweenASpriteAndItsShowLoadsInANewEngine) {
    nsTovrelLib::LoadPluginsFrom(std::string(TOVREL_TEST_PLUGIN_ROOT) + "/depths");
    ASSERT_TRUE(nsTovrelLib::Registries().PFactoryMap.count(7301)) << "depths plug-in not found";
    const char* Game = R"(
@start:
command 7301 1
show
sprite star star.png 0 10 20 5 255 0 0 32 32
message "one"
show
message "two"
end
)";
    Start(Game);
    Frames(5);
    ASSERT_EQ(Current(), 3);
    {
        const auto& Tasks = *static_cast<nsTaskManager::TaskManager*>(m_Player->GetTaskManager());
        ASSERT_EQ(Tasks.m_ZMin, 1);
        const nsTaskManager::Sprite& Star = Tasks.m_Sprites.at("star");
        ASSERT_EQ(Star[Tasks.m_Page].Z, 0);
        ASSERT_EQ(Star[1 - Tasks.m_Page].Z, 5);
    }
    const std::vector<std::string> Saved = Frame();
    SaveTo(2);

    Start(Game);
    Frame();
    LoadFrom(2);
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(Frame(), Saved);
    const auto& Loaded = *static_cast<nsTaskManager::TaskManager*>(m_Player->GetTaskManager());
    EXPECT_EQ(Loaded.m_ZMin, 1);

    Frame({.L = true});
    Frames(2);
    const std::vector<std::string> Shown = Frame();
    EXPECT_EQ(Current(), 5);
    EXPECT_NE(std::find(Shown.begin(), Shown.end(), "_Blt(star.png, 10, 20, 255, {0, 0, 32, 32}, 1, 1, 0)"),
              Shown.end());
}

}  // namespace
}  // namespace tovrel_test
