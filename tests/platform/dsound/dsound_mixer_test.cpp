// The DirectSound stand-in's mixer, driven by the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsound/DSoundTestHooks.h"
#include "dsound/dsound.h"

namespace {

// For example, 2 channels at 16 bits give an alignment of 2 × 16 / 8 = 4 bytes, and an average
// rate of 44100 × 4 = 176400 bytes a second.
WAVEFORMATEX Pcm(WORD Channels, DWORD Rate, WORD Bits) {
    WORD align = WORD(Channels * Bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, Channels, Rate, Rate * align, align, Bits, 0};
}

class MixerTest : public testing::Test {
protected:
    // The manual clock is set before the device is created, so mixing advances only through
    // `Advance`. The capture collects what is mixed.
    void SetUp() override {
        dsound_test::SetManualClock(true);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &m_Device, nullptr), DS_OK);
        dsound_test::StartCapture();
    }
    void TearDown() override {
        // A test may release the device itself and null this pointer.
        if (m_Device) m_Device->Release();
        dsound_test::SetManualClock(false);
    }

    IDirectSoundBuffer* Make(WAVEFORMATEX Format, DWORD Bytes, DWORD Flags = DSBCAPS_CTRLVOLUME) {
        // The format is passed by pointer, to this function's own copy.
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), Flags, Bytes, 0, &Format, DS3DALG_DEFAULT};
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(m_Device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        return b;
    }
    static void Write(IDirectSoundBuffer* B, DWORD Offset, const void* Data, DWORD Bytes) {
        void *p1, *p2;
        DWORD n1, n2;
        // A lock that runs past the end wraps into a second part. The copy for that part starts
        // `n1` bytes into `Data`.
        ASSERT_EQ(B->Lock(Offset, Bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        std::memcpy(p1, Data, n1);
        if (p2) std::memcpy(p2, static_cast<const uint8_t*>(Data) + n1, n2);
        ASSERT_EQ(B->Unlock(p1, n1, p2, n2), DS_OK);
    }

    IDirectSound8* m_Device = nullptr;
};

std::vector<int16_t> Ramp(size_t Samples) {
    std::vector<int16_t> v(Samples);
    // `i` × 977 modulo 65536, shifted down by 32768, gives a different value at each sample: i = 0
    // gives -32768 and i = 1 gives -31791. A dropped or swapped sample therefore shows.
    for (size_t i = 0; i < Samples; ++i) v[i] = int16_t(int(i * 977 % 65536) - 32768);
    return v;
}

TEST_F(MixerTest, StereoAtFullVolumeComesOutBitExactAndAOnceBufferStopsAtItsEnd) {
    auto pcm = Ramp(2 * 1000);
    // 4000 bytes is 1000 stereo 16-bit frames. `Advance` counts output frames, so after 600 the
    // buffer still plays, and after 1200 it has stopped at 1000.
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), 4000);
    Write(b, 0, pcm.data(), 4000);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    dsound_test::Advance(600);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);
    dsound_test::Advance(600);
    b->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    auto out = dsound_test::TakeCapture();
    // 1200 frames × 2 channels: the 2000 samples of the buffer, then 400 of silence.
    ASSERT_EQ(out.size(), 2400u);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 2000), pcm);
    EXPECT_EQ(std::vector<int16_t>(out.begin() + 2000, out.end()), std::vector<int16_t>(400, 0));
    b->Release();
}

TEST_F(MixerTest, LoopingRepeatsMonoGoesToBothChannelsAnd8BitIsCentred) {
    const uint8_t bytes[4] = {0x80, 0xC0, 0x40, 0xFF};
    IDirectSoundBuffer* b = Make(Pcm(1, 44100, 8), 4);
    Write(b, 0, bytes, 4);
    b->Play(0, 0, DSBPLAY_LOOPING);
    dsound_test::Advance(8);
    auto out = dsound_test::TakeCapture();
    // 8-bit samples are unsigned, centred on `0x80` and shifted up 8 bits: `0xC0` becomes `0x4000`
    // and `0xFF` becomes `0x7F00`.
    const int16_t want[4] = {0, 0x4000, -0x4000, 0x7F00};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[2 * i], want[i % 4]) << i;
        EXPECT_EQ(out[2 * i + 1], want[i % 4]) << i;
    }
    b->Release();
}

