// What the kit's sound factory takes and refuses before the mixer sees a
// file, what a refusal leaves on standard error, and files that must play
// alike as music and as effects, with files the tests write (the big ones
// sparse). Audio goes to SDL's dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Mp3Files.h"
#include "OggCommentFile.h"
#include "PathHelpers.h"
#include "ResourceFixtures.h"
#include "ResourceHooks.h"
#include "SoundFiles.h"
#include "SoundInputApp.h"
#include "SoundManagerfK.h"
#include "kit/CSoundFactory.h"
#include "kit/KitInitializer.h"
#include "support/Eventually.h"
#include "support/OggFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using tovrel_test::MakeWaveOf;
using tovrel_test::PutLe;
using tovrel_test::ToneSamples;
using tovrel_test::WaveFormat;

// Each test gets its own temporary folder and factory. SetUpTestSuite picks the dummy driver once,
// and the 0 passed to setenv keeps any driver already set in the environment.
class SoundCheckTest : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    std::string Path(const std::string& Name) const { return Folder / Name; }

    // Whether the factory's sound of the file sounds when played looping;
    // Line gets what the opening wrote on standard error.
    bool Sounds(const std::string& Name, KitSoundUse Use, std::string* Line = nullptr) {
        // Only the Open call is captured, so Line holds what the opening alone wrote. Sound is
        // used without a null check, so the test relies on Open returning an object even for a
        // refused file; the refusal then shows as Play failing or IsPlay being false.
        testing::internal::CaptureStderr();
        std::unique_ptr<ISound> Sound = Factory.Open(Path(Name), Use);
        const std::string Written = testing::internal::GetCapturedStderr();
        if (Line) *Line = Written;
        // Looping keeps a short tone playing, so the IsPlay check right after Play does not race
        // the tone's end.
        Sound->SetLoopMode(true);
        if (Sound->Play() != 0) return false;
        const bool Playing = Sound->IsPlay();
        Sound->Stop();
        return Playing;
    }

    // A file whose data chunk comes after a chunk of Gap bytes that is never
    // written (a hole of the file system).
    void WriteWaveAfterGap(const std::string& Name, const char* Id, uint64_t Gap, const std::string& Data) {
        // The RIFF size is only a large placeholder; the data chunk's own size is what locates the
        // samples.
        std::string Head = "RIFF";
        PutLe(Head, 0xFFFFFFF0u, 4);
        Head += "WAVE";
        // Bytes 12 to 35 of a generated wave are its "fmt " chunk: an 8-byte chunk header and a
        // 16-byte body.
        const std::string Fmt = MakeWaveOf(WaveFormat(), "", "").substr(12, 24);
        Head += Fmt + Id;
        // The gap is written as a 32-bit chunk size; 200 MB fits.
        PutLe(Head, uint32_t(Gap), 4);
        std::string Tail = "data";
        PutLe(Tail, uint32_t(Data.size()), 4);
        Tail += Data;
        std::ofstream Out(Path(Name), std::ios::binary);
        Out.write(Head.data(), std::streamsize(Head.size()));
        // Seeking past the end while writing leaves a hole, so the file grows by Gap bytes without
        // any data being written.
        Out.seekp(std::streamoff(Gap), std::ios::cur);
        Out.write(Tail.data(), std::streamsize(Tail.size()));
    }

    // Folder is declared before Factory, so the factory is destroyed first, while its files still
    // exist.
    tovrel_test::TempFolder Folder;
    CSoundFactory Factory;
};

