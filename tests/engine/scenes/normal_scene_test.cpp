// The player engine with its normal scene, driven frame by frame over the
// recording back-ends: a scripted mouse snapshot goes in, the draw calls of
// the frame come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/CurrentDirectoryGuard.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "managers/EngineParts.h"
#include "managers/ISoundManager.h"
#include "managers/ITextManager.h"
#include "managers/TaskManager.h"
#include "support/ObjectFixture.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"
#include "support/TestClock.h"
#include "support/TestNovelPlayer.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;

class NormalScene : public testing::Test {
protected:
    NormalScene() : m_Here(m_Folder.Path()) {}

    void SetUp() override {
        LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        ASSERT_TRUE(Registries().PFactoryMap.count(18)) << "basic plug-in not found";
    }
    // The commands go with the engine, before the plug-in that made them.
    void TearDown() override {
        m_Player.reset();
        UnloadPlugins();
    }

    // Input, when given, is the player's input back-end.
    TestNovelPlayer& Start(const char* Description, ScriptedInputManager* Input = nullptr) {
        std::string Error;
        EXPECT_TRUE(ObjectFixture::Write(Description, "scenario.dat", true, Error)) << Error;
        m_Player = Input ? std::make_unique<TestNovelPlayer>(Input) : std::make_unique<TestNovelPlayer>();
        BaseIOStream Stream;
        EXPECT_TRUE(m_Player->LoadScript("scenario.dat", &Stream));
        // Pages show whole at once: the reveal has tests of its own.
        m_Player->GetDrawManager()->SetTextSpeed(0);
        return *m_Player;
    }

    // One engine frame with this mouse; the drawing primitives it called and
    // the present, in order.
    std::vector<std::string> Frame(const MouseSnapshot& Mouse = {}) {
        m_Clock.Advance(kFrameTime);
        m_Player->Input().Queue(Mouse);
        m_Player->Draw().ClearCalls();
        m_Player->Update();
        std::vector<std::string> Drawn;
        for (const std::string& Call : m_Player->Draw().Calls())
            if (Call[0] == '_' || Call == "Present()") Drawn.push_back(Call);
        return Drawn;
    }

    void Frames(int Count, const MouseSnapshot& Mouse = {}) {
        for (int i = 0; i < Count; ++i) Frame(Mouse);
    }

    int Current() { return m_Player->CommandList().GetIterator(); }
    nsTaskManager::TaskManager& Tasks() { return m_Player->Tasks(); }

    ReportRecorder m_Quiet;
    TempFolder m_Folder;
    CurrentDirectoryGuard m_Here;
    std::unique_ptr<TestNovelPlayer> m_Player;
    // Each frame takes this long on the clock, which stands still otherwise.
    static constexpr DWORD kFrameTime = 10;
    TestClock m_Clock;
};

// A mouse with the two system keys that the base input manager never
// answers: stop and exit, as a back-end of its own could give them.
class KeyedInput : public ScriptedInputManager {
public:
    bool IsStop() override { return Stop; }
    bool IsExit() override { return Exit; }

    bool Stop = false;
    bool Exit = false;
};

// Whether Drawn draws Text with _DrawFreeText.
bool DrawsText(const std::vector<std::string>& Drawn, const std::string& Text) {
    const std::string Call = "_DrawFreeText(" + Text + ",";
    return std::any_of(Drawn.begin(), Drawn.end(),
                       [&Call](const std::string& Drawn) { return Drawn.rfind(Call, 0) == 0; });
}

// Screen effects that mark where they ran with a rectangle of their own.
template <COLORREF Mark>
void Marker(INovelEngine* Engine) {
    EngineParts(*Engine).Drawing().DrawRect({0, 0, 1, 1}, Mark, 255, 0);
}

constexpr const char* kSmallScene = R"(
@start:
window 25 425 775 575 0x000000 128 2 0xFFFFFF
bg bg.png 0 0 255 0 0 800 600
chara left girl.png 255 0 0 200 400
sprite star star.png 1 700 10 150 192 0 0 32 32
show
message "アリス" "{今日|きょう}は晴れ"
end
)";

