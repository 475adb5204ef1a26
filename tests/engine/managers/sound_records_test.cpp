// The sound manager's records in env.dat and in the save slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "support/ModelSoundManager.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using nsTovrelLib::BaseIOStream;
using nsTovrelLib::IIOStream;
using tovrel_test::ModelSoundManager;
using tovrel_test::ReportRecorder;
using tovrel_test::TempFolder;
using Bytes = std::string;
using Calls = std::vector<std::string>;

namespace {

// Every record goes through a real BaseIOStream over files in a temporary folder, so the bytes
// compared are exactly what reaches the disk.
class SoundRecords : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(Model.Violations, Calls{}); }

    // What Write puts into a file.
    Bytes Encode(const std::function<void(IIOStream*)>& Write) {
        // The stream is closed before the file is read back, so everything written has reached the
        // file first.
        const std::string Path = (m_Folder / "out.bin").string();
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(Path.c_str(), "wb"));
        Write(&Stream);
        EXPECT_TRUE(Stream.Close());
        std::ifstream In(Path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(In), {});
    }

    // Hands Read a stream over a file that holds Content.
    void Decode(const Bytes& Content, const std::function<void(IIOStream*)>& Read) {
        const std::string Path = (m_Folder / "in.bin").string();
        // The temporary ofstream is destroyed at the end of this statement, which closes the file
        // before BaseIOStream opens it.
        std::ofstream(Path, std::ios::binary) << Content;
        BaseIOStream Stream;
        // An ASSERT in a void helper returns only from Decode; the calling test goes on.
        ASSERT_TRUE(Stream.Open(Path.c_str(), "rb"));
        Read(&Stream);
        EXPECT_TRUE(Stream.Close());
    }

    // A save record: three script volumes, the music's name, its once flag.
    static Bytes SaveRecord(const Bytes& Volumes, const std::string& Name, bool Once) {
        Bytes Out = Volumes;
        // Each character of the name is stored bitwise complemented, then a zero terminator, then
        // one byte for the once flag.
        for (char C : Name) Out += static_cast<char>(~C);
        return Out + '\0' + static_cast<char>(Once);
    }

    ModelSoundManager Model;
    // m_Temp must stay declared before m_Folder, which is built from it, because members are
    // initialized in declaration order.
    TempFolder m_Temp;
    fs::path m_Folder = m_Temp.Path();
};

// -1, 3000 and 20000 as stored.
const Bytes kScriptVolumes = "\xff\xff\xff\xff\xb8\x0b\x00\x00\x20\x4e\x00\x00"s;

}  // namespace

TEST_F(SoundRecords, EnvironmentRecordHoldsTheDefaultsAndTouchesNoSound) {
    Model.SetDefaultSEVolume(1234);
    Model.SetDefaultBGMVolume(0);
    const Bytes Stored = Encode([&](IIOStream* S) { Model.SaveEnvironmentData(S); });
    // Twelve bytes, one 32-bit value for each default. The voice default, never set, is stored too
    // and reads back as 10000.
    EXPECT_EQ(Stored, "\xd2\x04\x00\x00\x00\x00\x00\x00\x10\x27\x00\x00"s);

    ModelSoundManager Loaded;
    Decode(Stored, [&](IIOStream* S) { Loaded.LoadEnvironmentData(S); });
    EXPECT_EQ(Loaded.GetDefaultSEVolume(), 1234);
    EXPECT_EQ(Loaded.GetDefaultBGMVolume(), 0);
    EXPECT_EQ(Loaded.GetDefaultVoiceVolume(), 10000);
    EXPECT_EQ(Loaded.Log, Calls{});
}

TEST_F(SoundRecords, DamagedEnvironmentRecordsNeverGiveAVolumeOutOfRange) {
    // -5, 20000, 7000: taken to the nearest end, without a fatal error.
    Decode("\xfb\xff\xff\xff\x20\x4e\x00\x00\x58\x1b\x00\x00"s, [&](IIOStream* S) { Model.LoadEnvironmentData(S); });
    // Out-of-range values are clamped to 0 or 10000 here, instead of reaching the fatal check that
    // the setters make.
    EXPECT_EQ(Model.GetDefaultSEVolume(), 0);
    EXPECT_EQ(Model.GetDefaultBGMVolume(), 10000);
    EXPECT_EQ(Model.GetDefaultVoiceVolume(), 7000);
    ASSERT_TRUE(Model.PlaySE("a"));
    // The play uses the clamped default 0, which maps to -10000.
    EXPECT_EQ(Model.SE.Attenuation, -10000);

    // Cut short: the settings stay as they were.
    Model.SetDefaultSEVolume(3000);
    // Ten bytes, two short of a whole record. Nothing is applied, not even the two complete values
    // at the front.
    Decode("\x10\x27\x00\x00\x10\x27\x00\x00\x10\x27"s, [&](IIOStream* S) { Model.LoadEnvironmentData(S); });
    EXPECT_EQ(Model.GetDefaultSEVolume(), 3000);
    EXPECT_EQ(Model.GetDefaultBGMVolume(), 10000);
    EXPECT_EQ(Model.GetDefaultVoiceVolume(), 7000);
}

