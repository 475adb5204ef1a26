// The player engine's frame driver, scene stack, reset and scene ownership.
#include <gtest/gtest.h>

#include "engine/core/player_fixture.h"
#include "foundation/TextToken.h"
#include "foundation/TextTokenLine.h"
#include "foundation/TextTokenSection.h"
#include "support/ReportRecorder.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;
using Strings = std::vector<std::string>;

template <class T>
std::vector<T> Join(std::vector<T> A, const std::vector<T>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

TEST_F(PlayerTest, StartsInTheNormalSceneWithNothingRunYet) {
    TestNovelPlayer Player;
    const TestNovelPlayer& Const = Player;

    EXPECT_EQ(Player.GetSceneID(), SCENE_NORMAL);
    EXPECT_EQ(Player.SceneStack(), std::vector<int>{SCENE_NORMAL});
    EXPECT_TRUE(Player.IsSystemMenuEnabled());
    EXPECT_FALSE(Player.IsInputEnabled());
    ASSERT_NE(Player.GetIOStream(), nullptr);
    EXPECT_FALSE(Player.GetIOStream()->IsOpen());
    EXPECT_EQ(Player.GetCommandHeap()->GetIterator(), -1);
    EXPECT_EQ(Player.CommandList().GetNovelEngine(), &Player);
    EXPECT_STREQ(Player.ScriptFileNames(), "");

    // Both forms of every getter give the same object.
    EXPECT_EQ(Const.GetLabelHeap(), Player.GetLabelHeap());
    EXPECT_EQ(Const.GetLocalVariableHeap(), Player.GetLocalVariableHeap());
    EXPECT_EQ(Const.GetGlobalVariableHeap(), Player.GetGlobalVariableHeap());
    EXPECT_EQ(Const.GetSymbolHeap(), Player.GetSymbolHeap());
    EXPECT_EQ(Const.GetCommandHeap(), Player.GetCommandHeap());
    EXPECT_EQ(Const.GetTaskManager(), Player.GetTaskManager());
    EXPECT_EQ(Const.GetTextManager(), Player.GetTextManager());
    EXPECT_EQ(Const.GetTextStream(), Player.GetTextStream());
    EXPECT_EQ(Const.GetInputManager(), Player.GetInputManager());
    EXPECT_EQ(Const.GetSoundManager(), Player.GetSoundManager());
    EXPECT_EQ(Const.GetDrawManager(), Player.GetDrawManager());
    EXPECT_EQ(Player.GetTextStream(), &Player.Log());
    EXPECT_EQ(Player.GetDrawManager(), &Player.Draw());

    // A scene installed later is given this engine.
    auto Scenes = InstallScenes(Player);
    for (RecordingScene* Scene : Scenes) EXPECT_EQ(Scene->Engine(), &Player);
}

// Scenario(5, 3) gives probe commands 0 to 4 with "@start" at 3. The first Update jumps to
// "@start" and then runs the normal scene's four steps; its Update step runs the current command,
// so command 3 runs.
TEST_F(PlayerTest, FirstFrameJumpsToStartAndRunsTheFourStepsOfTheNormalScene) {
    TestNovelPlayer Player;
    Load(Player, Scenario(5, 3));
    auto Scenes = InstallScenes(Player);
    RunCommands(Player, Scenes[SCENE_NORMAL]);

    Player.Update();
    EXPECT_EQ(SceneLog, Frame("0", SCENE_NORMAL));
    EXPECT_EQ(ProbeCommand::Journal(), Strings{"run 3"});

    // Once the script runs, the next frame goes on from where it is.
    Player.Update();
    EXPECT_EQ(ProbeCommand::Journal(), (Strings{"run 3", "run 4"}));
    // Running command 4 leaves the iterator at 5, one past the last of the five commands.
    EXPECT_EQ(Player.GetCommandHeap()->GetIterator(), 5);
}

// Ids from SCENE_NORMAL up to SCENE_MENU each log a frame of the recording scene named by that id,
// because InstallScenes installs scene "N" for id N. The ids above SCENE_MENU log no scene step.
// Of those, SCENE_STOP calls the stop hook once and SCENE_EXIT calls the close hook once.
TEST_F(PlayerTest, EachSceneIdDrivesItsOwnSceneOrHook) {
    for (int ID = SCENE_NORMAL; ID <= SCENE_EXIT; ++ID) {
        SCOPED_TRACE("scene id " + std::to_string(ID));
        TestNovelPlayer Player;
        Load(Player, Scenario(1));
        InstallScenes(Player);
        // SCENE_NORMAL is already the only id on a new player's stack, so it is not pushed again.
        if (ID != SCENE_NORMAL) Player.PushSceneID(ID);

        Player.Update();
        EXPECT_EQ(SceneLog, ID <= SCENE_MENU ? Frame(std::to_string(ID), ID) : Strings{});
        EXPECT_EQ(Player.StopCalls, ID == SCENE_STOP ? 1 : 0);
        EXPECT_EQ(Player.CloseCalls, ID == SCENE_EXIT ? 1 : 0);
        // SceneLog belongs to the fixture and outlives each loop's player, so it is emptied before
        // the next id.
        SceneLog.clear();
    }
}

// The normal scene pushes the menu id during its update, and the menu scene pops it during its own
// update.
TEST_F(PlayerTest, SceneChangesTakeEffectWithTheNextFrame) {
    TestNovelPlayer Player;
    Load(Player, Scenario(1));
    auto Scenes = InstallScenes(Player);
    Scenes[SCENE_NORMAL]->OnUpdate = [&Player] { Player.PushSceneID(SCENE_MENU); };
    Scenes[SCENE_MENU]->OnUpdate = [&Player] { Player.PopSceneID(); };

    // The scene that pushed still draws (seeing the new id) and ends its frame.
    Player.Update();
    // The scene picked at the start of the frame keeps the frame to its end, but its Draw already
    // reports the menu id. The log is "0.BeginFrame", "0.Update", "0.Draw@" plus SCENE_MENU,
    // "0.EndFrame". The next frame therefore belongs to scene "5", which pops back to SCENE_NORMAL
    // before drawing.
    EXPECT_EQ(SceneLog, Frame("0", SCENE_MENU));
    SceneLog.clear();
    Player.Update();
    EXPECT_EQ(SceneLog, Frame("5", SCENE_NORMAL));
    EXPECT_EQ(Player.SceneStack(), std::vector<int>{SCENE_NORMAL});
}

// Scene pointers given to the setter are owned by the player; each RecordingScene adds one to its
// counter when it is destroyed.
TEST_F(PlayerTest, SceneReplacedDuringItsFrameIsDestroyedOnceTheFrameIsOver) {
    TestNovelPlayer Player;
    Load(Player, Scenario(1));
    int OldGone = 0, NewGone = 0, ThirdGone = 0;
    auto* Old = new RecordingScene("old", &SceneLog, &OldGone);
    auto* New = new RecordingScene("new", &SceneLog, &NewGone);
    Player.SetNormalScene(Old);
    Old->OnUpdate = [&] {
        Player.SetNormalScene(New);
        EXPECT_EQ(OldGone, 0);
    };
    SceneLog.clear();

    Player.Update();
    // The new scene gets the engine as soon as it is set. The old scene still draws and ends the
    // frame, and it is destroyed only after EndFrame, so OldGone is 0 inside the update and 1
    // after.
    EXPECT_EQ(SceneLog, (Strings{"old.BeginFrame", "old.Update", "new.SetNovelEngine", "old.Draw@0", "old.EndFrame"}));
    EXPECT_EQ(OldGone, 1);
    SceneLog.clear();
    Player.Update();
    EXPECT_EQ(SceneLog, Frame("new", SCENE_NORMAL));

    // Outside a frame the setter destroys the scene it held at once; the one
    // it already holds it keeps.
    auto* Third = new RecordingScene("third", &SceneLog, &ThirdGone);
    // Outside a frame, setting a new scene destroys the one held before it at once.
    Player.SetNormalScene(Third);
    EXPECT_EQ(NewGone, 1);
    // Setting the scene the player already holds leaves it alive; it is still installed, as the
    // next frame shows.
    Player.SetNormalScene(Third);
    EXPECT_EQ(ThirdGone, 0);
    SceneLog.clear();
    Player.Update();
    EXPECT_EQ(SceneLog, Frame("third", SCENE_NORMAL));
    // The first scene was destroyed once only, even after two more replacements.
    EXPECT_EQ(OldGone, 1);
}

// Adds one to the counter it was given when it is destroyed; the counter must outlive the stream.
class CountedStream : public BaseIOStream {
public:
    explicit CountedStream(int* Gone) : m_Gone(Gone) {}
    ~CountedStream() override { ++*m_Gone; }

private:
    int* m_Gone;
};

// SetIOStream takes ownership. Giving it the held stream again changes nothing, and a different
// stream destroys the one held. The player's destructor destroys the stream held last.
TEST_F(PlayerTest, SpareStreamIsReplacedButNotByItself) {
    int FirstGone = 0, SecondGone = 0;
    auto* First = new CountedStream(&FirstGone);
    auto* Second = new CountedStream(&SecondGone);
    {
        TestNovelPlayer Player;
        Player.SetIOStream(First);
        Player.SetIOStream(First);
        EXPECT_EQ(FirstGone, 0);
        EXPECT_EQ(Player.GetIOStream(), First);
        Player.SetIOStream(Second);
        EXPECT_EQ(FirstGone, 1);
        EXPECT_EQ(Player.GetIOStream(), Second);
    }
    EXPECT_EQ(SecondGone, 1);
}

// Scenario(4, 1): four probe commands with "@start" at 1. One frame runs command 1 before the
// state below is changed.
TEST_F(PlayerTest, ResetKeepsGlobalsAndTheirKindsAndStartsTheScriptAgain) {
    TestNovelPlayer Player;
    Load(Player, Scenario(4, 1));
    auto Scenes = InstallScenes(Player);
    RunCommands(Player, Scenes[SCENE_NORMAL]);
    Player.Update();

    Player.LocalMap() = {{"a", 1}};
    Player.GlobalMap() = {{"g", 2}};
    // Reset keeps only the kind entries whose value is 2, the value given here to the global "g".
    // That includes "h", which has no global at all.
    Player.KindMap() = {{"a", 1}, {"b", 3}, {"g", 2}, {"h", 2}, {"s", 4}};
    Player.PushSceneID(SCENE_MENU);
    Player.SetSystemMenuEnabled(false);
    Player.GetSoundManager()->SetSEVolume(5000);
    Player.GetTextManager()->SetAutoMode(true);
    Player.GetDrawManager()->SetBackColor(RGB(1, 2, 3));
    // The default colour is read from a fresh player rather than written out in the test.
    const COLORREF DefaultBack = TestNovelPlayer().GetDrawManager()->GetBackColor();
    SceneLog.clear();
    ProbeCommand::Journal().clear();

    // Reset keeps the loaded script (labels, commands and file names) and puts the iterator back
    // to -1. It empties the scene stack down to SCENE_NORMAL and turns the system menu back on
    // with input off.
    Player.Reset();
    EXPECT_TRUE(Player.LocalMap().empty());
    EXPECT_EQ(Player.GlobalMap(), (SingleHeap::Map{{"g", 2}}));
    EXPECT_EQ(Player.KindMap(), (SingleHeap::Map{{"g", 2}, {"h", 2}}));
    EXPECT_EQ(Player.LabelMap(), (SingleHeap::Map{{"@start", 1}}));
    EXPECT_EQ(Player.CommandList().GetList().size(), 4u);
    EXPECT_STREQ(Player.ScriptFileNames(), "scenario.dat");
    EXPECT_EQ(Player.GetCommandHeap()->GetIterator(), -1);
    EXPECT_EQ(Player.SceneStack(), std::vector<int>{SCENE_NORMAL});
    EXPECT_TRUE(Player.IsSystemMenuEnabled());
    EXPECT_FALSE(Player.IsInputEnabled());
    EXPECT_TRUE(Player.GetSoundManager()->IsDefaultSEVolume());
    EXPECT_FALSE(Player.GetTextManager()->GetAutoMode());
    EXPECT_EQ(Player.GetDrawManager()->GetBackColor(), DefaultBack);
    // Each installed scene is reset, in id order 0 to 5, and each command is initialised again in
    // list order.
    EXPECT_EQ(SceneLog, (Strings{"0.Reset", "1.Reset", "2.Reset", "3.Reset", "4.Reset", "5.Reset"}));
    EXPECT_EQ(ProbeCommand::Journal(), (Strings{"init 0", "init 1", "init 2", "init 3"}));

    SceneLog.clear();
    ProbeCommand::Journal().clear();
    Player.Update();
    // With the iterator back at -1, the next frame jumps to "@start" again and runs command 1.
    EXPECT_EQ(ProbeCommand::Journal(), Strings{"run 1"});
}

TEST_F(PlayerTest, SceneStackAndJumpsReplaceOnlyTheTop) {
    TestNovelPlayer Player;
    ScriptFile File = Scenario(3);
    File.Labels["x"] = 2;
    Load(Player, File);
    auto Scenes = InstallScenes(Player);
    RunCommands(Player, Scenes[SCENE_NORMAL]);

    Player.PushSceneID(SCENE_MENU);
    // SetSceneID replaces only the top id, so [NORMAL, MENU] becomes [NORMAL, SAVE].
    Player.SetSceneID(SCENE_SAVE);
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, SCENE_SAVE}));
    Player.PopSceneID();
    EXPECT_EQ(Player.SceneStack(), std::vector<int>{SCENE_NORMAL});

    // A jump from a system scene leaves the ids below it and empties the
    // message and name texts.
    TextTokenLine Line;
    // A section of one line holding one token, so the draw manager has text and a name for the
    // jump to clear.
    ASSERT_TRUE(Line.push_back(TextToken(), 1000));
    TextTokenSection Text;
    ASSERT_TRUE(Text.push_back(Line, 1000, 1000));
    Player.GetDrawManager()->SetText(Text);
    Player.GetDrawManager()->SetName(Text);
    Player.PushSceneID(SCENE_MENU);
    Player.PushSceneID(SCENE_SAVE);
    // The stack [NORMAL, MENU, SAVE] has SAVE replaced by NORMAL. The iterator goes to label "x",
    // which is 2.
    Player.JumpToLabel("x");
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL, SCENE_MENU, SCENE_NORMAL}));
    EXPECT_EQ(Player.GetCommandHeap()->GetIterator(), 2);
    EXPECT_EQ(Player.GetDrawManager()->GetText().size(), 0u);
    EXPECT_EQ(Player.GetDrawManager()->GetName().size(), 0u);

    // RunFromLabel jumps the same way and then runs a frame.
    Player.SetSceneID(SCENE_BACKLOG);
    Player.RunFromLabel("x");
    EXPECT_EQ(SceneLog, Frame("0", SCENE_NORMAL));
    EXPECT_EQ(ProbeCommand::Journal(), Strings{"run 2"});
}

