// Streamed music with its feeder thread, the audio clock run by the test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "PcmReader.h"
#include "TraceLog.h"
#include "sound/CSoundBGM.h"
#include "sound/SoundLock.h"
#include "win32/gui/WinGuiTestHooks.h"

namespace {

using d3d_test::PatternBytes;
using d3d_test::PcmFormat;
using d3d_test::PcmReader;
using nsDX9T::nsSound::nsISound::CSoundBGM;

// Adds nothing to ManualSoundTest; it gives these tests their own fixture name, which
// MusicDeathTest below aliases.
class MusicTest : public d3d_test::ManualSoundTest {};

// 16-bit stereo 44100 Hz: blocks of 33076 bytes, 8269 frames.
constexpr uint32_t Block = 33076;
// A 16-bit stereo frame is two channels of two bytes, so one frame is 4 bytes and a block of 33076
// bytes advances the clock 33076 / 4 = 8269 frames.
constexpr uint32_t BlockFrames = Block / 4;

// The capture holds interleaved 16-bit stereo samples, two per frame, so FromFrame skips FromFrame
// × 2 samples and the rest is copied out as bytes; for example, a capture of 10 samples with
// FromFrame 2 gives (10 − 4) × 2 = 12 bytes. FromFrame must not pass the capture's end, or the
// size subtraction wraps.
std::vector<uint8_t> Tail(const std::vector<int16_t>& Capture, size_t FromFrame) {
    std::vector<uint8_t> out((Capture.size() - FromFrame * 2) * 2);
    std::memcpy(out.data(), Capture.data() + FromFrame * 2, out.size());
    return out;
}

// The length keeps whole 4-byte frames: Block / 2 is 16538, which is not a multiple of 4, but
// 16538 − 2 = 16536 is (4134 frames). IsPlaying must hold after blocks 1 to 20 and drop only after
// block 21, the one holding the last frames and the padding.
TEST_F(MusicTest, PlayedOnceItIsHeardWholeThenPaddedAndStopsAtTheNextBoundary) {
    // 20.5 blocks: 21 blocks sound, the last half silent, then the music ends.
    auto data = PatternBytes(20 * Block + Block / 2 - 2);
    CSoundBGM music(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), data));
    EXPECT_EQ(music.GetBlockSize(), Block);
    ASSERT_TRUE(music.Play(false));
    for (int step = 1; step <= 21; ++step) {
        Step(music, BlockFrames);
        EXPECT_EQ(music.IsPlaying(), step < 21) << "after block " << step;
    }
    // One step past the end; the capture keeps counting frames after the music stops, so 22 steps
    // give 22 × 8269 frames × 2 samples.
    Step(music, BlockFrames);
    auto captured = dsound_test::TakeCapture();
    ASSERT_EQ(captured.size(), size_t(22) * BlockFrames * 2);
    // Reinterprets the captured samples as raw bytes, so they can be compared byte for byte with
    // the source data.
    std::vector<uint8_t> heard(captured.size() * 2);
    std::memcpy(heard.data(), captured.data(), heard.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), heard.begin()));
    // Everything after the music's bytes must be zero: the silent rest of block 21 and all of
    // block 22.
    EXPECT_TRUE(std::all_of(heard.begin() + data.size(), heard.end(), [](uint8_t b) { return b == 0; }));
}

// 3001 frames are 12004 bytes, and a block of 8269 frames holds about 2.76 laps, so most blocks
// contain a seam between the last frame and the first. Comparing against data[i % size] over 20
// blocks catches a gap or repeat at any seam.
TEST_F(MusicTest, LoopingMusicFollowsItsLastByteWithItsFirstWithoutAGap) {
    // Shorter than a block, so every block holds several laps.
    const size_t frames = 3001;
    auto data = PatternBytes(frames * 4, 7);
    CSoundBGM music(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), data));
    ASSERT_TRUE(music.Play(true));
    for (int step = 0; step < 20; ++step) Step(music, BlockFrames);
    EXPECT_TRUE(music.IsPlaying());
    auto captured = dsound_test::TakeCapture();
    std::vector<uint8_t> heard(captured.size() * 2);
    std::memcpy(heard.data(), captured.data(), heard.size());
    size_t wrong = 0;
    for (size_t i = 0; i < heard.size(); ++i)
        if (heard[i] != data[i % data.size()]) ++wrong;
    EXPECT_EQ(wrong, 0u);
}