TEST_F(SoundRecords, SaveRecordRestoresTheVolumesAndRestartsTheMusic) {
    Model.SetSEVolume(-1);
    Model.SetBGMVolume(3000);
    Model.SetVoiceVolume(20000);
    ASSERT_TRUE(Model.PlayBGMOnce("bgm01"));
    const Bytes Stored = Encode([&](IIOStream* S) { Model.SaveLocalData(S); });
    // The script volumes are stored as they were set, -1 and 20000 included, rather than as their
    // effective values.
    EXPECT_EQ(Stored, SaveRecord(kScriptVolumes, "bgm01", true));

    ModelSoundManager Loaded;
    ASSERT_TRUE(Loaded.PlayBGM("other"));
    ASSERT_TRUE(Loaded.PlaySE("click"));
    ASSERT_TRUE(Loaded.PlayVoice("line"));
    Loaded.ClearLog();
    Decode(Stored, [&](IIOStream* S) { Loaded.LoadLocalData(S); });
    // Loading stops the current music and every sounding effect and voice, then loads the saved
    // music and plays it once at its restored volume.
    EXPECT_EQ(Loaded.Actions(), (Calls{"_StopBGM()", "_StopSE(click)", "_StopVoice(line)", "_LoadBGM(bgm01)",
                                       "_SetBGMVolume(3000)", "_PlayBGM(once)"}));
    EXPECT_TRUE(Loaded.IsPlayingBGM("bgm01"));
    // The restored SE value -1 and voice value 20000 are out of range, so these two kinds fall
    // back to their defaults.
    EXPECT_TRUE(Loaded.IsDefaultSEVolume());
    EXPECT_EQ(Loaded.GetBGMVolume(), 3000);
    EXPECT_TRUE(Loaded.IsDefaultVoiceVolume());
    // Stopped, not released.
    EXPECT_EQ(Loaded.SE.Loaded, std::set<std::string>{"click"});
    // Saved again, the same bytes.
    EXPECT_EQ(Encode([&](IIOStream* S) { Loaded.SaveLocalData(S); }), Stored);
    EXPECT_EQ(Loaded.Violations, Calls{});
}

TEST_F(SoundRecords, SaveWithoutMusicLeavesTheMusicStopped) {
    ASSERT_TRUE(Model.PlayBGM("a"));
    Model.ClearLog();
    // An empty name with the once flag off stands for no music: the current music is stopped, and
    // nothing is loaded.
    Decode(SaveRecord(kScriptVolumes, "", false), [&](IIOStream* S) { Model.LoadLocalData(S); });
    EXPECT_EQ(Model.Actions(), Calls{"_StopBGM()"});
    EXPECT_FALSE(Model.BGMPlaying);
}

TEST_F(SoundRecords, MusicThatCannotBePlayedWarnsAndLoadingGoesOn) {
    Model.FailLoad = {"gone"};
    const struct {
        bool Once;
        const char* Warning;
    } Cases[] = {{false, "BGM（gone）が再生出来ません！（play）"}, {true, "BGM（gone）が再生出来ません！（playonce）"}};
    for (const auto& C : Cases) {
        // A new recorder for each case, so Texts holds only that case's warning.
        ReportRecorder Recorder;
        // Reset here so the check below shows that the saved volume was still restored after the
        // failed play.
        Model.SetBGMVolume(-1);
        Decode(SaveRecord(kScriptVolumes, "gone", C.Once), [&](IIOStream* S) { Model.LoadLocalData(S); });
        EXPECT_EQ(Recorder.Texts(), std::vector<std::string>{C.Warning});
        EXPECT_EQ(Model.GetBGMVolume(), 3000);
    }
}

TEST_F(SoundRecords, SaveRecordCutShortChangesNothing) {
    ReportRecorder Recorder;
    ASSERT_TRUE(Model.PlayBGM("a"));
    Model.SetSEVolume(500);
    Model.ClearLog();
    // The file ends inside the music's name.
    const Bytes Whole = SaveRecord(kScriptVolumes, "bgm01", false);
    // The whole record is 12 + 5 + 1 + 1 = 19 bytes. Cutting it to 15 ends the file after the
    // third byte of the name.
    Decode(Whole.substr(0, Whole.size() - 4), [&](IIOStream* S) { Model.LoadLocalData(S); });
    // No stop, no volume and no warning: nothing is applied until the whole record has been read.
    EXPECT_EQ(Model.Actions(), Calls{});
    EXPECT_TRUE(Model.IsPlayingBGM("a"));
    EXPECT_EQ(Model.GetSEVolume(), 500);
    EXPECT_EQ(Recorder.Texts(), std::vector<std::string>{});
}