TEST_F(MixerTest, VolumeIsAGainOfTenToTheHundredthsOfADecibelOver2000) {
    std::vector<int16_t> pcm(2 * 100, 20000);
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), 400);
    Write(b, 0, pcm.data(), 400);
    struct Case {
        LONG Volume;
        int Expected;
    } cases[] = {{0, 20000}, {-600, int(std::lround(20000 * std::pow(10.0, -0.3)))}, {-2000, 2000}, {-10000, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(b->SetVolume(c.Volume), DS_OK);
        // Rewinding is needed because each case plays the same one-shot buffer from its start.
        b->SetCurrentPosition(0);
        b->Play(0, 0, 0);
        dsound_test::Advance(10);
        b->Stop();
        auto out = dsound_test::TakeCapture();
        EXPECT_NEAR(out[0], c.Expected, 1) << c.Volume;
    }
    // The volume must lie within -10000..0. A refused value leaves the last accepted one, -10000.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    LONG v = 1;
    b->GetVolume(&v);
    EXPECT_EQ(v, -10000);
    b->Release();
}

TEST_F(MixerTest, LockAtTheEndWrapsIntoTwoPartsAndOnlyUnlockedBytesCount) {
    IDirectSoundBuffer* b = Make(Pcm(1, 44100, 16), 16);
    void *p1, *p2;
    DWORD n1, n2;
    // In a 16-byte buffer, 8 bytes from offset 12 split into 4 at the end and 4 at the start.
    ASSERT_EQ(b->Lock(12, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    ASSERT_NE(p2, nullptr);
    // A second lock before the unlock is refused.
    void *q1, *q2;
    DWORD m1, m2;
    EXPECT_NE(b->Lock(0, 4, &q1, &m1, &q2, &m2, 0), DS_OK);
    const int16_t tail[2] = {111, 222}, head[2] = {333, 444};
    std::memcpy(p1, tail, 4);
    std::memcpy(p2, head, 4);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_NE(b->Unlock(p1, n1, p2, n2), DS_OK);  // nothing is locked any more

    b->Play(0, 0, DSBPLAY_LOOPING);
    dsound_test::Advance(8);
    auto out = dsound_test::TakeCapture();
    // Looping mono 16-bit over 8 frames covers the 16 bytes once: the head at frames 0 and 1, the
    // tail at frames 6 and 7.
    const int16_t want[8] = {333, 444, 0, 0, 0, 0, 111, 222};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], want[i]) << i;
    b->Release();
}