// Covers both sample widths. For both formats the check skips the first 2000 captured samples:
// 1000 frames of music at two captured samples a frame. For 8-bit mono the block is 8268 frames,
// not 8269.
TEST_F(MusicTest, ShortMusicOncePadsWithTheSilenceOfItsFormat) {
    struct Case {
        WAVEFORMATEX Format;
        uint32_t BlockFrames;
    } cases[] = {{PcmFormat(2, 44100, 16), BlockFrames}, {PcmFormat(1, 44100, 8), 8268}};
    for (const Case& c : cases) {
        auto data = PatternBytes(1000 * c.Format.nBlockAlign, 3);
        CSoundBGM music(m_Sound, new PcmReader(c.Format, data));
        ASSERT_TRUE(music.Play(false));
        // Discards whatever was captured before the first step, so the next capture starts at the
        // music.
        dsound_test::TakeCapture();
        // 1000 frames are fewer than one block, so a single block step must reach the end of the
        // music.
        Step(music, c.BlockFrames);
        EXPECT_FALSE(music.IsPlaying()) << c.Format.wBitsPerSample;
        auto captured = dsound_test::TakeCapture();
        // After the music, 8-bit silence (0x80) mixes to 0 like 16-bit 0.
        EXPECT_TRUE(std::all_of(captured.begin() + 2000, captured.end(), [](int16_t s) { return s == 0; }))
            << c.Format.wBitsPerSample;
    }
}

// The third argument caps what the reader actually delivers at 3 × Block. The music must end at
// the third boundary, not wait for the seven blocks the reader claims but never gives.
TEST_F(MusicTest, AReaderThatStopsEarlyStillEndsMusicPlayedOnce) {
    // It claims ten blocks and delivers three.
    auto data = PatternBytes(10 * Block);
    CSoundBGM music(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), data, 3 * Block));
    ASSERT_TRUE(music.Play(false));
    for (int step = 1; step <= 3; ++step) {
        Step(music, BlockFrames);
        EXPECT_EQ(music.IsPlaying(), step < 3) << step;
    }
}

// After three blocks of looping, a second Play must start again at byte 0. After Stop, the next
// Play(false) must also begin with the first Block bytes.
TEST_F(MusicTest, PlayRestartsFromTheBeginningAndStopDoesNotRewind) {
    auto data = PatternBytes(40 * Block, 5);
    CSoundBGM music(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), data));
    ASSERT_TRUE(music.Play(true));
    for (int step = 0; step < 3; ++step) Step(music, BlockFrames);
    ASSERT_TRUE(music.Play(true));
    dsound_test::TakeCapture();
    Step(music, BlockFrames);
    // The capture was cleared after the restart, so it holds exactly the one block stepped since;
    // it must match the start of the data.
    auto again = Tail(dsound_test::TakeCapture(), 0);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), data.begin()));
    ASSERT_TRUE(music.Stop());
    EXPECT_FALSE(music.IsPlaying());
    ASSERT_TRUE(music.Play(false));
    Step(music, BlockFrames);
    again = Tail(dsound_test::TakeCapture(), 0);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), data.begin()));
}

// Holding SoundLock keeps the woken feeder from acting on the first boundary until Play has
// restarted the music. Afterwards that stale wake must not count as a finished block: all three
// blocks must be heard, byte for byte.
TEST_F(MusicTest, ANotificationFromBeforeARestartDoesNotCutTheNewPlayShort) {
    auto data = PatternBytes(3 * Block, 9);
    CSoundBGM music(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), data));
    ASSERT_TRUE(music.Play(false));
    {
        // The feeder wakes for the first boundary and waits for the lock
        // while the music restarts.
        nsDX9T::nsSound::SoundLock hold;
        // Moves the clock across exactly one boundary while the lock is held.
        ASSERT_EQ(dsound_test::Advance(BlockFrames), 1u);
        while (w32gui_test::BlockedWaiters() != 0) std::this_thread::yield();
        ASSERT_TRUE(music.Play(false));
        dsound_test::TakeCapture();
    }
    while (w32gui_test::BlockedWaiters() != 1) std::this_thread::yield();
    for (int step = 1; step <= 3; ++step) {
        Step(music, BlockFrames);
        EXPECT_EQ(music.IsPlaying(), step < 3) << "after block " << step;
    }
    auto heard = Tail(dsound_test::TakeCapture(), 0);
    ASSERT_EQ(heard.size(), data.size());
    EXPECT_TRUE(heard == data);
}