TEST_F(PlayerTest, InputAcceptanceLocksAndGivesBackTheButtons) {
    TestNovelPlayer Player;
    nsTaskManager::TaskManager& Tasks = Player.Tasks();
    // A new player starts with input off, and buttons are added here while it is on.
    Player.EnableInput();
    Tasks.AddButton("on");
    Tasks.AddButton("off");
    Tasks.SetButtonEnable("on", true);
    Tasks.SetButtonEnable("off", false);

    // DisableInput turns off every button and remembers which were on. EnableInput turns back on
    // only those, so "off" stays off.
    Player.DisableInput();
    EXPECT_FALSE(Player.IsInputEnabled());
    EXPECT_FALSE(Tasks.m_Buttons.at("on").IsEnable);
    Player.EnableInput();
    EXPECT_TRUE(Player.IsInputEnabled());
    EXPECT_TRUE(Tasks.m_Buttons.at("on").IsEnable);
    EXPECT_FALSE(Tasks.m_Buttons.at("off").IsEnable);
}

// A sound counts as used while a button names it, the sound manager plays it, or the draw manager
// names it for a choice click. A picture counts as used while a sprite or the text window names
// it.
TEST_F(PlayerTest, FileIsInUseWhileAnyHolderStillRefersToIt) {
    TestNovelPlayer Player;
    Player.EnableInput();
    Player.GetTaskManager()->AddButton("b");
    Player.GetTaskManager()->SetButtonSE("b", "cursor.wav", "press.wav");
    Player.GetSoundManager()->LoadSE("play.wav");
    Player.GetSoundManager()->PlaySE("play.wav");
    Player.GetDrawManager()->SetSelectOnClickSE("choice.wav");
    Player.GetTaskManager()->AddSprite("s");
    Player.GetTaskManager()->SetSpriteGraphic("s", "sprite.png", 0, 0, 0, 8, 8, 1, 1, 0);
    Player.GetDrawManager()->SetTextWindow("window.png", 0, 0, 255, RECT{0, 0, 8, 8});

    // Only a button refers to the cursor sound; nothing plays it.
    for (const char* Name : {"cursor.wav", "press.wav", "play.wav", "choice.wav"})
        EXPECT_TRUE(Player.IsSEUsed(Name)) << Name;
    EXPECT_FALSE(Player.IsSEUsed("other.wav"));
    // Once play.wav has finished it counts as unused, although it stays loaded.
    Player.Sound().FinishSE("play.wav");
    EXPECT_FALSE(Player.IsSEUsed("play.wav"));

    EXPECT_TRUE(Player.IsGraphicUsed("sprite.png"));
    EXPECT_TRUE(Player.IsGraphicUsed("window.png"));
    EXPECT_FALSE(Player.IsGraphicUsed("other.png"));
}

