// The settings screen over a waiting message: its bars and buttons change
// the managers' settings in the frame they are used, and it reads every
// setting back from the managers each frame.
#include <string>
#include <vector>

#include "engine/scenes/SystemSceneTest.h"
#include "managers/ISoundManager.h"
#include "managers/ITextManager.h"
#include "scenes/DefaultConfigScene.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;
using nsScene::DefaultConfigScene;

class ConfigScene : public SystemSceneTest {
protected:
    ScenePlayer& Open() {
        ScenePlayer& Player = Start(R"(
@start:
message "hello"
end
)");
        Frames(3);
        Player.PushSceneID(SCENE_CONFIG);
        return Player;
    }

    std::vector<unsigned int> Rates() const {
        auto& Scene = *static_cast<DefaultConfigScene*>(m_Player->m_ConfigScene);
        std::vector<unsigned int> Result;
        for (int i = 0; i < DefaultConfigScene::kBars; ++i) Result.push_back(Scene.GetBar(i).GetRate());
        return Result;
    }
};

// The middle line of bar i's track, which runs from x 240 to 740.
int BarY(int i) { return 80 + 60 * i; }

// On first use the bars stand where the default settings put them. Over
// the game's message come the labels, then the captions, the one of the screen mode in force (window)
// and of force skip off greyed out.
TEST_F(ConfigScene, OpensOnTheManagersSettingsWithItsLabelsAndButtons) {
    Open();
    const std::vector<std::string> Drawn = Frame();
    EXPECT_EQ(Rates(), (std::vector<unsigned int>{5000, 1200, 10000, 10000, 10000}));
    EXPECT_EQ(TextsOf(Drawn), (std::vector<std::string>{
                                  "hello@35,470 0xFFFFFF",
                                  "オート速度@60,70 0xFFFFFF",
                                  "テキスト表示速度@60,130 0xFFFFFF",
                                  "BGM@60,190 0xFFFFFF",
                                  "SE@60,250 0xFFFFFF",
                                  "音声@60,310 0xFFFFFF",
                                  "画面設定@190,410 0xFFFFFF",
                                  "強制スキップ@435,410 0xFFFFFF",
                                  "ウインドウ@95,445 0x808080",
                                  "フルスクリーン@245,445 0xFFFFFF",
                                  "する@465,445 0xFFFFFF",
                                  "しない@625,445 0x808080",
                                  "戻る@660,500 0xFFFFFF",
                              }));
    // The game shows dimmed by half underneath; the auto-speed knob sits in
    // the middle of its track.
    EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), "_DrawRect({0, 0, 800, 600}, 0x000000, 128, 0)"), Drawn.end());
    EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), "_DrawRect({485, 65, 495, 95}, 0x000000, 255, 0)"), Drawn.end());
    EXPECT_EQ(Drawn.back(), "Present()");
}

// A press anywhere on a track takes the rate under the pointer at once and
// writes it to the manager; so does every frame of the drag. The music the
// script plays takes a new default volume at once, unless the script set a
// volume of its own, which stays.
TEST_F(ConfigScene, BarsWriteSpeedsAndVolumesToTheManagers) {
    ScenePlayer& Player = Open();
    Frame();
    nsSoundManager::ISoundManager& Sound = *Player.GetSoundManager();

    struct Case {
        int Bar;
        int X;
        int Setting;
        unsigned int Rate;
    };
    const auto SettingOf = [&](int Bar) {
        switch (Bar) {
            case 0: return Player.GetTextManager()->GetAutoSpeed();
            case 1: return Player.GetDrawManager()->GetDefaultTextSpeed();
            case 2: return Sound.GetDefaultBGMVolume();
            case 3: return Sound.GetDefaultSEVolume();
            default: return Sound.GetDefaultVoiceVolume();
        }
    };
    for (const Case& C : std::vector<Case>{{0, 406, 996, 3320},
                                           {0, 740, 3000, 10000},
                                           {1, 250, 10, 200},
                                           {1, 240, 0, 0},
                                           {2, 490, 5000, 5000},
                                           {3, 340, 2000, 2000},
                                           {4, 741, 10000, 10000}}) {
        SCOPED_TRACE(testing::Message() << "bar " << C.Bar << " at x " << C.X);
        Frame({.L = true, .X = C.X, .Y = BarY(C.Bar)});
        EXPECT_EQ(SettingOf(C.Bar), C.Setting);
        EXPECT_EQ(Rates()[C.Bar], C.Rate);
        Frame({.X = C.X, .Y = BarY(C.Bar)});
    }
    EXPECT_EQ(Player.Sound().BGMVolume, 5000);
    EXPECT_EQ(Player.Sound().SE.Volume, 2000);

    // A drag along the music bar: every frame writes.
    Frame({.L = true, .X = 640, .Y = BarY(2)});
    EXPECT_EQ(Sound.GetDefaultBGMVolume(), 8000);
    Frame({.L = true, .X = 440, .Y = BarY(2) + 4});
    EXPECT_EQ(Sound.GetDefaultBGMVolume(), 4000);
    EXPECT_EQ(Player.Sound().BGMVolume, 4000);
    Frame({.X = 440, .Y = BarY(2)});

    // So does the voice that is sounding.
    ASSERT_TRUE(Sound.PlayVoice("v.wav"));
    Frame({.L = true, .X = 390, .Y = BarY(4)});
    Frame({.X = 390, .Y = BarY(4)});
    EXPECT_EQ(Sound.GetDefaultVoiceVolume(), 3000);
    EXPECT_EQ(Player.Sound().Voice.Volume, 3000);
    EXPECT_EQ(Player.Sound().Voice.Playing.count("v.wav"), 1u);

    Sound.SetBGMVolumeAndApply(3000);
    Player.Sound().ClearLog();
    Frame({.L = true, .X = 590, .Y = BarY(2)});
    Frame({.X = 590, .Y = BarY(2)});
    EXPECT_EQ(Sound.GetDefaultBGMVolume(), 7000);
    EXPECT_EQ(Player.Sound().BGMVolume, 3000);
    EXPECT_TRUE(Player.Sound().Actions().empty());
}