TEST_F(SoundCheckTest, HeadersTheMixerCannotPlayAreRefusedInEveryUseWithOneLineNamingTheFile) {
    const std::string Tone = ToneSamples(200);
    std::string ShortFmt = "RIFF";
    // A RIFF size of 20 covers "WAVE", the 8-byte fmt header and an 8-byte body. That body is
    // shorter than the 16 bytes a PCM format needs, even though it holds tag 1, one channel and 22
    // 56 00 00, which is 22050 Hz.
    PutLe(ShortFmt, 20, 4);
    ShortFmt += "WAVEfmt ";
    PutLe(ShortFmt, 8, 4);
    ShortFmt += std::string("\1\0\1\0\x22\x56\0\0", 8);
    std::string OggNoChannels = tovrel_test::EncodeOgg(2205, 1, 22050);
    // Offset 28 is past the first page's 27-byte header and its one-entry segment table. Offset 11
    // then skips the packet type, "vorbis" and the 4-byte version.
    OggNoChannels[28 + 11] = 0;  // the identification packet's channel count
    std::string MidiDamaged = tovrel_test::MakeMidi();
    MidiDamaged[22 + 6] = char(0xC6);  // the note-off's key: a data byte with its top bit set
    std::string MidiFrames = tovrel_test::MakeMidi();
    // Byte 12 is the header's division field; a set top bit there selects timing in frames.
    MidiFrames[12] = char(0xE7);  // timing in frames of a second
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    // In wrong-block, two 16-bit channels need 4 bytes per frame, but the case gives 3. In
    // id3-only, the tag's size bytes 00 00 00 05 cover just "hello", and the 64 bytes after it are
    // not audio frames. In huge.mid, 17 MB of zeros follow a valid MIDI file.
    const Case Cases[] = {
        {"no-channels.wav", MakeWaveOf({1, 0, 22050, 2, 16}, "", Tone)},
        {"nine-channels.wav", MakeWaveOf({1, 9, 22050, 18, 16}, "", Tone)},
        {"no-rate.wav", MakeWaveOf({1, 1, 0, 2, 16}, "", Tone)},
        {"no-block.wav", MakeWaveOf({1, 1, 22050, 0, 16}, "", Tone)},
        {"no-bits.wav", MakeWaveOf({1, 1, 22050, 2, 0}, "", Tone)},
        {"99-bits.wav", MakeWaveOf({1, 1, 22050, 2, 99}, "", Tone)},
        {"wrong-block.wav", MakeWaveOf({1, 2, 22050, 3, 16}, "", Tone)},
        {"unknown-tag.wav", MakeWaveOf({0x1234, 1, 22050, 2, 16}, "", Tone)},
        {"short-format.wav", ShortFmt},
        {"no-data.wav", MakeWaveOf(WaveFormat(), "", "").substr(0, 36)},
        {"no-channels.ogg", OggNoChannels},
        {"id3-only.mp3", std::string("ID3\3\0\0\0\0\0\5hello", 15) + std::string(64, '\x11')},
        {"frames.mid", MidiFrames},
        {"damaged.mid", MidiDamaged},
        {"huge.mid", tovrel_test::MakeMidi() + std::string(17u << 20, '\0')},
        {"flac.wav", "fLaC" + std::string(60, '\0')},
    };
    // Every file is written before any is opened.
    for (const Case& C : Cases) Folder.Write(C.Name, C.Bytes);
    for (const Case& C : Cases) {
        for (KitSoundUse Use : {KitSoundUse::Music, KitSoundUse::Effect}) {
            SCOPED_TRACE(std::string(C.Name) + (Use == KitSoundUse::Music ? " as music" : " as an effect"));
            std::string Line;
            EXPECT_FALSE(Sounds(C.Name, Use, &Line));
            // The refusal must name the full path and take exactly one line.
            EXPECT_NE(Line.find(Path(C.Name)), std::string::npos) << Line;
            EXPECT_EQ(std::count(Line.begin(), Line.end(), '\n'), 1) << Line;
        }
    }
}

TEST_F(SoundCheckTest, AMissingFileLeavesALineAndThePlayerGoesOn) {
    tovrel_test::SoundInputApp App;
    SoundManagerfK Sound;
    testing::internal::CaptureStderr();
    // PlayBGM still returns true for a file that is missing; the only traces are the line on
    // standard error and no music playing.
    EXPECT_TRUE(Sound.PlayBGM(Path("missing.wav").c_str()));
    const std::string Line = testing::internal::GetCapturedStderr();
    EXPECT_NE(Line.find(Path("missing.wav") + "\" is silent"), std::string::npos) << Line;
    EXPECT_FALSE(Sound._IsPlayingBGM());
}