// Back-ends and streams that say, when they are destroyed, what they still
// held, and the scenes that they are gone.
struct Witness {
    // Destruction messages in the order the destructors ran.
    std::vector<std::string> Log;
};

class WitnessedText : public RecordingTextStream {
public:
    explicit WitnessedText(Witness* W) : m_W(W) {}
    ~WitnessedText() override { m_W->Log.push_back("log stream"); }
    Witness* m_W;
};

class WitnessedInput : public ScriptedInputManager {
public:
    explicit WitnessedInput(Witness* W) : m_W(W) {}
    ~WitnessedInput() override { m_W->Log.push_back("input"); }
    Witness* m_W;
};

class WitnessedSound : public ModelSoundManager {
public:
    explicit WitnessedSound(Witness* W) : m_W(W) {}
    ~WitnessedSound() override {
        // The sound manager is silent when no music, sound effect or voice is loaded as it is
        // destroyed, which shows the player unloaded them before deleting it.
        const bool Silent = BGM.empty() && SE.Loaded.empty() && Voice.Loaded.empty();
        m_W->Log.push_back(Silent ? "sound, all unloaded" : "sound, still loaded");
    }
    Witness* m_W;
};

class WitnessedDraw : public RecordingDrawManager {
public:
    explicit WitnessedDraw(Witness* W) : m_W(W) {}
    ~WitnessedDraw() override { m_W->Log.push_back(Loaded().empty() ? "draw, all unloaded" : "draw, still loaded"); }
    Witness* m_W;
};