// The background, the character standing on the bottom edge, the additive
// sprite above her, then the see-through window with its frame outside it,
// the name and the message with its ruby centred over its base; the three
// screen effects at their three places, and the present last.
TEST_F(NormalScene, FrameDrawsPicturesTextWindowAndEffectsInOrder) {
    Start(kSmallScene);
    RegisterPEffect1(77, &Marker<1>);
    RegisterPEffect2(77, &Marker<2>);
    RegisterPEffect3(77, &Marker<3>);
    Frames(5);
    nsTaskManager::EffectData Effect;
    Effect.Type = 77;
    Tasks().SetEffectData(Effect);

    const std::vector<std::string> Drawn = Frame();
    EXPECT_EQ(Current(), 5);
    EXPECT_EQ(Drawn, (std::vector<std::string>{
                         "_Clear(0x000000)",
                         "_DrawRect({0, 0, 1, 1}, 0x000001, 255, 0)",
                         "_Blt(bg.png, 0, 0, 255, {0, 0, 800, 600}, 1, 1, 0)",
                         "_Blt(girl.png, 30, 200, 255, {0, 0, 200, 400}, 1, 1, 0)",
                         "_AddBlt(star.png, 700, 10, 192, {0, 0, 32, 32}, 1, 1, 0)",
                         "_DrawRect({0, 0, 1, 1}, 0x000002, 255, 0)",
                         "_DrawRect({25, 425, 775, 575}, 0x000000, 128, 0)",
                         "_DrawRect({25, 423, 777, 425}, 0xFFFFFF, 128, 0)",
                         "_DrawRect({775, 425, 777, 577}, 0xFFFFFF, 128, 0)",
                         "_DrawRect({23, 575, 775, 577}, 0xFFFFFF, 128, 0)",
                         "_DrawRect({23, 423, 25, 575}, 0xFFFFFF, 128, 0)",
                         "_DrawFreeText(アリス, 35, 435, 255, ＭＳ ゴシック, 25, 0xFFFFFF, false, false, 0)",
                         "_DrawFreeText(今日, 35, 480, 255, ＭＳ ゴシック, 25, 0xFFFFFF, false, false, 0)",
                         "_DrawFreeText(きょう, 45, 470, 255, ＭＳ ゴシック, 10, 0xFFFFFF, false, false, 0)",
                         "_DrawFreeText(は晴れ, 85, 480, 255, ＭＳ ゴシック, 25, 0xFFFFFF, false, false, 0)",
                         "_DrawRect({0, 0, 1, 1}, 0x000003, 255, 0)",
                         "Present()",
                     }));
    // The page waits for its click and draws the same again.
    EXPECT_EQ(Frame(), Drawn);
    Frame({.L = true});
    EXPECT_EQ(Current(), 6);
}

