// Sound effects and voices: loading once per name, playing, stopping and
// unloading, and the volumes they are played at.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "managers/VolumeToAttenuation.h"
#include "support/ModelSoundManager.h"
#include "support/ReportRecorder.h"

using nsTovrelLib::nsSoundManager::ISoundManager;
using nsTovrelLib::nsSoundManager::VolumeToAttenuation;
using tovrel_test::ModelSoundManager;
using Calls = std::vector<std::string>;

namespace {

// Effects and voices follow one set of rules; each test runs for both.
struct Kind {
    const char* Name;  // as in the primitives' names
    // Member pointers into ISoundManager let one test body call the SE or the voice entry point
    // without naming it. Each signature here must match the interface exactly, or the initializers
    // below do not compile.
    bool (ISoundManager::*Play)(const char*);
    bool (ISoundManager::*Stop)(const char*);
    bool (ISoundManager::*Load)(const char*);
    bool (ISoundManager::*Unload)(const char*);
    bool (ISoundManager::*StopAll)();
    bool (ISoundManager::*UnloadAll)();
    bool (ISoundManager::*IsPlaying)(const char*);
    void (ISoundManager::*SetVolume)(int);
    void (ISoundManager::*SetVolumeAndApply)(int);
    void (ISoundManager::*SetDefaultVolume)(int);
    int (ISoundManager::*GetVolume)() const;
    // Points at the model's state for one kind: its Loaded and Playing name sets and the last
    // Volume and Attenuation sent. Device() reaches it through this pointer.
    ModelSoundManager::Channel ModelSoundManager::*Channel;
};

// Aggregate initialization binds by position, so these entries must stay in the field order of
// Kind.
const Kind kSE{"SE",
               &ISoundManager::PlaySE,
               &ISoundManager::StopSE,
               &ISoundManager::LoadSE,
               &ISoundManager::UnloadSE,
               &ISoundManager::StopAllSE,
               &ISoundManager::UnloadAllSE,
               &ISoundManager::IsPlayingSE,
               &ISoundManager::SetSEVolume,
               &ISoundManager::SetSEVolumeAndApply,
               &ISoundManager::SetDefaultSEVolume,
               &ISoundManager::GetSEVolume,
               &ModelSoundManager::SE};
const Kind kVoice{"Voice",
                  &ISoundManager::PlayVoice,
                  &ISoundManager::StopVoice,
                  &ISoundManager::LoadVoice,
                  &ISoundManager::UnloadVoice,
                  &ISoundManager::StopAllVoice,
                  &ISoundManager::UnloadAllVoice,
                  &ISoundManager::IsPlayingVoice,
                  &ISoundManager::SetVoiceVolume,
                  &ISoundManager::SetVoiceVolumeAndApply,
                  &ISoundManager::SetDefaultVoiceVolume,
                  &ISoundManager::GetVoiceVolume,
                  &ModelSoundManager::Voice};

// gtest calls PrintTo to print a parameter in failure messages, so a failing case is shown as SE
// or Voice rather than as raw bytes.
void PrintTo(const Kind& K, std::ostream* Out) { *Out << K.Name; }

class SoundEffects : public testing::TestWithParam<Kind> {
protected:
    // Runs after every test, so any protocol breach the model records in Violations fails the test
    // even when its own expectations passed.
    void TearDown() override { EXPECT_EQ(Model.Violations, Calls{}); }