class WitnessedStream : public BaseIOStream {
public:
    explicit WitnessedStream(Witness* W) : m_W(W) {}
    ~WitnessedStream() override {
        // Records how many probe commands still exist, to show whether the spare stream goes
        // before or after the command list.
        m_W->Log.push_back("spare stream, " + std::to_string(ProbeCommand::Live()) + " commands alive");
    }
    Witness* m_W;
};

// The player owns the four managers passed to its constructor. The window calls are stubbed so no
// window is needed.
class WitnessedPlayer : public NovelPlayer {
public:
    explicit WitnessedPlayer(Witness* W)
        : NovelPlayer(new WitnessedText(W), new WitnessedInput(W), new WitnessedSound(W), new WitnessedDraw(W)) {}
    HWND GetWindowHandle() override { return nullptr; }
    void CloseMainWindow() override {}
};

// The managers go in the order text stream, input, sound, draw, each after its sounds or pictures
// were unloaded. The spare stream goes next, while both commands of Scenario(2) still exist, and
// the commands go last.
TEST_F(PlayerTest, DestructionStopsAndUnloadsBeforeEachManagerGoes) {
    Witness W;
    auto* Player = new WitnessedPlayer(&W);
    ScriptFile File = Scenario(2);
    File.Write("scenario.dat");
    BaseIOStream Stream;
    ASSERT_TRUE(Player->LoadScript("scenario.dat", &Stream));
    int ScenesGone = 0;
    Player->SetNormalScene(new RecordingScene("normal", nullptr, &ScenesGone));
    Player->SetMenuScene(new RecordingScene("menu", nullptr, &ScenesGone));
    Player->SetIOStream(new WitnessedStream(&W));
    Player->GetSoundManager()->PlayBGM("music.ogg");
    Player->GetSoundManager()->LoadSE("effect.wav");
    Player->GetSoundManager()->PlaySE("effect.wav");
    Player->GetSoundManager()->LoadVoice("voice.wav");
    Player->GetDrawManager()->LoadGraphic("picture.png");

    delete Player;
    EXPECT_EQ(W.Log, (Strings{"log stream", "input", "sound, all unloaded", "draw, all unloaded",
                              "spare stream, 2 commands alive"}));
    EXPECT_EQ(ScenesGone, 2);
    EXPECT_EQ(ProbeCommand::Live(), 0);
}