// The right button hides the window: the script stops, the buttons go from
// the screen, the window and the choices are not drawn, the rest is. It
// comes back with the next right press, also after an engine reset made
// while it was hidden. A window that must stay up does not hide.
TEST_F(NormalScene, RightButtonHidesAndShowsTheWindowAndPausesTheScript) {
    TestNovelPlayer& Player = Start(R"(
@start:
bg bg.png 0 0 255 0 0 800 600
button b btn.png 10 10 0 @start "" "" 0 0 50 20 0 20 50 40 0 40 50 60 0 60 50 80
show
message "hello"
end
)");
    Frames(4);
    const std::vector<std::string> Shown = Frame();
    ASSERT_EQ(Current(), 3);
    std::vector<std::string> Bare;
    for (const std::string& Call : Shown)
        if (Call.find("btn.png") == std::string::npos && Call.find("_DrawRect") == std::string::npos &&
            Call.find("_DrawFreeText") == std::string::npos)
            Bare.push_back(Call);
    ASSERT_EQ(Bare, (std::vector<std::string>{"_Clear(0x000000)", "_Blt(bg.png, 0, 0, 255, {0, 0, 800, 600}, 1, 1, 0)",
                                              "Present()"}));

    EXPECT_EQ(Frame({.R = true}), Bare);
    EXPECT_TRUE(Tasks().m_IsBVCS);
    // Neither a click on the text nor time moves the script while hidden.
    Frame({.R = true});
    Frame({.L = true});
    EXPECT_EQ(Frame(), Bare);
    EXPECT_EQ(Current(), 3);

    EXPECT_EQ(Frame({.R = true}), Shown);
    EXPECT_FALSE(Tasks().m_IsBVCS);

    Frame();
    EXPECT_EQ(Frame({.R = true}), Bare);
    Player.Reset();
    Player.GetDrawManager()->SetTextSpeed(0);  // the reset brought back the player's speed
    Frames(4);
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(Frame(), Shown);

    Player.GetDrawManager()->SetTextWindowForceShow(true);
    Frame({.R = true});
    EXPECT_FALSE(Tasks().m_IsBVCS);
    Frame({.L = true});
    EXPECT_EQ(Current(), 4);
}

// The hidden window takes the choice window with it; both come back
// together.
TEST_F(NormalScene, HidingTheWindowHidesTheChoicesToo) {
    Start(R"(
@start:
set local pick 0
message "pick one"
select pick "はい" "いいえ"
end
)");
    Frames(3);
    Frame({.L = true});
    Frames(2);
    ASSERT_EQ(Current(), 2);
    ASSERT_TRUE(DrawsText(Frame(), "はい"));

    const std::vector<std::string> Hiding = Frame({.R = true});
    EXPECT_FALSE(DrawsText(Hiding, "はい"));
    EXPECT_FALSE(DrawsText(Hiding, "いいえ"));
    EXPECT_FALSE(DrawsText(Frame(), "はい"));
    EXPECT_TRUE(DrawsText(Frame({.R = true}), "はい"));
}

// Input is taken from the start of a frame whose command takes the system
// keys, but not while the window is hidden: what runs in the frame (here a
// screen effect) sees it off then, also in the frame that shows the window
// again.
std::vector<bool> g_InputSeen;
void NoteInput(INovelEngine* Engine) { g_InputSeen.push_back(static_cast<NovelPlayer*>(Engine)->IsInputEnabled()); }
void NoEffect(INovelEngine*) {}

TEST_F(NormalScene, AHiddenWindowTakesNoInputAtTheFramesStart) {
    Start(R"(
@start:
message "hello"
end
)");
    RegisterPEffect1(79, &NoteInput);
    RegisterPEffect2(79, &NoEffect);
    RegisterPEffect3(79, &NoEffect);
    Frames(3);
    nsTaskManager::EffectData Effect;
    Effect.Type = 79;
    Tasks().SetEffectData(Effect);

    g_InputSeen.clear();
    Frame();
    Frame({.R = true});  // hides in the update step, after input was taken
    Frames(2);
    Frame({.R = true});  // shows again
    Frame();
    EXPECT_EQ(g_InputSeen, (std::vector<bool>{true, true, false, false, false, true}));
    EXPECT_FALSE(m_Player->IsInputEnabled());
}

