// The menu and the backlog installed in a player engine over the recording
// back-ends and driven frame by frame from the normal scene: a scripted mouse
// snapshot goes in, the scene stack, the modes, the texts and the draw calls
// of the frame come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/CurrentDirectoryGuard.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "managers/ITextManager.h"
#include "scenes/DefaultBackLogScene.h"
#include "scenes/DefaultMenuScene.h"
#include "support/ObjectFixture.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"
#include "support/TestClock.h"
#include "support/TestNovelPlayer.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;
using Stack = std::vector<int>;
using Calls = std::vector<std::string>;

class SystemScenes : public testing::Test {
protected:
    SystemScenes() : m_Here(m_Folder.Path()) {}

    void SetUp() override {
        SetMessageBoxAnswerer([this](HWND, const char* Text, const char* Caption, UINT Type) {
            Boxes.push_back({Caption, Text, Type});
            return Answer;
        });
        LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        ASSERT_TRUE(Registries().PFactoryMap.count(18)) << "basic plug-in not found";
        Boxes.clear();
    }
    void TearDown() override {
        SetMessageBoxAnswerer({});
        m_Player.reset();
        UnloadPlugins();
    }

    TestNovelPlayer& Start(const char* Description) {
        std::string Error;
        EXPECT_TRUE(ObjectFixture::Write(Description, "scenario.dat", true, Error)) << Error;
        m_Player = std::make_unique<TestNovelPlayer>();
        m_Player->SetBackLogScene(new nsScene::DefaultBackLogScene());
        m_Player->SetMenuScene(new nsScene::DefaultMenuScene());
        BaseIOStream Stream;
        EXPECT_TRUE(m_Player->LoadScript("scenario.dat", &Stream));
        // Pages show whole at once: the reveal has tests of its own.
        m_Player->GetDrawManager()->SetTextSpeed(0);
        return *m_Player;
    }

    // One engine frame with this mouse; the drawing primitives it called and
    // the present, in order.
    Calls Frame(const MouseSnapshot& Mouse = {}) {
        m_Clock.Advance(kFrameTime);
        m_Player->Input().Queue(Mouse);
        m_Player->Draw().ClearCalls();
        m_Player->Update();
        Calls Drawn;
        for (const std::string& Call : m_Player->Draw().Calls())
            if (Call[0] == '_' || Call == "Present()") Drawn.push_back(Call);
        return Drawn;
    }

    void Frames(int Count, const MouseSnapshot& Mouse = {}) {
        for (int i = 0; i < Count; ++i) Frame(Mouse);
    }

    // The pointer onto a menu entry, a press and a release there; Last goes
    // with the release. Answers what the release frame drew.
    Calls Choose(int Entry, MouseSnapshot Last = {}) {
        const int X = 700, Y = 25 + 35 * Entry;
        Frame({.X = X, .Y = Y});
        Frame({.L = true, .X = X, .Y = Y});
        Last.X = X;
        Last.Y = Y;
        return Frame(Last);
    }

    const Stack& Scenes() { return m_Player->SceneStack(); }

    // The texts drawn in a frame, as "text@colour".
    static Calls Texts(const Calls& Drawn) {
        Calls Result;
        for (const std::string& Call : Drawn) {
            if (Call.rfind("_DrawFreeText(", 0) != 0) continue;
            const size_t Comma = Call.find(',');
            const size_t Colour = Call.find("0x");
            Result.push_back(Call.substr(14, Comma - 14) + "@" + Call.substr(Colour, 8));
        }
        return Result;
    }

    static std::string Joined(const TextTokenSection& Section) {
        std::string Result;
        for (unsigned l = 0; l < Section.size(); ++l)
            for (unsigned t = 0; t < Section.at(l).size(); ++t) Result += Section.at(l).at(t).Text.c_str();
        return Result;
    }

    int Answer = IDNO;
    std::vector<RecordedBox> Boxes;
    TempFolder m_Folder;
    CurrentDirectoryGuard m_Here;
    std::unique_ptr<TestNovelPlayer> m_Player;
    // Each frame takes this long on the clock, which stands still otherwise.
    static constexpr DWORD kFrameTime = 10;
    TestClock m_Clock;
};

constexpr const char* kWaitingMessage = R"(
@start:
message "hello"
end
)";