    const Kind& K() const { return GetParam(); }
    // Tests call through the ISoundManager interface rather than the model type, so the member
    // pointers in Kind apply to it directly.
    ISoundManager& Sound() { return Model; }
    // Each wrapper applies the current Kind's member pointer to Sound() with .*, so the same line
    // runs PlaySE or PlayVoice.
    bool Play(const char* Name) { return (Sound().*K().Play)(Name); }
    bool Stop(const char* Name) { return (Sound().*K().Stop)(Name); }
    bool Load(const char* Name) { return (Sound().*K().Load)(Name); }
    bool Unload(const char* Name) { return (Sound().*K().Unload)(Name); }
    bool IsPlaying(const char* Name) { return (Sound().*K().IsPlaying)(Name); }
    // Returns a reference, so tests read the channel's Loaded and Playing sets and its last volume
    // directly.
    ModelSoundManager::Channel& Device() { return Model.*K().Channel; }
    // A primitive call as the model logs it: P("Play", "a") is "_PlaySE(a)".
    std::string P(const std::string& What, const std::string& Arg) const {
        return "_" + What + K().Name + "(" + Arg + ")";
    }
    std::string SetVolumeCall(int Volume) const {
        // For example, SetVolumeCall(2500) under Voice gives "_SetVoiceVolume(2500)", which must
        // match the model's log text exactly.
        return "_Set" + std::string(K().Name) + "Volume(" + std::to_string(Volume) + ")";
    }

    // A fresh model for each test, so logs and fail lists never carry over from one test to the
    // next.
    ModelSoundManager Model;
};

// Runs every TEST_P twice; the lambda names the instances SE and Voice, and the name it returns
// must be a valid test identifier.
INSTANTIATE_TEST_SUITE_P(Kinds, SoundEffects, testing::Values(kSE, kVoice),
                         [](const testing::TestParamInfo<Kind>& Info) { return std::string(Info.param.Name); });

}  // namespace

TEST(SoundManager, ConstructionAndDestructionCallNoPrimitive) {
    auto* Model = new ModelSoundManager;
    EXPECT_EQ(Model->Log, Calls{});
    EXPECT_EQ(Model->GetDefaultSEVolume(), 10000);
    EXPECT_EQ(Model->GetDefaultBGMVolume(), 10000);
    EXPECT_EQ(Model->GetDefaultVoiceVolume(), 10000);
    EXPECT_TRUE(Model->IsDefaultSEVolume() && Model->IsDefaultBGMVolume() && Model->IsDefaultVoiceVolume());
    // Leaves "a" loaded and playing, so the delete below has something it could stop or release.
    EXPECT_TRUE(Model->PlaySE("a"));
    // Through the base, as the engine deletes it: nothing is stopped or released.
    nsTovrelLib::nsSoundManager::BaseSoundManager* Base = Model;
    Model->ClearLog();
    delete Base;
}

TEST_P(SoundEffects, EachNameIsLoadedOnceAndPlayedAtTheVolumeOfTheMoment) {
    // An empty or null name succeeds at once, and no primitive is called for it.
    EXPECT_TRUE(Play(""));
    EXPECT_TRUE(Play(nullptr));
    EXPECT_EQ(Model.Log, Calls{});

    EXPECT_TRUE(Play("a"));
    // The first play of a name takes three primitives in this order: load, set the current volume,
    // play.
    EXPECT_EQ(Model.Actions(), (Calls{P("Load", "a"), SetVolumeCall(10000), P("Play", "a")}));
    Model.ClearLog();
    (Sound().*K().SetVolume)(2500);  // stored only
    // SetVolume on its own calls nothing. The stored value reaches the device only at the next
    // play.
    EXPECT_EQ(Model.Log, Calls{});
    EXPECT_TRUE(Play("a"));
    // Loading a name that is already listed succeeds and issues no _Load, so the log holds only
    // the volume and the play.
    EXPECT_TRUE(Load("a"));
    EXPECT_EQ(Model.Actions(), (Calls{SetVolumeCall(2500), P("Play", "a")}));
    EXPECT_TRUE(IsPlaying("a"));
    EXPECT_FALSE(IsPlaying("b"));
    EXPECT_FALSE(IsPlaying(""));
}

TEST_P(SoundEffects, AFailedLoadLeavesTheNameUnlistedSoItIsTriedAgain) {
    // Names in FailLoad make the model's _Load fail.
    Model.FailLoad = {"x"};
    EXPECT_FALSE(Load("x"));
    EXPECT_FALSE(Play("x"));
    // Both calls attempt _Load, because a failed name is never remembered. Play gives up after the
    // failure, with no volume set and no play.
    EXPECT_EQ(Model.Actions(), (Calls{P("Load", "x"), P("Load", "x")}));
    EXPECT_FALSE(IsPlaying("x"));
    // Never listed, so nothing to stop or release.
    Model.ClearLog();
    // Stop and Unload of a name that was never listed succeed without any primitive.
    EXPECT_TRUE(Stop("x"));
    EXPECT_TRUE(Unload("x"));
    EXPECT_EQ(Model.Log, Calls{});

    Model.FailLoad.clear();
    EXPECT_TRUE(Play("x"));
    EXPECT_TRUE(IsPlaying("x"));
}