// With no reader, SetVolume only traces, while Play traces and fails. The test name holds that a
// rejected reader stays the caller's; here `closed` lives on the stack. A rejected SetReader must
// keep the current reader playing. SetReader(nullptr) stops the music and clears the reader.
TEST_F(MusicTest, AReaderThatIsNotOpenLeavesTheMusicPlayingAndStaysTheCallers) {
    d3d_test::TraceLog traces;
    CSoundBGM music(m_Sound, nullptr);
    music.SetVolume(-100);
    EXPECT_FALSE(music.Play(true));
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(traces.Take(), (std::vector<std::string>{"Failed : CSoundBGM::SetVolume Buffer Not Found\n",
                                                       "Failed : CSoundBGM::Play Buffer Not Found\n"}));
    auto* first = new PcmReader(PcmFormat(2, 44100, 16), PatternBytes(4 * Block));
    ASSERT_TRUE(music.SetReader(first));
    ASSERT_TRUE(music.Play(true));
    PcmReader closed(PcmFormat(2, 44100, 16), PatternBytes(Block));
    closed.m_Open = false;
    EXPECT_FALSE(music.SetReader(&closed));
    EXPECT_EQ(traces.Take(), std::vector<std::string>{"Failed : CSoundBGM::SetReader() SoundReader Not IsOpen\n"});
    EXPECT_EQ(music.GetReader(), first);
    Step(music, BlockFrames);
    EXPECT_TRUE(music.IsPlaying());
    // A volume set while a reader plays is read back unchanged.
    music.SetVolume(-2000);
    EXPECT_EQ(music.GetVolume(), -2000);
    ASSERT_TRUE(music.SetReader(nullptr));
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.GetReader(), nullptr);
}

// Runs 50 reloads while the feeder may be running, alternating looped and once-only play, with a
// Stop every third round. The test passes if no round hangs or crashes.
TEST_F(MusicTest, ReloadingWhilePlayingManyTimesTearsTheFeederDownCleanly) {
    CSoundBGM music(m_Sound, nullptr);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(music.SetReader(new PcmReader(PcmFormat(2, 44100, 16), PatternBytes(2 * Block, i))));
        ASSERT_TRUE(music.Play(i % 2 == 0));
        Step(music, BlockFrames);
        if (i % 3 == 0) music.Stop();
    }
}

// Counts what the music asks of its reader.
class CountingReader : public PcmReader {
public:
    using PcmReader::PcmReader;
    // Counts each read before passing it to PcmReader, so the test sees how often the music pulls
    // data.
    bool Read(void* Buffer, unsigned Bytes, unsigned* BytesRead) override {
        ++Reads;
        return PcmReader::Read(Buffer, Bytes, BytesRead);
    }
    bool Seek(unsigned Sample) override {
        ++Seeks;
        return PcmReader::Seek(Sample);
    }
    // Atomic, because the feeder thread increments these counters while the test thread loads
    // them.
    std::atomic<unsigned> Reads{0}, Seeks{0};
};

