// The sound device and sound effects, on the manual audio clock.
#include <gtest/gtest.h>

#include "PcmReader.h"
#include "TraceLog.h"
#include "sound/CSoundSE.h"
#include "sound/SoundStop.h"

namespace {

using d3d_test::PcmFormat;
using d3d_test::PcmReader;
using nsDX9T::nsSound::DX9TSound;
using nsDX9T::nsSound::nsISound::CSoundSE;
using Traces = std::vector<std::string>;

// Every test runs against the fixture's m_Sound device and moves sound time only through
// dsound_test::Advance, so voices start, mix and end at exact points.
class EffectTest : public d3d_test::ManualSoundTest {};

// Both channels of every frame hold Value, so a frame is 4 bytes: 100 frames give 400 bytes, in
// host byte order.
std::vector<uint8_t> Constant16(size_t Frames, int16_t Value) {
    std::vector<int16_t> s(Frames * 2, Value);
    std::vector<uint8_t> out(s.size() * 2);
    std::memcpy(out.data(), s.data(), out.size());
    return out;
}

// The fixture has already initialised m_Sound, so a second Init fails with a trace. A fresh device
// whose creation is made to fail returns false and is left with a null device.
TEST_F(EffectTest, TheDeviceInitialisesOnceAndReportsAFailedDevice) {
    d3d_test::TraceLog traces;
    EXPECT_FALSE(m_Sound->Init(nullptr));
    EXPECT_EQ(traces.Take(), Traces{"Failed : DX9TSound::Init Already Initialized\n"});
    DX9TSound other;
    dsound_test::FailNextCreate();
    EXPECT_FALSE(other.Init(nullptr));
    EXPECT_EQ(other.GetDevice(), nullptr);
    EXPECT_EQ(traces.Take(), Traces{"Failed : DX9TSound::Init DirectSoundCreate8\n"});
}

// Each Play while earlier voices still sound adds a buffer, so three plays 10 apart give three
// buffers.
TEST_F(EffectTest, OverlappingPlaysAddDuplicatesThatAFinishedBufferMakesUnneeded) {
    // 100 frames of one value: each voice adds it once.
    CSoundSE effect(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), Constant16(100, 1000)));
    ASSERT_EQ(effect.BufferCount(), 1u);
    ASSERT_TRUE(effect.Play(false));
    dsound_test::Advance(10);
    ASSERT_TRUE(effect.Play(false));
    dsound_test::Advance(10);
    // -2000 hundredths of a decibel is -20 dB, an amplitude of 0.1. The third voice, made after
    // this call, plays at that volume too, so 3 × 1000 × 0.1 gives the 300 checked below.
    effect.SetVolume(-2000);  // reaches the first buffer and the duplicate
    ASSERT_TRUE(effect.Play(false));
    EXPECT_EQ(effect.BufferCount(), 3u);
    // Discards what has been mixed so far, so the next capture holds only the one step with all
    // three voices.
    dsound_test::TakeCapture();
    dsound_test::Advance(1);
    auto three = dsound_test::TakeCapture();
    EXPECT_NEAR(three[0], 300, 1);  // three voices at a tenth
    EXPECT_EQ(effect.GetVolume(), -2000);

    // By now every voice has ended; a looping Play reuses one of the finished buffers instead of
    // adding a fourth.
    dsound_test::Advance(200);
    EXPECT_FALSE(effect.IsPlaying());
    ASSERT_TRUE(effect.Play(true));
    EXPECT_EQ(effect.BufferCount(), 3u);
    dsound_test::Advance(500);
    EXPECT_TRUE(effect.IsPlaying());  // looping until stopped
    ASSERT_TRUE(effect.Play(false));
    ASSERT_TRUE(effect.Stop());
    EXPECT_FALSE(effect.IsPlaying());
}

// 44100 bytes of 16-bit mono are 22050 frames, one second, and load into one buffer without
// traces. A sound of length 0 gets no buffer and keeps no reader; SetVolume and Play then each
// fail with their own trace.
TEST_F(EffectTest, ALoadTakesTheWholeSoundAndASoundOfLengthZeroGetsNoBuffer) {
    d3d_test::TraceLog traces;
    // One second of 22050 Hz 16-bit mono.
    std::vector<uint8_t> second = d3d_test::PatternBytes(44100);
    CSoundSE effect(m_Sound, new PcmReader(PcmFormat(1, 22050, 16), second));
    EXPECT_EQ(effect.BufferCount(), 1u);
    EXPECT_TRUE(traces.Take().empty());

    CSoundSE empty(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), {}));
    EXPECT_EQ(empty.BufferCount(), 0u);
    EXPECT_EQ(empty.GetReader(), nullptr);
    empty.SetVolume(-100);
    EXPECT_FALSE(empty.Play(false));
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_EQ(traces.Take(),
              (Traces{"Failed : CSoundSE::Load CreateSoundBuffer\n", "Failed : CSoundSE::SetVolume Buffer Not Found\n",
                      "Failed : CSoundSE::Play Buffer Not Found\n"}));

    // A reader that is not open stays the caller's; the old sound stays.
    auto* first = effect.GetReader();
    // The stack reader is refused because it is not open, so the effect keeps its first reader and
    // does not take this one. SetReader(nullptr) succeeds and drops the buffer.
    PcmReader closed(PcmFormat(2, 44100, 16), Constant16(10, 1));
    closed.m_Open = false;
    EXPECT_FALSE(effect.SetReader(&closed));
    EXPECT_EQ(effect.GetReader(), first);
    EXPECT_EQ(traces.Take(), Traces{"Failed : CSoundSE::SetReader() SoundReader Not IsOpen\n"});
    EXPECT_TRUE(effect.SetReader(nullptr));
    EXPECT_EQ(effect.BufferCount(), 0u);
}