TEST_P(SoundEffects, StopTouchesOnlyWhatSoundsAndUnloadStopsFirst) {
    // After these two lines "quiet" is loaded but silent, and "loud" is loaded and sounding.
    ASSERT_TRUE(Load("quiet"));
    ASSERT_TRUE(Play("loud"));
    Model.ClearLog();
    EXPECT_TRUE(Stop("quiet"));
    // Stopping a loaded but silent name calls no _Stop.
    EXPECT_EQ(Model.Actions(), Calls{});

    Model.FailStop = {"loud"};
    // Stop passes the primitive's failure back to the caller.
    EXPECT_FALSE(Stop("loud"));
    EXPECT_FALSE(Unload("loud"));  // could not be stopped, so it stays
    EXPECT_TRUE(Device().Loaded.count("loud"));
    Model.FailStop.clear();
    Model.ClearLog();
    EXPECT_TRUE(Unload("loud"));
    // Unload of a sounding name stops it first and then releases it.
    EXPECT_EQ(Model.Actions(), (Calls{P("Stop", "loud"), P("Unload", "loud")}));
    EXPECT_FALSE(Device().Loaded.count("loud"));
    // Gone from the list: playing it loads it again.
    Model.ClearLog();
    EXPECT_TRUE(Play("loud"));
    EXPECT_EQ(Model.Actions().front(), P("Load", "loud"));
}

TEST_P(SoundEffects, StopAllTriesEveryNameAndAnswersForAll) {
    for (const char* Name : {"a", "b", "c"}) ASSERT_TRUE(Play(Name));
    Model.FailStop = {"a"};
    Model.ClearLog();
    EXPECT_FALSE((Sound().*K().StopAll)());
    // StopAll does not stop at the first failure. Each name gets its _Stop, and the result is
    // false if any of them failed.
    EXPECT_EQ(Model.Actions(), (Calls{P("Stop", "a"), P("Stop", "b"), P("Stop", "c")}));
    // Only the name whose stop failed is still sounding.
    EXPECT_EQ(Device().Playing, std::set<std::string>{"a"});
    Model.FailStop.clear();
    EXPECT_TRUE((Sound().*K().StopAll)());
    EXPECT_TRUE(Device().Playing.empty());
}

TEST_P(SoundEffects, UnloadAllRetriesAFailedNameAfterEachLaterSuccess) {
    for (const char* Name : {"a", "bad", "c"}) ASSERT_TRUE(Load(Name));
    Model.FailUnload = {"bad"};
    EXPECT_FALSE((Sound().*K().UnloadAll)());
    // No ClearLog ran, so the loads are included. After "bad" fails the walk goes on to "c", and
    // that success brings one more try of "bad", which fails again.
    EXPECT_EQ(Model.Actions(), (Calls{P("Load", "a"), P("Load", "bad"), P("Load", "c"), P("Unload", "a"),
                                      P("Unload", "bad"), P("Unload", "c"), P("Unload", "bad")}));
    EXPECT_EQ(Device().Loaded, std::set<std::string>{"bad"});
    // Still listed: it is released by the next walk, and never loaded twice.
    Model.FailUnload.clear();
    EXPECT_TRUE(Load("bad"));
    EXPECT_TRUE((Sound().*K().UnloadAll)());
    EXPECT_TRUE(Device().Loaded.empty());
}