// RIFF pads a chunk of odd size to an even length. The 3-byte "junk" chunk is written once with
// its pad byte and once without, and the file must play either way. The LIST size of 12 covers
// "INFO", "ISFT" and the 4-byte zero size.
TEST_F(SoundCheckTest, ChunksBeforeTheDataOddSizedOrPaddedOrNotPlayAsMusicAndAsEffects) {
    const std::string Tone = ToneSamples(300);
    std::string Odd = "junk";
    PutLe(Odd, 3, 4);
    Odd += "abc";
    std::string List = "LIST";
    PutLe(List, 12, 4);
    List += "INFOISFT";
    PutLe(List, 0, 4);
    Folder.Write("padded.wav", MakeWaveOf(WaveFormat(), Odd + '\0' + List, Tone));
    Folder.Write("unpadded.wav", MakeWaveOf(WaveFormat(), Odd + List, Tone));
    for (const char* Name : {"padded.wav", "unpadded.wav"}) {
        EXPECT_TRUE(Sounds(Name, KitSoundUse::Music)) << Name;
        EXPECT_TRUE(Sounds(Name, KitSoundUse::Effect)) << Name;
    }
}

// The gap is 200 << 20 = 209715200 bytes. The file is larger than that on paper, yet takes no disk
// space for the hole.
TEST_F(SoundCheckTest, AChunkOf200MegabytesBeforeTheDataIsPassedOver) {
    WriteWaveAfterGap("gap.wav", "LIST", 200u << 20, ToneSamples(300));
    ASSERT_GT(fs::file_size(Path("gap.wav")), 200u << 20);
    EXPECT_TRUE(Sounds("gap.wav", KitSoundUse::Music));
    EXPECT_TRUE(Sounds("gap.wav", KitSoundUse::Effect));
}

// A 100000-byte comment passes; a 100 MB comment is refused as either use, and the refusal line
// states the 8 MB limit.
TEST_F(SoundCheckTest, AnOggWhoseCommentHeaderPassesEightMegabytesIsRefused) {
    ASSERT_TRUE(tovrel_test::WriteOggWithComment(Path("small.ogg"), 100000));
    ASSERT_TRUE(tovrel_test::WriteOggWithComment(Path("big.ogg"), uint64_t(100) << 20));
    EXPECT_TRUE(Sounds("small.ogg", KitSoundUse::Music));
    EXPECT_TRUE(Sounds("small.ogg", KitSoundUse::Effect));
    for (KitSoundUse Use : {KitSoundUse::Music, KitSoundUse::Effect}) {
        std::string Line;
        EXPECT_FALSE(Sounds("big.ogg", Use, &Line));
        EXPECT_NE(Line.find("8 MB"), std::string::npos) << Line;
    }
}

TEST_F(SoundCheckTest, WhatWouldPlayLongerThanSixMinutesIsNoEffectButIsMusic) {
    // 500 seconds of a held note; 7 minutes of wave data that is never written.
    Folder.Write("held.mid", tovrel_test::MakeMidiHeld(1000));
    Folder.Write("short.mid", tovrel_test::MakeMidiHeld(2));
    std::string Long = MakeWaveOf(WaveFormat(), "", "");
    // 22050 frames of 2 bytes for 420 seconds is 18522000 bytes, which is 7 minutes.
    const uint32_t Bytes = 22050 * 2 * 420;
    // The last 4 bytes of the empty wave are its data chunk's zero size; they are replaced by the
    // 7-minute size.
    Long.resize(Long.size() - 4);
    PutLe(Long, Bytes, 4);
    Folder.Write("long.wav", Long);
    // The file is extended sparsely to the length its data chunk claims.
    fs::resize_file(Path("long.wav"), Long.size() + Bytes);
    for (const char* Name : {"held.mid", "long.wav"}) {
        std::string Line;
        EXPECT_FALSE(Sounds(Name, KitSoundUse::Effect, &Line)) << Name;
        EXPECT_NE(Line.find("6 minutes"), std::string::npos) << Line;
        EXPECT_TRUE(Sounds(Name, KitSoundUse::Music)) << Name;
    }
    // A short held note still plays as an effect, so the refusal depends on length, not on the
    // file type.
    EXPECT_TRUE(Sounds("short.mid", KitSoundUse::Effect));
}

