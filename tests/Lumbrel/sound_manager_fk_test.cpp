// The desktop sound back-end over a recording sound factory: what it asks of
// the kit's sounds for each primitive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSoundFactory.h"
#include "SoundInputApp.h"
#include "SoundManagerfK.h"
#include "kit/KitMixVolume.h"

using tovrel_test::RecordingSoundFactory;
using tovrel_test::SoundInputApp;
using Lines = std::vector<std::string>;

namespace {

// Members are built in declaration order, so the factory exists before the application that takes
// its address, and both exist before SoundManagerfK. Sound is destroyed first, so it releases its
// sounds while the factory still records.
class SoundManagerfKTest : public testing::Test {
protected:
    RecordingSoundFactory Factory;
    SoundInputApp App{&Factory};
    SoundManagerfK Sound;
};

// Two plays of one name log a single Open. The logged 0 is an attenuation, which the volume test
// pairs with volume 10000.
TEST_F(SoundManagerfKTest, EffectsAreOpenedOncePlayedOnceAndTakeTheVolumeBeforeEachPlay) {
    ASSERT_TRUE(Sound.PlaySE("se\\a.wav"));
    ASSERT_TRUE(Sound.PlaySE("se\\a.wav"));
    // Loading sets no volume; no effect is ever given a loop flag.
    EXPECT_EQ(Factory.Log, (Lines{"Open(se\\a.wav,Effect)", "se\\a.wav:SetVolume(0)", "se\\a.wav:Play",
                                  "se\\a.wav:SetVolume(0)", "se\\a.wav:Play"}));
    EXPECT_TRUE(Sound.IsPlayingSE("se\\a.wav"));
    EXPECT_TRUE(Sound.StopSE("se\\a.wav"));
    EXPECT_FALSE(Sound.IsPlayingSE("se\\a.wav"));
}

TEST_F(SoundManagerfKTest, VolumesReachEverySoundOfTheKindAsAttenuations) {
    struct Case {
        int Volume;
        int32_t Attenuation;
    };
    // The pairs fit 1000·log10(Volume/10000) truncated toward zero, with 0 pinned at -10000: for
    // 7500, log10(0.75) ≈ -0.1249, giving -124.
    const Case Cases[] = {{10000, 0}, {7500, -124}, {5000, -301}, {1000, -1000}, {1, -4000}, {0, -10000}};
    ASSERT_TRUE(Sound.LoadSE("a"));
    ASSERT_TRUE(Sound.LoadSE("b"));
    ASSERT_TRUE(Sound.LoadVoice("v"));
    ASSERT_TRUE(Sound.PlayBGM("m"));
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Volume);
        const std::string Want = "SetVolume(" + std::to_string(C.Attenuation) + ")";
        Factory.Log.clear();
        // Only the two effects receive the effect volume; the voice and the music are absent from
        // the log.
        Sound.SetSEVolumeAndApply(C.Volume);
        EXPECT_EQ(Factory.Log, (Lines{"a:" + Want, "b:" + Want}));
        Factory.Log.clear();
        Sound.SetVoiceVolumeAndApply(C.Volume);
        Sound.SetBGMVolumeAndApply(C.Volume);
        EXPECT_EQ(Factory.Log, (Lines{"v:" + Want, "m:" + Want}));
    }
}

// The expected volumes fit 128·10^(Attenuation/2000), rounded: -2000 gives 12.8, so 13. Positive
// values stop at 128, and INT32_MIN must still give 0.
TEST(KitMixVolume, AttenuationsBecomeMixerVolumes) {
    struct Case {
        int32_t Attenuation;
        int Volume;
    };
    // The amplitude: -6.02 dB is half of full scale.
    const Case Cases[] = {{0, 128},    {-602, 64}, {-2000, 13}, {-4000, 1},
                          {-10000, 0}, {500, 128}, {-20000, 0}, {INT32_MIN, 0}};
    for (const Case& C : Cases) EXPECT_EQ(KitMixVolume(C.Attenuation), C.Volume) << C.Attenuation;
}

TEST_F(SoundManagerfKTest, MusicLoopsUnlessPlayedOnceAndTheOldMusicIsReleasedBeforeTheNewOpens) {
    ASSERT_TRUE(Sound.PlayBGMOnce("m1"));
    EXPECT_EQ(Factory.Log, (Lines{"Open(m1,Music)", "m1:SetVolume(0)", "m1:SetLoopMode(0)", "m1:Play"}));
    Factory.Log.clear();
    ASSERT_TRUE(Sound.PlayBGM("m2"));
    // The old music is stopped and released before the new one is opened, and the loop flag is set
    // after the volume and just before Play.
    EXPECT_EQ(Factory.Log,
              (Lines{"m1:Stop", "m1:Release", "Open(m2,Music)", "m2:SetVolume(0)", "m2:SetLoopMode(1)", "m2:Play"}));
    EXPECT_TRUE(Sound.IsPlayingBGM("m2"));
}

