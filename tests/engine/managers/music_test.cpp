// Background music: looping and once-played music, stopping, releasing, and
// the reset of the whole sound manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ModelSoundManager.h"

using tovrel_test::ModelSoundManager;
using Calls = std::vector<std::string>;

namespace {

class Music : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(Model.Violations, Calls{}); }
    ModelSoundManager Model;
};

}  // namespace

TEST_F(Music, LoopingMusicThatIsSetIsLeftAlone) {
    EXPECT_TRUE(Model.PlayBGM(""));
    EXPECT_TRUE(Model.PlayBGM(nullptr));
    EXPECT_EQ(Model.Log, Calls{});

    Model.SetBGMVolume(4000);
    EXPECT_TRUE(Model.PlayBGM("a"));
    EXPECT_EQ(Model.Actions(), (Calls{"_LoadBGM(a)", "_SetBGMVolume(4000)", "_PlayBGM(loop)"}));
    EXPECT_TRUE(Model.IsPlayingBGM("a"));
    EXPECT_FALSE(Model.IsPlayingBGM("b"));
    Model.ClearLog();
    EXPECT_TRUE(Model.PlayBGM("a"));
    EXPECT_EQ(Model.Log, Calls{});

    // Another music, or the same one switched to once, starts from a fresh load.
    EXPECT_TRUE(Model.PlayBGMOnce("a"));
    EXPECT_EQ(Model.Actions(), (Calls{"_StopBGM()", "_LoadBGM(a)", "_SetBGMVolume(4000)", "_PlayBGM(once)"}));
    Model.ClearLog();
    EXPECT_TRUE(Model.PlayBGM("b"));
    EXPECT_EQ(Model.Actions(), (Calls{"_StopBGM()", "_LoadBGM(b)", "_SetBGMVolume(4000)", "_PlayBGM(loop)"}));
    EXPECT_TRUE(Model.IsPlayingBGM("b"));
}

TEST_F(Music, OncePlayedMusicThatEndedPlaysAgainFromTheLoadedCopy) {
    ASSERT_TRUE(Model.PlayBGMOnce("jingle"));
    Model.ClearLog();
    EXPECT_TRUE(Model.PlayBGMOnce("jingle"));  // still sounding
    EXPECT_EQ(Model.Actions(), Calls{});

    Model.FinishBGM();
    EXPECT_FALSE(Model.IsPlayingBGM("jingle"));
    EXPECT_TRUE(Model.StopBGM());  // nothing sounds: the name stays
    Model.ClearLog();
    EXPECT_TRUE(Model.PlayBGMOnce("jingle"));
    EXPECT_EQ(Model.Actions(), (Calls{"_SetBGMVolume(10000)", "_PlayBGM(once)"}));
    EXPECT_TRUE(Model.IsPlayingBGM("jingle"));

    // Ended again, then asked for looping: no reload either.
    Model.FinishBGM();
    Model.ClearLog();
    EXPECT_TRUE(Model.PlayBGM("jingle"));
    EXPECT_EQ(Model.Actions(), (Calls{"_SetBGMVolume(10000)", "_PlayBGM(loop)"}));
    EXPECT_FALSE(Model.BGMOnce);
}

TEST_F(Music, FailuresLeaveNoNameThatWouldSkipTheNextLoad) {
    Model.FailLoad = {"missing"};
    EXPECT_FALSE(Model.PlayBGM("missing"));
    EXPECT_FALSE(Model.IsPlayingBGM("missing"));

    // The device dropped the ended music when the failed load replaced it.
    ASSERT_TRUE(Model.PlayBGMOnce("a"));
    Model.FinishBGM();
    EXPECT_FALSE(Model.PlayBGMOnce("missing"));
    Model.ClearLog();
    EXPECT_TRUE(Model.PlayBGMOnce("a"));
    EXPECT_EQ(Model.Actions(), (Calls{"_LoadBGM(a)", "_SetBGMVolume(10000)", "_PlayBGM(once)"}));

    // Music that cannot be stopped keeps sounding and keeps its name.
    Model.FailStop = {"a"};
    EXPECT_FALSE(Model.StopBGM());
    EXPECT_FALSE(Model.PlayBGM("b"));
    EXPECT_FALSE(Model.UnloadBGM());
    EXPECT_TRUE(Model.IsPlayingBGM("a"));
    Model.FailStop.clear();

    // A failed play leaves no name.
    Model.FailPlay = {"c"};
    EXPECT_FALSE(Model.PlayBGM("c"));
    EXPECT_FALSE(Model.IsPlayingBGM("c"));
    Model.FailPlay.clear();
    Model.ClearLog();
    EXPECT_TRUE(Model.PlayBGM("c"));
    EXPECT_EQ(Model.Actions().front(), "_LoadBGM(c)");
}

TEST_F(Music, UnloadStopsAndReleases) {
    ASSERT_TRUE(Model.PlayBGM("a"));
    Model.ClearLog();
    EXPECT_TRUE(Model.UnloadBGM());
    EXPECT_EQ(Model.Actions(), (Calls{"_StopBGM()", "_UnloadBGM()"}));
    EXPECT_TRUE(Model.BGM.empty());
    // The name went with it: the same music is loaded afresh.
    Model.ClearLog();
    EXPECT_TRUE(Model.PlayBGM("a"));
    EXPECT_EQ(Model.Actions().front(), "_LoadBGM(a)");
}

TEST_F(Music, InitStopsAndUnloadsInOrderAndRestoresTheScriptVolumes) {
    Model.SetDefaultSEVolume(3000);
    Model.SetSEVolume(100);
    Model.SetBGMVolume(200);
    Model.SetVoiceVolume(300);
    ASSERT_TRUE(Model.PlayBGM("m"));
    ASSERT_TRUE(Model.PlaySE("s1"));
    ASSERT_TRUE(Model.LoadSE("s2"));
    ASSERT_TRUE(Model.PlayVoice("v"));
    Model.ClearLog();

    Model.Init();
    EXPECT_EQ(Model.Actions(), (Calls{"_StopBGM()", "_StopSE(s1)", "_UnloadSE(s1)", "_UnloadSE(s2)", "_StopVoice(v)",
                                      "_UnloadVoice(v)"}));
    EXPECT_TRUE(Model.IsDefaultSEVolume() && Model.IsDefaultBGMVolume() && Model.IsDefaultVoiceVolume());
    EXPECT_EQ(Model.GetSEVolume(), 3000);
    EXPECT_EQ(Model.BGM, "m");  // the music stays loaded
    EXPECT_TRUE(Model.SE.Loaded.empty() && Model.Voice.Loaded.empty());
}
