// The kit's sounds on the mixer, through the desktop sound back-end and
// directly, with files the tests write. Audio goes to SDL's dummy driver,
// which plays in real time: a sound that ends is waited for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "SoundInputApp.h"
#include "SoundManagerfK.h"
#include "kit/CSoundFactory.h"
#include "kit/KitFileReader.h"
#include "support/Eventually.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

using tovrel_test::Eventually;
using tovrel_test::MakeMidi;
using tovrel_test::MakeWave;
using tovrel_test::MakeWaveMp3;
using tovrel_test::SoundInputApp;
using tovrel_test::TempFolder;

namespace {

class SoundKitTest : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    void SetUp() override {
        Folder.Write("tone.wav", MakeWave(150));
        Folder.Write("long.wav", MakeWave(2000));
        Folder.Write("held.wav", MakeWave(10000));
        Folder.Write("tune.MID", MakeMidi());
        Folder.Write("wave.mid", MakeWave(150));
        Folder.Write("mp3.wav", MakeWaveMp3(40));
        Folder.Write("junk.wav", std::string("RIFF\x10\0\0\0WAVEjunk\xFF\xFF\xFF\x7F", 20));
    }

    std::string Path(const std::string& Name) const { return Folder / Name; }

    TempFolder Folder;
    SoundInputApp App;
};

TEST_F(SoundKitTest, AnEffectPlaysOnceWhileTheLoopingMusicGoesOn) {
    SoundManagerfK Sound;
    // The effect lasts long enough to be seen playing on a busy machine.
    ASSERT_TRUE(Sound.PlayBGM(Path("tone.wav").c_str()));
    ASSERT_TRUE(Sound.PlaySE(Path("long.wav").c_str()));
    EXPECT_TRUE(Sound.IsPlayingSE(Path("long.wav").c_str()));
    ASSERT_TRUE(Eventually([&] { return !Sound.IsPlayingSE(Path("long.wav").c_str()); }));
    EXPECT_TRUE(Sound.IsPlayingBGM(Path("tone.wav").c_str())) << "the shorter music loops";
    EXPECT_TRUE(Sound.StopBGM());
    EXPECT_FALSE(Sound._IsPlayingBGM());
}

TEST_F(SoundKitTest, MusicPlayedOnceEnds) {
    SoundManagerfK Sound;
    ASSERT_TRUE(Sound.PlayBGMOnce(Path("long.wav").c_str()));
    EXPECT_TRUE(Sound._IsPlayingBGM());
    EXPECT_TRUE(Eventually([&] { return !Sound._IsPlayingBGM(); }));
}

TEST_F(SoundKitTest, ManyEffectsSoundAtOnceAndStopAlone) {
    SoundManagerfK Sound;
    std::vector<std::string> Names;
    for (int I = 0; I < 12; ++I) {
        // Each name its own sound: the same file under other spellings.
        Names.push_back(Folder.Path() + std::string(static_cast<size_t>(I + 1), '/') + "held.wav");
        ASSERT_TRUE(Sound.LoadSE(Names.back().c_str())) << I;
    }
    // Loaded first, so that the first has not ended on a busy machine by the
    // time the last starts.
    for (const std::string& Name : Names) ASSERT_TRUE(Sound.PlaySE(Name.c_str())) << Name;
    for (const std::string& Name : Names) EXPECT_TRUE(Sound.IsPlayingSE(Name.c_str())) << Name;
    ASSERT_TRUE(Sound.StopSE(Names[3].c_str()));
    EXPECT_FALSE(Sound.IsPlayingSE(Names[3].c_str()));
    EXPECT_TRUE(Sound.IsPlayingSE(Names[4].c_str()));
    EXPECT_TRUE(Sound.StopAllSE());
    EXPECT_TRUE(Sound.UnloadAllSE());
}

TEST_F(SoundKitTest, MissingAndUndecodableFilesLoadAndPlaySilently) {
    SoundManagerfK Sound;
    for (const std::string Name : {Path("missing.wav"), Path("junk.wav"), Folder.Path()}) {
        SCOPED_TRACE(Name);
        EXPECT_TRUE(Sound.LoadSE(Name.c_str()));
        EXPECT_TRUE(Sound.PlaySE(Name.c_str()));
        EXPECT_FALSE(Sound.IsPlayingSE(Name.c_str()));
        EXPECT_TRUE(Sound.StopSE(Name.c_str()));
        EXPECT_TRUE(Sound.UnloadSE(Name.c_str()));
        EXPECT_TRUE(Sound.PlayBGM(Name.c_str()));
        EXPECT_FALSE(Sound._IsPlayingBGM());
    }
}