TEST_F(MixerTest, ALockWritesInPlaceUnlessTheSoundPlaysAndKeepsNoLargeCopy) {
    const DWORD bytes = 1 << 20;
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), bytes);
    const uint64_t held = dsound_test::BytesHeld();
    // A stopped lock hands out the buffer's own bytes, so the bytes held stay at the buffer's
    // size.
    EXPECT_EQ(held, bytes);
    void *p1, *p2;
    DWORD n1, n2;
    // Stopped: the buffer's own bytes, no copy.
    ASSERT_EQ(b->Lock(0, bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(dsound_test::BytesHeld(), held);
    auto pcm = Ramp(bytes / 2);
    std::memcpy(p1, pcm.data(), n1);
    // A play that starts meanwhile is silent until the unlock.
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    dsound_test::Advance(4);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_EQ(dsound_test::BytesHeld(), held);
    dsound_test::Advance(4);
    auto out = dsound_test::TakeCapture();
    ASSERT_EQ(out.size(), 16u);
    // The first 4 frames, mixed while locked, are silent. After the unlock, frames 4..7 play
    // samples 8..15 of the stereo ramp.
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 8), std::vector<int16_t>(8, 0));
    EXPECT_EQ(std::vector<int16_t>(out.begin() + 8, out.end()),
              std::vector<int16_t>(pcm.begin() + 8, pcm.begin() + 16));

    // Playing: the region is a copy the mixer does not read; it goes with
    // the unlock when it is large, and the sound plays on meanwhile.
    const DWORD region = 512 * 1024;
    ASSERT_EQ(b->Lock(region, region, &p1, &n1, &p2, &n2, 0), DS_OK);
    // A lock during play adds a copy of the region's size. The zeros written there do not reach
    // the mix: frames 8..11 still give samples 16..23.
    EXPECT_EQ(dsound_test::BytesHeld(), held + region);
    std::memset(p1, 0, n1);
    dsound_test::Advance(4);
    out = dsound_test::TakeCapture();
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.end()), std::vector<int16_t>(pcm.begin() + 16, pcm.begin() + 24));
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_EQ(dsound_test::BytesHeld(), held);
    b->Release();
    // Releasing the last buffer frees all its bytes.
    EXPECT_EQ(dsound_test::BytesHeld(), 0u);
}

TEST_F(MixerTest, NotificationsFireWhenTheCursorCrossesTheirOffsets) {
    // 16-bit stereo: 4 bytes a frame; 10 frames.
    IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), 40, DSBCAPS_CTRLPOSITIONNOTIFY);
    IDirectSoundNotify* n = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n)), DS_OK);
    int token = 0;
    // `Advance` returns how many notifications fired during the call.
    DSBPOSITIONNOTIFY at[2] = {{8, &token}, {39, &token}};
    ASSERT_EQ(n->SetNotificationPositions(2, at), DS_OK);
    n->Release();
    b->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(dsound_test::Advance(1), 0u);   // cursor at 4
    EXPECT_EQ(dsound_test::Advance(1), 1u);   // at 8: reaches the first offset
    EXPECT_EQ(dsound_test::Advance(7), 0u);   // at 36
    EXPECT_EQ(dsound_test::Advance(1), 1u);   // wraps past the last byte
    EXPECT_EQ(dsound_test::Advance(2), 1u);   // at 8 again
    // Twenty frames cross each offset twice, yet each signals only once within one call, so the
    // count is 2.
    EXPECT_EQ(dsound_test::Advance(20), 2u);  // two laps: each offset signals once a step
    b->Stop();
    EXPECT_EQ(dsound_test::Advance(20), 0u);
    b->Release();

    IDirectSoundBuffer* plain = Make(Pcm(2, 44100, 16), 40);
    // A notify interface exists only with `DSBCAPS_CTRLPOSITIONNOTIFY`.
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n)), DSERR_NOINTERFACE);
    plain->Release();
}

TEST_F(MixerTest, DuplicatesShareTheSoundButPlayOnTheirOwn) {
    std::vector<int16_t> pcm(2 * 4, 1000);
    IDirectSoundBuffer* a = Make(Pcm(2, 44100, 16), 16);
    Write(a, 0, pcm.data(), 16);
    a->SetVolume(-2000);
    IDirectSoundBuffer* d = nullptr;
    // The duplicate shares the data and copies the volume, then takes its own.
    ASSERT_EQ(m_Device->DuplicateSoundBuffer(a, &d), DS_OK);
    LONG v = 0;
    d->GetVolume(&v);
    EXPECT_EQ(v, -2000);
    d->SetVolume(0);
    a->Play(0, 0, 0);
    d->Play(0, 0, 0);
    dsound_test::Advance(2);
    a->Stop();
    dsound_test::Advance(1);
    auto out = dsound_test::TakeCapture();
    // Frame 0 mixes a at gain 0.1 (100) and d at full volume (1000). Frame 2, after a has stopped,
    // carries d alone.
    EXPECT_EQ(out[0], 1100);
    EXPECT_EQ(out[4], 1000);
    // The device goes first; the buffers keep what they need alive.
    m_Device->Release();
    m_Device = nullptr;
    DWORD status = 0;
    EXPECT_EQ(d->GetStatus(&status), DS_OK);
    a->Release();
    d->Release();
}