// The device is deleted while two looping voices play; the effect must still answer IsPlaying and
// Release afterwards.
TEST_F(EffectTest, BuffersReleasedAfterTheDeviceStaySafe) {
    auto* effect = new CSoundSE(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), Constant16(100, 5)));
    effect->Play(true);
    effect->Play(true);
    delete m_Sound;  // the device object goes first, as at exit
    m_Sound = nullptr;
    EXPECT_TRUE(effect->IsPlaying());
    effect->Release();
}

// A reader that claims far more frames than it delivers, as a damaged or
// hostile file's header may.
class ClaimingReader : public PcmReader {
public:
    // GetLength reports the claimed frame count, while the base reader yields only the bytes it
    // holds, capped by Delivered.
    ClaimingReader(std::vector<uint8_t> Data, unsigned Claimed, size_t Delivered = size_t(-1))
        : PcmReader(PcmFormat(2, 44100, 16), std::move(Data), Delivered), m_Claimed(Claimed) {}
    unsigned GetLength() override { return m_Claimed; }

private:
    unsigned m_Claimed;
};

// BytesHeld grows by exactly the sound's size, so the load keeps no copy beside the buffer. A
// claim of 60,000,000 frames (240,000,000 bytes at 4 per frame) gets a buffer of only the 4000
// bytes delivered. A reader that claims frames but delivers none fails like a length of 0 and
// holds nothing more.
TEST_F(EffectTest, AnEffectHoldsItsSoundOnceAndWhatAClaimedLengthDoesNotHoldCostsNothing) {
    const uint64_t before = dsound_test::BytesHeld();
    // Honest: the buffer is the sound, without a second copy kept by the load.
    auto whole = d3d_test::PatternBytes(4 << 20, 3);
    CSoundSE honest(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), whole));
    ASSERT_EQ(honest.BufferCount(), 1u);
    EXPECT_EQ(dsound_test::BytesHeld() - before, whole.size());
    honest.SetReader(nullptr);
    EXPECT_EQ(dsound_test::BytesHeld(), before);

    // 60 M frames claimed, 1000 delivered: a buffer of the 1000, which play.
    auto held = d3d_test::PatternBytes(4000, 5);
    CSoundSE claiming(m_Sound, new ClaimingReader(held, 60000000));
    ASSERT_EQ(claiming.BufferCount(), 1u);
    EXPECT_EQ(dsound_test::BytesHeld() - before, held.size());
    ASSERT_TRUE(claiming.Play(false));
    dsound_test::Advance(1100);
    EXPECT_FALSE(claiming.IsPlaying());
    auto out = dsound_test::TakeCapture();
    std::vector<uint8_t> heard(4000);
    std::memcpy(heard.data(), out.data(), heard.size());
    EXPECT_EQ(heard, held);

    // Claimed but nothing delivered: no sound, as for a length of 0.
    d3d_test::TraceLog traces;
    CSoundSE empty(m_Sound, new ClaimingReader(std::vector<uint8_t>(4), 1000, 0));
    EXPECT_EQ(empty.BufferCount(), 0u);
    EXPECT_EQ(empty.LoadFailure(), "it holds no sound");
    EXPECT_EQ(traces.Take(), Traces{"Failed : CSoundSE::Load Read\n"});
    EXPECT_EQ(dsound_test::BytesHeld() - before, held.size());
}

TEST_F(EffectTest, ALoadThatAStopCutsShortKeepsNothing) {
    // The stop hook answers true throughout the load of 3 MiB, and is cleared before the checks so
    // later tests load normally.
    nsDX9T::nsSound::SetSoundStopTest([] { return true; });
    CSoundSE effect(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), d3d_test::PatternBytes(3 << 20)));
    nsDX9T::nsSound::SetSoundStopTest(nullptr);
    EXPECT_EQ(effect.BufferCount(), 0u);
    EXPECT_EQ(effect.LoadFailure(), "stopped");
}

using EffectDeathTest = EffectTest;

// Each death test runs in a child process that must exit with EXIT_FAILURE and name the method.
// -10001 lies one below DirectSound's lowest volume of -10000.
TEST_F(EffectDeathTest, AskingTheVolumeWithoutASoundOrSettingOneOutOfRangeStops) {
    EXPECT_EXIT(
        {
            CSoundSE effect(m_Sound, nullptr);
            effect.GetVolume();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "CSoundSE::GetVolume");
    EXPECT_EXIT(
        {
            CSoundSE effect(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), Constant16(10, 1)));
            effect.SetVolume(-10001);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "CSoundSE::SetVolume");
}

}  // namespace