// Each button of a pair switches its setting and greys out from the same
// frame on, while the other comes back; the greyed one does nothing. The
// back button and the right button leave, once even when both come in the
// same frame, and the frame that leaves draws nothing.
TEST_F(ConfigScene, ButtonsSwitchScreenModeAndForceSkipAndLeave) {
    ScenePlayer& Player = Open();
    Frame();
    nsTextManager::ITextManager& Text = *Player.GetTextManager();

    std::vector<std::string> Texts = TextsOf(Click(315, 455));
    EXPECT_TRUE(Player.GetDrawManager()->IsFullScreen());
    EXPECT_EQ(Texts[8], "ウインドウ@95,445 0xFFFFFF");
    EXPECT_EQ(Texts[9], "フルスクリーン@245,445 0x808080");
    Click(315, 455);
    EXPECT_TRUE(Player.GetDrawManager()->IsFullScreen());
    Click(145, 455);
    EXPECT_FALSE(Player.GetDrawManager()->IsFullScreen());

    Texts = TextsOf(Click(485, 455));
    EXPECT_TRUE(Text.GetForceSkip());
    EXPECT_EQ(Texts[10], "する@465,445 0x808080");
    EXPECT_EQ(Texts[11], "しない@625,445 0xFFFFFF");
    Click(485, 455);
    EXPECT_TRUE(Text.GetForceSkip());
    Click(655, 455);
    EXPECT_FALSE(Text.GetForceSkip());

    EXPECT_TRUE(Click(680, 510, true).empty());
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
    Player.PushSceneID(SCENE_CONFIG);
    Frame();
    EXPECT_TRUE(Frame({.R = true}).empty());
    EXPECT_EQ(Player.SceneStack(), (std::vector<int>{SCENE_NORMAL}));
    // Leaving keeps nothing of the screen's own: the script's message waits.
    EXPECT_EQ(Current(), 0);
}

// Settings that a script, a plug-in or an old env.dat put beyond a bar's
// reach put its knob at that end, and stay as they are until the bar is
// moved; one inside shows the rate it maps back to.
TEST_F(ConfigScene, SettingsBeyondABarShowAtItsEnd) {
    ScenePlayer& Player = Open();
    struct Case {
        int AutoSpeed;
        int TextSpeed;
        unsigned int AutoRate;
        unsigned int TextRate;
    };
    for (const Case& C : std::vector<Case>{{4000, 600, 10000, 10000},
                                           {-1, -5, 0, 0},
                                           {1000, 61, 3333, 1220},
                                           {2147483647, -2147483647 - 1, 10000, 0}}) {
        SCOPED_TRACE(testing::Message() << C.AutoSpeed << " " << C.TextSpeed);
        Player.GetTextManager()->SetAutoSpeed(C.AutoSpeed);
        Player.GetDrawManager()->SetDefaultTextSpeed(C.TextSpeed);
        Frame();
        EXPECT_EQ(Rates()[0], C.AutoRate);
        EXPECT_EQ(Rates()[1], C.TextRate);
        EXPECT_EQ(Player.GetTextManager()->GetAutoSpeed(), C.AutoSpeed);
        EXPECT_EQ(Player.GetDrawManager()->GetDefaultTextSpeed(), C.TextSpeed);
    }
}

}  // namespace
}  // namespace tovrel_test