class PlayerDeathTest : public PlayerTest {};

// Each case is a name, the calls that should end the program, and the text expected on standard
// error.
TEST_F(PlayerDeathTest, FatalPathsNameWhatWentWrong) {
    struct Case {
        const char* What;
        std::function<void(TestNovelPlayer&)> Do;
        const char* Expected;  // on standard error
    };
    const Case Cases[] = {
        {"no script", [](TestNovelPlayer& P) { P.Update(); }, U8("実行するスクリプトファイルが指定されていません！")},
        {"no start label",
         [](TestNovelPlayer& P) {
             ScriptFile File = Scenario(1);
             File.Labels = {{"other", 0}};
             Load(P, File);
             P.Update();
         },
         U8("scenario.datには開始ラベルが存在しません！")},
        {"missing label",
         [](TestNovelPlayer& P) {
             Load(P, Scenario(1));
             P.JumpToLabel("nowhere");
         },
         U8("nowhereは存在しないラベルです！")},
        {"input enabled twice",
         [](TestNovelPlayer& P) {
             // The second EnableInput is the one that ends the program.
             P.EnableInput();
             P.EnableInput();
         },
         U8("既に入力受付は有効化されています！")},
        {"input disabled twice", [](TestNovelPlayer& P) { P.DisableInput(); },
         U8("既に入力受付は無効化されています！")},
        {"empty scene stack",
         [](TestNovelPlayer& P) {
             Load(P, Scenario(1));
             // Popping the only id leaves the stack empty, so the frame's GetSceneID ends the
             // program.
             P.PopSceneID();
             P.Update();
         },
         "NovelPlayer::GetSceneID"},
        {"pop of an empty stack",
         [](TestNovelPlayer& P) {
             // A new player holds one id, so it is the second pop that finds the stack empty.
             P.PopSceneID();
             P.PopSceneID();
         },
         "NovelPlayer::PopSceneID"},
        {"unknown scene id",
         [](TestNovelPlayer& P) {
             Load(P, Scenario(1));
             // Pushing the id is accepted; the program ends when Update dispatches on it.
             P.PushSceneID(8);
             P.Update();
         },
         "NovelPlayer::Update"},
        {"null scene", [](TestNovelPlayer& P) { P.SetMenuScene(nullptr); }, "NovelPlayer::SetMenuScene"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // EXPECT_EXIT runs the block in a child process and builds the player there. It passes
        // when the child exits with EXIT_FAILURE and its standard error matches the expected text
        // as a regular expression.
        EXPECT_EXIT(
            {
                TestNovelPlayer Player;
                C.Do(Player);
            },
            testing::ExitedWithCode(EXIT_FAILURE), C.Expected);
    }
}

// A player built with no log stream; the other three managers are owned as usual.
class PlayerWithoutLog : public NovelPlayer {
public:
    PlayerWithoutLog()
        : NovelPlayer(nullptr, new ScriptedInputManager(), new ModelSoundManager(), new RecordingDrawManager()) {}
    HWND GetWindowHandle() override { return nullptr; }
    void CloseMainWindow() override {}
};

// Asking for the missing log stream ends the program, but destroying the player without one does
// not.
TEST_F(PlayerDeathTest, MissingLogStreamEndsTheProgramWhenAskedFor) {
    EXPECT_EXIT(
        {
            PlayerWithoutLog Player;
            Player.GetTextStream();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "NovelPlayer::GetTextStream");
    // Destroying an engine without one is fine.
    { PlayerWithoutLog Player; }
}

}  // namespace
}  // namespace tovrel_test