// The menu over the game screen: the window as it is, the screen dimmed,
// then the seven entries in a column, the present last.
TEST_F(SystemScenes, MenuDrawsItsEntriesOverTheDimmedScreen) {
    Start(kWaitingMessage);
    Frames(2);
    const Calls Game = Frame();
    EXPECT_TRUE(Frame({.M = true}).empty());
    ASSERT_EQ(Scenes(), (Stack{SCENE_NORMAL, SCENE_MENU}));

    const Calls Menu = Frame({.X = 700, .Y = 60});
    ASSERT_GE(Menu.size(), Game.size());
    EXPECT_EQ(Calls(Menu.begin(), Menu.begin() + Game.size() - 1), Calls(Game.begin(), Game.end() - 1));
    const auto Dim = std::find(Menu.begin(), Menu.end(), "_DrawRect({0, 0, 800, 600}, 0x000000, 128, 0)");
    ASSERT_EQ(Dim - Menu.begin(), std::ptrdiff_t(Game.size() - 1));
    EXPECT_EQ(Dim[1], "_DrawRect({640, 10, 790, 40}, 0x000000, 255, 0)");
    EXPECT_EQ(Dim[2], "_DrawRect({640, 9, 791, 10}, 0xFFFFFF, 255, 0)");
    EXPECT_EQ(Menu.back(), "Present()");
    // The entry under the pointer in silver, the others white.
    EXPECT_EQ(Texts(Calls(Dim, Menu.end())),
              (Calls{"オート@0xFFFFFF", "スキップ@0xC0C0C0", "セーブ@0xFFFFFF", "ロード@0xFFFFFF", "環境設定@0xFFFFFF",
                     "ゲーム終了@0xFFFFFF", "ゲームに戻る@0xFFFFFF"}));
    EXPECT_NE(std::find(Menu.begin(), Menu.end(),
                        "_DrawFreeText(ゲームに戻る, 655, 225, 255, ＭＳ ゴシック, 20, 0xFFFFFF, false, false, 0)"),
              Menu.end());
}

// Auto and skip switch on and off independently and return to the script;
// save, load and settings open over the menu; return and the right button
// go back to the script.
TEST_F(SystemScenes, MenuEntriesSwitchModesAndOpenTheirScenes) {
    TestNovelPlayer& Player = Start(kWaitingMessage);
    nsTextManager::ITextManager* Text = Player.GetTextManager();
    Frames(2);
    const auto Open = [&] {
        Frame({.M = true});
        ASSERT_EQ(Scenes(), (Stack{SCENE_NORMAL, SCENE_MENU}));
    };

    struct Case {
        int Entry;
        Stack After;
        bool Auto, Skip;
    };
    const std::vector<Case> Cases = {
        {nsScene::DefaultMenuScene::AUTO, {SCENE_NORMAL}, true, false},
        {nsScene::DefaultMenuScene::SKIP, {SCENE_NORMAL}, true, true},
        {nsScene::DefaultMenuScene::AUTO, {SCENE_NORMAL}, false, true},
        {nsScene::DefaultMenuScene::SAVE, {SCENE_NORMAL, SCENE_MENU, SCENE_SAVE}, false, true},
        {nsScene::DefaultMenuScene::LOAD, {SCENE_NORMAL, SCENE_MENU, SCENE_LOAD}, false, true},
        {nsScene::DefaultMenuScene::CONFIG, {SCENE_NORMAL, SCENE_MENU, SCENE_CONFIG}, false, true},
        {nsScene::DefaultMenuScene::SKIP, {SCENE_NORMAL}, false, false},
        {nsScene::DefaultMenuScene::RETURN, {SCENE_NORMAL}, false, false},
    };
    for (const Case& C : Cases) {
        Open();
        // The menu that is left in its update draws nothing more.
        EXPECT_TRUE(Choose(C.Entry).empty()) << "entry " << C.Entry;
        EXPECT_EQ(Scenes(), C.After) << "entry " << C.Entry;
        EXPECT_EQ(Text->GetAutoMode(), C.Auto) << "entry " << C.Entry;
        EXPECT_EQ(Text->GetSkipMode(), C.Skip) << "entry " << C.Entry;
        while (Scenes().size() > 1) Player.PopSceneID();
        Frame();
    }

    Open();
    Frame({.R = true});
    EXPECT_EQ(Scenes(), (Stack{SCENE_NORMAL}));
    // A right press in the frame an entry opens its scene leaves the scene
    // open.
    Frame();
    Open();
    Choose(nsScene::DefaultMenuScene::SAVE, {.R = true});
    EXPECT_EQ(Scenes(), (Stack{SCENE_NORMAL, SCENE_MENU, SCENE_SAVE}));
    EXPECT_EQ(Player.CommandList().GetIterator(), 0);  // the message waited throughout
    EXPECT_TRUE(Boxes.empty());
}

// Ending the game asks first: No keeps the menu and the music, Yes stops
// every sound and asks the shell to close the window with the next frame.
TEST_F(SystemScenes, MenuAsksBeforeEndingTheGame) {
    TestNovelPlayer& Player = Start(R"(
@start:
bgm play theme.ogg
se play bell.wav
message "hello"
end
)");
    Frames(3);
    Frame({.M = true});
    Choose(nsScene::DefaultMenuScene::EXIT);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "終了しますか？");
    EXPECT_EQ(Boxes[0].Caption, "確認");
    EXPECT_EQ(Boxes[0].Type, UINT(MB_YESNO));
    EXPECT_EQ(Scenes(), (Stack{SCENE_NORMAL, SCENE_MENU}));
    EXPECT_TRUE(Player.Sound().BGMPlaying);

    Answer = IDYES;
    Choose(nsScene::DefaultMenuScene::EXIT, {.R = true});
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Scenes(), (Stack{SCENE_NORMAL, SCENE_MENU, SCENE_EXIT}));
    EXPECT_FALSE(Player.Sound().BGMPlaying);
    EXPECT_TRUE(Player.Sound().SE.Playing.empty());
    EXPECT_EQ(Player.CloseCalls, 0);
    Frame();
    EXPECT_EQ(Player.CloseCalls, 1);
}