// The current directory and base folder are changed here and restored at the end, just like the
// resource hooks fixture. Only EXPECT checks run in between, so the restore always happens.
TEST_F(SoundCheckTest, SoundsInFolderArchivesPlayStoredScrambledAndPacked) {
    const fs::path Saved = fs::current_path();
    const std::string SavedBase = GetCurrentFolder();
    fs::current_path(Folder.Path());
    InstallResourceHooks();
    using resource_fixture::ArchiveFile;
    const std::string Wave = tovrel_test::MakeWave(300);
    tovrel_test::WriteFileBytes(Path("se.dat"),
                                resource_fixture::WriteArchive(2, {ArchiveFile{"stored.wav", Wave, false},
                                                                   ArchiveFile{"scrambled.wav",
                                                                               resource_fixture::Kpk1Scramble(Wave),
                                                                               false},
                                                                   ArchiveFile{"packed.wav", Wave, true}}));
    // A scrambled file outside any archive is expected to play as well.
    Folder.Write("plain.wav", resource_fixture::Kpk1Scramble(Wave));
    // These are bare resource names, not full paths. They resolve against the folder made current
    // above.
    for (const char* Name : {"se\\stored.wav", "se\\scrambled.wav", "se\\packed.wav", "plain.wav"}) {
        for (KitSoundUse Use : {KitSoundUse::Music, KitSoundUse::Effect}) {
            testing::internal::CaptureStderr();
            std::unique_ptr<ISound> Sound = Factory.Open(Name, Use);
            const std::string Line = testing::internal::GetCapturedStderr();
            Sound->SetLoopMode(true);
            EXPECT_EQ(Sound->Play(), 0);
            // If the sound does not play, the failure message includes what the opening wrote.
            EXPECT_TRUE(Sound->IsPlay()) << Name << " " << Line;
            Sound->Stop();
        }
    }
    RemoveResourceHooks();
    fs::current_path(Saved);
    SetCurrentFolder(SavedBase);
}

TEST_F(SoundCheckTest, AStopSignalFailsTheSoundsLoadedUntilItIsForgottenAndSaysNothing) {
    Folder.Write("tone.wav", tovrel_test::MakeWave(300));
    {
        // The test relies on the kit, while it exists, treating SIGTERM as a stop signal instead
        // of the process ending.
        KitInitializer Kit(nullptr, nullptr, nullptr, 0);
        EXPECT_TRUE(Sounds("tone.wav", KitSoundUse::Effect));
        std::raise(SIGTERM);
        for (KitSoundUse Use : {KitSoundUse::Music, KitSoundUse::Effect}) {
            std::string Line;
            EXPECT_FALSE(Sounds("tone.wav", Use, &Line));
            EXPECT_EQ(Line, "") << "a stop is no fault of the file";
        }
        // Once the stop is cleared, loading works again with the same factory.
        ClearKitStopSignal();
        EXPECT_TRUE(Sounds("tone.wav", KitSoundUse::Music));
    }
    // The stop is cleared again after the kit is gone, so no later test starts with it set.
    ClearKitStopSignal();
}

// The mixer's output through SDL's disk driver, in a child process: the
// mono MP3 played as music, then as an effect, each at its own speed.
class SoundCheckMp3 : public testing::TestWithParam<int> {};

// The samples from the first to the last that is clearly heard: the
// decoder's delay and the encoder's padding are left out.
std::vector<short> AudibleSpan(const std::vector<short>& Mono) {
    // Samples below 1000 in magnitude are trimmed from both ends. For example, {0, 5, 2000, -3000,
    // 10} keeps {2000, -3000}. An all-quiet input gives an empty span.
    size_t First = 0, Last = Mono.size();
    while (First < Mono.size() && std::abs(Mono[First]) < 1000) ++First;
    while (Last > First && std::abs(Mono[Last - 1]) < 1000) --Last;
    return std::vector<short>(Mono.begin() + std::ptrdiff_t(First), Mono.begin() + std::ptrdiff_t(Last));
}