// The stop and exit keys silence the music, the sound effects and the
// voices before their scene opens; a scene opened in a frame leaves the
// auto and skip modes alone, though the same left press would turn them off.
TEST_F(NormalScene, StopAndExitSilenceEverySoundAndAnOpenedSceneKeepsTheModes) {
    for (const bool Exit : {false, true}) {
        SCOPED_TRACE(Exit ? "exit" : "stop");
        auto* Keys = new KeyedInput;
        TestNovelPlayer& Player = Start(R"(
@start:
message "one"
end
)",
                                        Keys);
        Frames(3);
        nsSoundManager::ISoundManager& Sound = *Player.GetSoundManager();
        ASSERT_TRUE(Sound.PlayBGM("m.ogg"));
        ASSERT_TRUE(Sound.PlaySE("s.wav"));
        ASSERT_TRUE(Sound.PlayVoice("v.wav"));
        Player.GetTextManager()->SetAutoMode(true);
        Player.GetTextManager()->SetSkipMode(true);

        (Exit ? Keys->Exit : Keys->Stop) = true;
        EXPECT_TRUE(Frame({.L = true}).empty());
        Keys->Stop = Keys->Exit = false;
        EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, Exit ? SCENE_EXIT : SCENE_STOP}));
        EXPECT_FALSE(Player.Sound().BGMPlaying);
        EXPECT_TRUE(Player.Sound().SE.Playing.empty());
        EXPECT_TRUE(Player.Sound().Voice.Playing.empty());
        EXPECT_TRUE(Player.GetTextManager()->GetAutoMode());
        EXPECT_TRUE(Player.GetTextManager()->GetSkipMode());
        Frame();
        EXPECT_EQ(Exit ? Player.CloseCalls : Player.StopCalls, 1);
    }

    TestNovelPlayer& Player = Start(R"(
@start:
message "one"
end
)");
    Frames(3);
    Player.GetTextManager()->SetAutoMode(true);
    Frame({.L = true, .M = true});
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, SCENE_MENU}));
    EXPECT_TRUE(Player.GetTextManager()->GetAutoMode());
}

constexpr const char* kButtonScene = R"(
@start:
set local clicked 0
button b btn.png 100 100 0 @clicked cur.wav clk.wav 0 0 50 20 0 20 50 40 0 40 50 60 0 60 50 80
show
buttonwait
@clicked:
set local clicked clicked 1 +
return
)";

// The picture of the button in the frame's draw calls: its source rectangle.
std::string ButtonLook(const std::vector<std::string>& Drawn) {
    for (const std::string& Call : Drawn)
        if (Call.find("btn.png") != std::string::npos)
            return Call.substr(Call.find('{'), Call.find('}') - Call.find('{') + 1);
    return "";
}

// Entering the button sounds its cursor effect and shows its on-cursor
// picture; the press sounds its click effect and shows it held; the release
// over it calls its label, which returns to the waiting command. A press
// that leaves the button before its release calls nothing.
TEST_F(NormalScene, ButtonPressAndReleaseCallsItsLabel) {
    TestNovelPlayer& Player = Start(kButtonScene);
    Frames(4);
    ASSERT_EQ(Current(), 3);
    EXPECT_EQ(ButtonLook(Frame({.X = 10, .Y = 10})), "{0, 0, 50, 20}");
    Player.Sound().ClearLog();

    std::vector<std::string> Looks;
    for (const MouseSnapshot& Mouse : std::vector<MouseSnapshot>{
             {.X = 120, .Y = 110}, {.L = true, .X = 150, .Y = 120}, {.L = true, .X = 140, .Y = 115}}) {
        Looks.push_back(ButtonLook(Frame(Mouse)));
        EXPECT_EQ(Current(), 3);
    }
    EXPECT_EQ(Looks, (std::vector<std::string>{"{0, 20, 50, 40}", "{0, 40, 50, 60}", "{0, 40, 50, 60}"}));
    std::vector<std::string> Played;
    for (const std::string& Call : Player.Sound().Actions())
        if (Call.rfind("_PlaySE", 0) == 0) Played.push_back(Call);
    EXPECT_EQ(Played, (std::vector<std::string>{"_PlaySE(cur.wav)", "_PlaySE(clk.wav)"}));

    Frame({.X = 140, .Y = 115});  // the call: the label's first command runs
    EXPECT_EQ(Player.LocalMap().at("clicked"), 1);
    Frames(2, {.X = 140, .Y = 115});
    EXPECT_EQ(Current(), 3);

    Frame({.L = true, .X = 140, .Y = 115});
    Frame({.L = true, .X = 400, .Y = 400});
    EXPECT_EQ(ButtonLook(Frame({.L = true, .X = 140, .Y = 115})), "{0, 40, 50, 60}");
    Frame({.X = 400, .Y = 400});
    Frames(3);
    EXPECT_EQ(Player.LocalMap().at("clicked"), 1);
    EXPECT_EQ(Current(), 3);
}