// Three messages, the window then hidden by the script's settings: the wheel
// opens the backlog on the newest message, in silver in a window drawn all
// the same, message before name; it scrolls to the oldest and stops there,
// back to the newest and stops there; the right button returns with the
// current message and name, the cursor none and the reading cursor at the
// newest record.
TEST_F(SystemScenes, BacklogScrollsBetweenItsEndsAndRestoresTheTexts) {
    TestNovelPlayer& Player = Start(R"(
@start:
message "アリス" "一つ目"
message "ボブ" "二つ目"
message "アリス" "三つ目"
end
)");
    nsTextManager::ITextManager* Text = Player.GetTextManager();
    Frames(2);
    Frame({.L = true});
    Frames(2);
    Frame({.L = true});
    Frames(2);
    ASSERT_EQ(Player.CommandList().GetIterator(), 2);
    const std::string Message = Joined(Player.Draw().GetText());
    const std::string Name = Joined(Player.Draw().GetName());
    ASSERT_EQ(Message + Name, "三つ目アリス");
    Player.Draw().SetTextWindowShow(false);
    Player.Draw().SetTextCursorShow(false, false, false, true);
    Player.Draw().SetTextCursorBackLog("mark.png", 0, 0, 255, {0, 0, 8, 8}, true);

    EXPECT_TRUE(Frame({.Wheel = 1}).empty());
    ASSERT_EQ(Scenes(), (Stack{SCENE_NORMAL, SCENE_BACKLOG}));

    const Calls Opened = Frame();
    EXPECT_EQ(Texts(Opened), (Calls{"三つ目@0xC0C0C0", "アリス@0xC0C0C0"}));
    EXPECT_NE(std::find(Opened.begin(), Opened.end(), "_DrawRect({25, 425, 775, 575}, 0x000000, 255, 0)"),
              Opened.end());
    EXPECT_NE(std::find(Opened.begin(), Opened.end(), "_Blt(mark.png, 0, 0, 255, {0, 0, 8, 8}, 1, 1, 0)"),
              Opened.end());
    EXPECT_EQ(Opened.back(), "Present()");

    Calls Shown;
    for (int Wheel : {1, 1, 1, -1, -1, -1, 0}) Shown.push_back(Texts(Frame({.Wheel = Wheel}))[0]);
    EXPECT_EQ(Shown, (Calls{"二つ目@0xC0C0C0", "一つ目@0xC0C0C0", "一つ目@0xC0C0C0", "二つ目@0xC0C0C0",
                            "三つ目@0xC0C0C0", "三つ目@0xC0C0C0", "三つ目@0xC0C0C0"}));

    Frame({.Wheel = 1});
    EXPECT_EQ(Joined(Player.Draw().GetName()), "ボブ");
    // The frame of the right press is still the backlog's.
    EXPECT_EQ(Texts(Frame({.R = true})), (Calls{"二つ目@0xC0C0C0", "ボブ@0xC0C0C0"}));
    EXPECT_EQ(Scenes(), (Stack{SCENE_NORMAL}));
    EXPECT_EQ(Joined(Player.Draw().GetText()), Message);
    EXPECT_EQ(Joined(Player.Draw().GetName()), Name);
    EXPECT_EQ(Player.Draw().m_TextCursorMode, 0);
    EXPECT_EQ(Text->GetRecordCursor(), 1u);

    // Back in the script, the window shows again in the tokens' own colours
    // and the held right button does not hide it.
    Player.Draw().SetTextWindowShow(true);
    EXPECT_EQ(Texts(Frame({.R = true})), (Calls{"アリス@0xFFFFFF", "三つ目@0xFFFFFF"}));
    EXPECT_EQ(Texts(Frame()), (Calls{"アリス@0xFFFFFF", "三つ目@0xFFFFFF"}));

    // Opened again, it starts from the newest record.
    Frame({.Wheel = 1});
    EXPECT_EQ(Texts(Frame()), (Calls{"三つ目@0xC0C0C0", "アリス@0xC0C0C0"}));
}

// A backlog emptied while it is open (by a plug-in's hook) closes at the end
// of the frame instead of stopping the program on a missing record.
TEST_F(SystemScenes, BacklogEmptiedWhileOpenCloses) {
    TestNovelPlayer& Player = Start(kWaitingMessage);
    Frames(3);
    Frame({.Wheel = 1});
    Frame();
    ASSERT_EQ(Scenes(), (Stack{SCENE_NORMAL, SCENE_BACKLOG}));
    Player.GetTextManager()->ClearRecord();
    Frame();
    EXPECT_EQ(Scenes(), (Stack{SCENE_NORMAL}));
    EXPECT_EQ(Joined(Player.Draw().GetText()), "hello");
}

}  // namespace
}  // namespace tovrel_test