TEST_P(SoundCheckMp3, MonoMp3PlaysAtItsOwnSpeedAsMusicAndAsAnEffect) {
    const int Rate = GetParam();
    tovrel_test::TempFolder Folder;
    // The decoded reference gives the audible length and the tone, which the mixer's output must
    // match.
    const std::string Mp3 = tovrel_test::EncodeMonoMp3(Rate, 1000);
    ASSERT_FALSE(Mp3.empty());
    const tovrel_test::DecodedSound Reference = tovrel_test::DecodeMp3(Mp3);
    ASSERT_EQ(Reference.Rate, Rate);
    ASSERT_EQ(Reference.Channels, 1);
    const std::vector<short> Audible = AudibleSpan(Reference.Samples);
    const double ReferenceSeconds = double(Audible.size()) / Rate;
    const double ReferenceTone = tovrel_test::ToneFrequency(Audible, 1, Rate);
    EXPECT_NEAR(ReferenceTone, 440, 5);
    Folder.Write("mono.mp3", Mp3);

    // The child runs in a folder of its own: it writes where the parent said.
    const char* Given = std::getenv("TOVREL_TEST_DISK_AUDIO");
    // In the threadsafe death test style, the child re-runs this test from the start with its own
    // TempFolder. The environment variable makes the child write the file the parent reads.
    const std::string Output = Given ? Given : Folder / "out.raw";
    setenv("TOVREL_TEST_DISK_AUDIO", Output.c_str(), 1);
    for (KitSoundUse Use : {KitSoundUse::Music, KitSoundUse::Effect}) {
        SCOPED_TRACE(Use == KitSoundUse::Music ? "music" : "effect");
        // The threadsafe style runs the child as a fresh run of the test binary instead of a plain
        // fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child exits 0 only if Play succeeded and the sound stopped playing within
        // Eventually. std::_Exit ends the child without unwinding, after the factory's scope has
        // closed the device and its file.
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", "disk", 1);
                setenv("SDL_DISKAUDIOFILE", Output.c_str(), 1);
                bool Ended = false;
                {
                    // The device closes with the factory, and the driver's file with it.
                    CSoundFactory Factory;
                    std::unique_ptr<ISound> Sound = Factory.Open(Folder / "mono.mp3", Use);
                    Ended = Sound->Play() == 0 && tovrel_test::Eventually([&] { return !Sound->IsPlay(); });
                    SDL_Delay(100);
                }
                std::_Exit(Ended ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        // The output is 16-bit stereo at 44100 Hz; the sound lies between
        // the silence before and after it.
        const std::string Raw = tovrel_test::ReadFileBytes(Output);
        // Each 4-byte stereo frame starts with its little-endian left sample; for example, bytes
        // 10 FF give 0xFF10, which is -240.
        std::vector<short> Left;
        for (size_t I = 0; I + 4 <= Raw.size(); I += 4)
            Left.push_back(short(uint8_t(Raw[I]) | (uint8_t(Raw[I + 1]) << 8)));
        const std::vector<short> Sound = AudibleSpan(Left);
        ASSERT_FALSE(Sound.empty());
        // The output's audible length at 44100 Hz must be within 50 ms of the reference's length
        // at its own rate. A sound played at the wrong speed would miss this, and its tone would
        // miss by more than 10 Hz.
        EXPECT_NEAR(double(Sound.size()) / 44100, ReferenceSeconds, 0.05);
        EXPECT_NEAR(tovrel_test::ToneFrequency(Sound, 1, 44100), ReferenceTone, 10);
    }
    // The variable is unset so later tests do not inherit the output path.
    unsetenv("TOVREL_TEST_DISK_AUDIO");
}

// Three rates: a quarter of, half of, and equal to the 44100 Hz output.
INSTANTIATE_TEST_SUITE_P(Rates, SoundCheckMp3, testing::Values(22050, 11025, 44100));

}  // namespace