TEST_F(SoundManagerfKTest, UnloadedMusicIsGone) {
    ASSERT_TRUE(Sound.PlayBGM("m"));
    // Factory.Sounds maps each name to the recording sound most recently opened under it.
    Factory.Sounds["m"]->FailRelease = true;
    EXPECT_FALSE(Sound.UnloadBGM());
    EXPECT_TRUE(Sound._PlayBGM(false)) << "a music whose release failed stays";

    Factory.Sounds["m"]->FailRelease = false;
    ASSERT_TRUE(Sound.UnloadBGM());
    // The log is cleared here so the check at the end covers only the calls after the unload. With
    // no music, these calls fail or do nothing, and unloading again succeeds.
    Factory.Log.clear();
    EXPECT_FALSE(Sound._IsPlayingBGM());
    EXPECT_FALSE(Sound._PlayBGM(true));
    EXPECT_FALSE(Sound._StopBGM());
    EXPECT_TRUE(Sound._UnloadBGM());
    Sound._SetBGMVolume(5000);
    EXPECT_EQ(Factory.Log, Lines{}) << "nothing may reach the released music";
}

TEST_F(SoundManagerfKTest, AnEffectWhoseReleaseFailsStaysLoaded) {
    ASSERT_TRUE(Sound.LoadSE("a"));
    Factory.Sounds["a"]->FailRelease = true;
    // A failed release leaves the entry, so the next play reuses the sound rather than opening it
    // again.
    EXPECT_FALSE(Sound.UnloadSE("a"));
    EXPECT_TRUE(Sound.PlaySE("a"));
    EXPECT_EQ(Factory.From("a:Play"), (Lines{"a:Play"})) << "played without being opened again";
    Factory.Sounds["a"]->FailRelease = false;
    EXPECT_TRUE(Sound.UnloadSE("a"));
    EXPECT_TRUE(Factory.Sounds["a"]->Released);
    Factory.Log.clear();
    EXPECT_TRUE(Sound.PlaySE("a"));
    EXPECT_EQ(Factory.Log.front(), "Open(a,Effect)");
}

TEST_F(SoundManagerfKTest, OneFileAsEffectAndAsVoiceIsTwoSounds) {
    ASSERT_TRUE(Sound.PlaySE("x.wav"));
    // A later open under the same name replaces this map entry, so each sound is taken right after
    // its own play.
    auto Effect = Factory.Sounds["x.wav"];
    ASSERT_TRUE(Sound.PlayVoice("x.wav"));
    auto Voice = Factory.Sounds["x.wav"];
    ASSERT_NE(Effect, Voice);
    EXPECT_TRUE(Sound.StopVoice("x.wav"));
    EXPECT_TRUE(Effect->Playing);
    EXPECT_FALSE(Voice->Playing);
    EXPECT_TRUE(Sound.UnloadSE("x.wav"));
    EXPECT_TRUE(Effect->Released);
    EXPECT_FALSE(Voice->Released);
}

TEST_F(SoundManagerfKTest, NoSoundFromTheFactoryIsAFailedLoad) {
    Factory.NoSound = {"e", "m"};
    EXPECT_FALSE(Sound.LoadSE("e"));
    // A factory that returns no sound makes the load fail and leaves no entry behind.
    EXPECT_FALSE(Sound._PlaySE("e")) << "the entry was erased";
    EXPECT_FALSE(Sound.LoadVoice("e"));
    EXPECT_FALSE(Sound.PlayBGM("m"));
    EXPECT_FALSE(Sound._IsPlayingBGM());
}

// No SoundInputApp exists here, so nothing can be loaded.
TEST(SoundManagerfK, WithoutACurrentApplicationNothingLoads) {
    SoundManagerfK Sound;
    EXPECT_FALSE(Sound.LoadSE("a.wav"));
    EXPECT_FALSE(Sound.PlayBGM("m.wav"));
}

TEST(SoundManagerfK, DestructionReleasesEverySound) {
    RecordingSoundFactory Factory;
    SoundInputApp App{&Factory};
    {
        SoundManagerfK Sound;
        ASSERT_TRUE(Sound.LoadSE("a"));
        ASSERT_TRUE(Sound.LoadVoice("v"));
        ASSERT_TRUE(Sound.PlayBGM("m"));
    }
    for (const char* Name : {"a", "v", "m"}) EXPECT_TRUE(Factory.Sounds[Name]->Released) << Name;
}

}  // namespace