// Three boxes at tops 72, 189 and 306, 45 high, from x 140 to 660. A press on
// the second box that is released off it chooses nothing; one released on it
// stores 2 and the script goes on.
TEST_F(NormalScene, ChoiceIsStoredOnlyWhenReleasedOverThePressedBox) {
    TestNovelPlayer& Player = Start(R"(
@start:
set local pick 0
select pick "はい" "いいえ" "たぶん"
message "done"
end
)");
    Frame();
    Frame({.X = 400, .Y = 200});
    ASSERT_EQ(Current(), 1);
    Frame({.L = true, .X = 400, .Y = 200});
    Frame({.L = true, .X = 400, .Y = 250});
    Frame({.X = 400, .Y = 250});
    Frames(2, {.X = 400, .Y = 250});
    EXPECT_EQ(Player.LocalMap().at("pick"), 0);
    EXPECT_EQ(Current(), 1);

    // The held box is drawn in its held colours, with its text centred.
    const std::vector<std::string> Held = Frame({.L = true, .X = 400, .Y = 200});
    EXPECT_NE(std::find(Held.begin(), Held.end(), "_DrawRect({140, 189, 660, 234}, 0x000000, 255, 0)"), Held.end());
    EXPECT_NE(std::find(Held.begin(), Held.end(), "_DrawRect({140, 188, 661, 189}, 0x808080, 255, 0)"), Held.end());
    EXPECT_NE(std::find(Held.begin(), Held.end(),
                        "_DrawFreeText(いいえ, 370, 201, 255, ＭＳ ゴシック, 20, 0x808080, false, false, 0)"),
              Held.end());
    Frame({.X = 400, .Y = 200});
    EXPECT_EQ(Player.LocalMap().at("pick"), 2);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Player.GetDrawManager()->CheckSelect(), false);
}

// The wheel (with something in the backlog) and the middle button open their
// scenes, and a left press turns auto and skip mode off, only while the
// current command takes the system keys; the frame that opens a scene still
// runs its command but presents nothing. With the system menu off the middle
// button does nothing and the modes still turn off.
TEST_F(NormalScene, WheelAndMiddleButtonPushTheirScenesOnlyWhileInputIsTaken) {
    TestNovelPlayer& Player = Start(R"(
@start:
message "one"
wait 100
)");
    nsTextManager::ITextManager* Text = Player.GetTextManager();

    Frame({.Wheel = 1});  // the backlog is still empty: nothing opens
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
    Frame({.Wheel = 1});
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, SCENE_BACKLOG}));
    Player.PopSceneID();

    std::vector<std::string> Opening = Frame({.M = true});
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, SCENE_MENU}));
    EXPECT_TRUE(Opening.empty());
    Player.PopSceneID();

    Text->SetAutoMode(true);
    Text->SetSkipMode(true);
    Player.SetSystemMenuEnabled(false);
    Frame({.M = false});
    Frame({.L = true, .M = true});
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
    EXPECT_FALSE(Text->GetAutoMode());
    EXPECT_FALSE(Text->GetSkipMode());
    EXPECT_EQ(Current(), 1);  // the same press was the click on the text

    // The wait takes no system keys.
    Player.SetSystemMenuEnabled(true);
    Text->SetAutoMode(true);
    Frame({.Wheel = 1});
    Frame({.M = true});
    Frame({.L = true});
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
    EXPECT_TRUE(Text->GetAutoMode());
    EXPECT_EQ(Current(), 1);
}

}  // namespace
}  // namespace tovrel_test