TEST_F(MixerTest, BuffersOfUnsupportedShapesAreRefused) {
    struct Case {
        const char* What;
        WAVEFORMATEX Format;
        DWORD Bytes;
        HRESULT Expected;
    } cases[] = {
        {"16-bit stereo", Pcm(2, 44100, 16), 4, DS_OK},
        {"8-bit mono at 8000 Hz", Pcm(1, 8000, 8), 4, DS_OK},
        {"too small", Pcm(2, 44100, 16), 3, DSERR_INVALIDPARAM},
        {"too large", Pcm(2, 44100, 16), 0x10000000, DSERR_INVALIDPARAM},
        {"not PCM", {0xFFFE, 2, 44100, 176400, 4, 16, 0}, 64, DSERR_BADFORMAT},
        {"six channels", Pcm(6, 44100, 16), 64, DSERR_BADFORMAT},
        {"24-bit", Pcm(2, 44100, 24), 64, DSERR_BADFORMAT},
        {"block alignment that does not fit", {1, 2, 44100, 44100, 1, 16, 0}, 64, DSERR_BADFORMAT},
        {"average rate that does not fit", {1, 2, 44100, 1000, 4, 16, 0}, 64, DSERR_BADFORMAT},
        {"rate 0", Pcm(2, 0, 16), 64, DSERR_BADFORMAT},
    };
    for (Case& c : cases) {
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, c.Bytes, 0, &c.Format, DS3DALG_DEFAULT};
        // On a refusal the output must be cleared, which the preset non-null value proves.
        IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(m_Device->CreateSoundBuffer(&desc, &b, nullptr), c.Expected) << c.What;
        if (c.Expected == DS_OK) b->Release();
        else EXPECT_EQ(b, nullptr) << c.What;
    }
    // The primary buffer takes the output format alone.
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, DS3DALG_DEFAULT};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(m_Device->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    WAVEFORMATEX cd = Pcm(2, 44100, 16), other = Pcm(2, 22050, 16);
    // The primary buffer takes the output format and refuses another rate.
    EXPECT_EQ(primary->SetFormat(&cd), DS_OK);
    EXPECT_EQ(primary->SetFormat(&other), DSERR_BADFORMAT);
    primary->Release();
}

TEST_F(MixerTest, OtherRatesAreResampledToTheOutputRate) {
    // 22050 Hz: every source frame lasts two output frames, halfway between.
    const int16_t pcm[4] = {0, 1000, 2000, 3000};
    IDirectSoundBuffer* b = Make(Pcm(1, 22050, 16), 8);
    Write(b, 0, pcm, 8);
    b->Play(0, 0, 0);
    dsound_test::Advance(8);
    auto out = dsound_test::TakeCapture();
    // Output frame 2k is source frame k, and frame 2k+1 lies halfway to k+1.
    const int16_t want[8] = {0, 500, 1000, 1500, 2000, 2500, 3000, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[2 * i], want[i]) << i;
    b->Release();
}

}  // namespace

namespace {

TEST(DirectSoundDevice, OpensAnSdlDeviceOrFailsWhenToldAndOutlivesNoBuffer) {
    // With overwrite 0, a driver already chosen in the environment stands.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Only the next creation fails; it reports `DSERR_NODRIVER` and clears the output.
    dsound_test::FailNextCreate();
    IDirectSound8* ds = reinterpret_cast<IDirectSound8*>(1);
    EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0, 4000, 0, &f, DS3DALG_DEFAULT};
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // The callback may run meanwhile; the buffer is taken off it first.
    EXPECT_EQ(ds->Release(), 1u);
    EXPECT_EQ(b->Release(), 0u);
}

}  // namespace