TEST_P(SoundEffects, EffectiveVolumeIsTheScriptVolumeInRangeElseTheDefault) {
    (Sound().*K().SetDefaultVolume)(5000);
    const struct {
        int Script, Effective;
        int32_t Attenuation;
    } Cases[] = {{-1, 5000, -301}, {20000, 5000, -301}, {10001, 5000, -301}, {INT_MIN, 5000, -301},
                 {0, 0, -10000},   {7500, 7500, -124},  {10000, 10000, 0}};
    // Script volumes below 0 or above 10000 give the default 5000. Values in range are used as
    // they are, and 0 is kept as 0 with attenuation -10000.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Script);
        (Sound().*K().SetVolume)(C.Script);
        // GetVolume reports the effective volume, not the raw value that was set.
        EXPECT_EQ((Sound().*K().GetVolume)(), C.Effective);
        // Each play sends the effective volume again, so Device() shows this case's value.
        ASSERT_TRUE(Play("a"));
        EXPECT_EQ(Device().Volume, C.Effective);
        EXPECT_EQ(Device().Attenuation, C.Attenuation);
    }
    // Applied at once to what is loaded, without a play.
    Model.ClearLog();
    (Sound().*K().SetVolumeAndApply)(-1);
    // -1 is out of range, so applying it sends the default 5000 at once to what is loaded.
    EXPECT_EQ(Model.Actions(), Calls{SetVolumeCall(5000)});
}

// Default setters accept the ends 0 and 10000 and values in between. Any other value ends the
// program with EXIT_FAILURE and a message.
TEST(SoundManager, DefaultVolumesOutsideTheRangeEndTheProgram) {
    ModelSoundManager Model;
    const struct {
        void (ISoundManager::*Set)(int);
        int (ISoundManager::*Get)() const;
        int Bad;
        const char* Message;
    } Cases[] = {
        {&ISoundManager::SetDefaultSEVolume, &ISoundManager::GetDefaultSEVolume, -1,
         U8("エラー！: SEの音量設定（デフォルト）が不正です！（-1）")},
        {&ISoundManager::SetDefaultBGMVolume, &ISoundManager::GetDefaultBGMVolume, 10001,
         U8("エラー！: BGMの音量設定（デフォルト）が不正です！（10001）")},
        {&ISoundManager::SetDefaultVoiceVolume, &ISoundManager::GetDefaultVoiceVolume, 20000,
         U8("エラー！: 音声の音量設定（デフォルト）が不正です！（20000）")},
    };
    ISoundManager& Sound = Model;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        for (int Good : {0, 10000, 1234}) {
            (Sound.*C.Set)(Good);
            EXPECT_EQ((Sound.*C.Get)(), Good);
        }
        // EXPECT_EXIT runs the call in a death-test child process, matching the message as a regex
        // against its stderr. The exit ends only the child, and this test's model is left
        // unchanged.
        EXPECT_EXIT((Sound.*C.Set)(C.Bad), testing::ExitedWithCode(EXIT_FAILURE), C.Message);
    }
    EXPECT_EQ(Model.Log, Calls{});  // sounds are not touched
}

TEST(SoundManager, VolumeToAttenuationInHundredthsOfADecibel) {
    const struct {
        int Volume;
        int32_t Attenuation;
    } Cases[] = {{10000, 0},  {7500, -124}, {5000, -301},      {1000, -1000}, {100, -2000}, {1, -4000},
                 {0, -10000}, {-5, -10000}, {INT_MIN, -10000}, {10001, 0},    {20000, 0},   {INT_MAX, 0}};
    // Volumes at or below 0 all give -10000, and volumes above 10000 all give 0. For 7500,
    // log10(0.75)*1000 is about -124.9, which truncates to -124.
    for (const auto& C : Cases) EXPECT_EQ(VolumeToAttenuation(C.Volume), C.Attenuation) << C.Volume;
    // Over the whole range: the truncated thousandfold logarithm, never falling.
    int32_t Last = -10000;
    for (int V = 1; V <= 10000; ++V) {
        const int32_t A = VolumeToAttenuation(V);
        // static_cast truncates toward zero. For example, volume 5000 gives log10(0.5)*1000, about
        // -301.03, which becomes -301.
        ASSERT_EQ(A, static_cast<int32_t>(std::log10(V / 10000.0) * 1000.0)) << V;
        ASSERT_GE(A, Last) << V;
        Last = A;
    }
}