// A one-frame loop holds 8269 laps per block, so reading or seeking once per lap would blow past
// the limits below. Over 20 blocks, at most 40 reads means about two a block. The last case plays
// one frame once and then must give only zeros.
TEST_F(MusicTest, ALoopOfOneFrameGivesItsFrameOverAndOverAtTheCostOfTheSamplesItWrites) {
    struct Case {
        size_t Frames;
        bool Looped;
    } cases[] = {{1, true}, {7, true}, {BlockFrames, true}, {1, false}};
    for (const Case& c : cases) {
        auto data = PatternBytes(c.Frames * 4, unsigned(c.Frames));
        auto* reader = new CountingReader(PcmFormat(2, 44100, 16), data);
        CSoundBGM music(m_Sound, reader);
        ASSERT_TRUE(music.Play(c.Looped));
        // Drops anything captured before the first step, so byte 0 of the capture lines up with
        // byte 0 of the data.
        dsound_test::TakeCapture();
        for (int step = 0; step < 20; ++step) Step(music, BlockFrames);
        EXPECT_EQ(music.IsPlaying(), c.Looped) << c.Frames;
        auto heard = Tail(dsound_test::TakeCapture(), 0);
        size_t wrong = 0;
        for (size_t i = 0; i < heard.size(); ++i) {
            // A looped sound keeps sounding for the whole capture; a sound played once sounds only
            // for its own bytes.
            const bool sounding = c.Looped || i < data.size();
            if (heard[i] != (sounding ? data[i % data.size()] : 0)) ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << c.Frames;
        // A few reads and seeks for the whole play, not one a lap.
        EXPECT_LE(reader->Seeks.load(), 3u) << c.Frames;
        EXPECT_LE(reader->Reads.load(), 40u) << c.Frames;
    }
}

// The loop claims two frames but the data holds one frame of 4 bytes. Across 4 blocks, every byte
// must repeat those 4 bytes, with no silence for the missing frame, and at most 3 seeks.
TEST_F(MusicTest, ALoopWhoseDataEndsBeforeItsEndRepeatsWhatTheDataHolds) {
    // The loop claims two frames; the data ends after one.
    auto data = PatternBytes(4, 3);
    auto* reader = new CountingReader(PcmFormat(2, 44100, 16), data);
    reader->SetLoopEnd(2);
    CSoundBGM music(m_Sound, reader);
    ASSERT_TRUE(music.Play(true));
    dsound_test::TakeCapture();
    for (int step = 0; step < 4; ++step) Step(music, BlockFrames);
    EXPECT_TRUE(music.IsPlaying());
    auto heard = Tail(dsound_test::TakeCapture(), 0);
    ASSERT_EQ(heard.size(), size_t(4) * Block);
    size_t wrong = 0;
    for (size_t i = 0; i < heard.size(); ++i)
        if (heard[i] != data[i % 4]) ++wrong;
    EXPECT_EQ(wrong, 0u);
    EXPECT_LE(reader->Seeks.load(), 3u);
}

using MusicDeathTest = MusicTest;

// The child starts a thread that locks and unlocks SoundLock endlessly, then exits once the first
// lock is taken. Static destructors therefore run while the lock is in use, and the child must
// still exit with code 0. The run repeats five times because the timing varies.
TEST(SoundLockDeathTest, OutlivesTheStaticDestructorsOfAnExitWhileAFeederTakesIt) {
    // An exit from inside a library's handler runs the static destructors
    // while the music's feeder may still take the lock.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int Run = 0; Run < 5; ++Run) {
        EXPECT_EXIT(
            {
                std::atomic<bool> Taken{false};
                std::thread([&Taken] {
                    // Each pass constructs and destroys the lock, so the thread is very likely
                    // mid-lock when exit runs.
                    for (;;) {
                        nsDX9T::nsSound::SoundLock Hold;
                        Taken = true;
                    }
                }).detach();
                while (!Taken) std::this_thread::yield();
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

// Reading the volume with no reader ends the process with EXIT_FAILURE, unlike SetVolume, which
// only traces. A volume of 1 is above the DirectSound maximum of 0 and ends it the same way.
TEST_F(MusicDeathTest, AskingTheVolumeWithoutMusicOrSettingOneOutOfRangeStops) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            CSoundBGM music(m_Sound, nullptr);
            music.GetVolume();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "CSoundBGM::GetVolume");
    EXPECT_EXIT(
        {
            CSoundBGM music(m_Sound, new PcmReader(PcmFormat(2, 44100, 16), PatternBytes(Block)));
            music.SetVolume(1);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "CSoundBGM::SetVolume");
}

}  // namespace