// Played looping, a decoded sound sounds at once and goes on; a silent one
// never sounds.
bool Sounds(ISound& S) {
    S.SetLoopMode(true);
    if (S.Play() != 0) return false;
    bool Playing = S.IsPlay();
    S.Stop();
    return Playing;
}

TEST_F(SoundKitTest, TheSuffixMidMakesMidiWhateverItsCase) {
    CSoundFactory Factory;
    EXPECT_TRUE(Sounds(*Factory.Open(Path("tune.MID"), KitSoundUse::Music)));
    EXPECT_TRUE(Sounds(*Factory.Open(Path("tune.MID"), KitSoundUse::Effect)));
    // Wave data under that suffix is no MIDI.
    EXPECT_FALSE(Sounds(*Factory.Open(Path("wave.mid"), KitSoundUse::Music)));
    EXPECT_FALSE(Sounds(*Factory.Open(Path("wave.mid"), KitSoundUse::Effect)));

    struct Case {
        const char* Name;
        bool Midi;
    };
    const Case Cases[] = {
        {"a.mid", true},
        {"A.MID", true},
        {"bgm\\b.Mid", true},
        {"x.y.mid", true},
        {"a.midi", false},
        {"a.mi", false},
        {"dir.mid\\x", false},
        {"dir.mid/x", false},
        {"mid", false},
        {"a.wav", false},
        {"", false},
        {".mid", true},
        // The second byte of a double-byte character is no separator.
        {"\x95\x5C.mid", true},
        {"a.mid\x95\x5C", false},
    };
    for (const Case& C : Cases) EXPECT_EQ(CSoundFactory::IsMidiName(C.Name), C.Midi) << C.Name;
}

TEST_F(SoundKitTest, Mp3InsideAWaveIsDecoded) {
    CSoundFactory Factory;
    EXPECT_TRUE(Sounds(*Factory.Open(Path("mp3.wav"), KitSoundUse::Effect)));
    EXPECT_TRUE(Sounds(*Factory.Open(Path("mp3.wav"), KitSoundUse::Music)));
}

// What the reader below was asked, and the bytes it serves.
std::vector<std::string> g_Asked;
std::string g_Served;

int ServeOneName(const std::string& Name, std::vector<BYTE>& Bytes, const KitReadBounds&) {
    g_Asked.push_back(Name);
    if (Name != "se\\\x95\x5C.wav") return 1;
    Bytes.assign(g_Served.begin(), g_Served.end());
    return 0;
}

TEST_F(SoundKitTest, TheBytesComeThroughTheInstalledReader) {
    g_Asked.clear();
    g_Served = MakeWave(500);
    SetKitFileReader(ServeOneName);
    CSoundFactory Factory;
    bool Effect = Sounds(*Factory.Open("se\\\x95\x5C.wav", KitSoundUse::Effect));
    bool Music = Sounds(*Factory.Open("se\\\x95\x5C.wav", KitSoundUse::Music));
    bool Other = Sounds(*Factory.Open(Path("long.wav"), KitSoundUse::Effect));
    SetKitFileReader(nullptr);
    EXPECT_TRUE(Effect);
    EXPECT_TRUE(Music);
    EXPECT_FALSE(Other) << "the plain file was read past the reader";
    EXPECT_EQ(g_Asked, (std::vector<std::string>{"se\\\x95\x5C.wav", "se\\\x95\x5C.wav", Path("long.wav")}));
    EXPECT_TRUE(Sounds(*Factory.Open(Path("long.wav"), KitSoundUse::Effect))) << "the plain read is back";
}

TEST_F(SoundKitTest, ThePlainReadTakesBackslashesAndCodePage932Names) {
    Folder.Write(U8("音.wav"), MakeWave(500));
    CSoundFactory Factory;
    // "音" in code page 932, the folder's separators as the engine writes them.
    EXPECT_TRUE(Sounds(*Factory.Open(Folder.Path() + "\\\x89\xB9.wav", KitSoundUse::Effect)));
}

TEST_F(SoundKitTest, WithoutAnAudioDeviceEverySoundIsSilent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            CSoundFactory Factory;
            auto S = Factory.Open(Path("long.wav"), KitSoundUse::Effect);
            bool Silent = !Sounds(*S) && S->Stop() == 0 && S->Release() == 0;
            // _Exit runs no destructor: the child's own folder goes here.
            std::error_code Ignored;
            std::filesystem::remove_all(Folder.Path(), Ignored);
            std::_Exit(Silent ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
