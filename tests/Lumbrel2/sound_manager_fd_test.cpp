// The second player's sound back-end over WAV files written by the test.
#include <gtest/gtest.h>

#include "OggPages.h"
#include "PcmReader.h"
#include "TraceLog.h"
#include "files/CFileReader.h"
#include "framework/SoundManagerfD.h"
#include "sound/COggReader.h"
#include "support/OggFiles.h"
#include "support/TempFolder.h"

namespace {

using nsDX9T::nsFramework::nsTovrelLib::nsSoundManagerfD::SoundManagerfD;
using Traces = std::vector<std::string>;

// Writes the value little-endian; each char keeps only the low 8 bits of its shift. For example,
// 44100 (0xAC44) becomes 0x44, 0xAC, 0, 0.
std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint16_t v) { return {char(v), char(v >> 8)}; }

// 16-bit stereo 44100 Hz.
std::string Wav(const std::vector<uint8_t>& Pcm) {
    // The PCM format chunk fields, in order: tag 1, 2 channels, 44100 Hz, 176400 bytes a second
    // (44100 × 4), 4-byte frames, and 16 bits per sample.
    std::string fmt = Le16(1) + Le16(2) + Le32(44100) + Le32(176400) + Le16(4) + Le16(16);
    std::string data(Pcm.begin(), Pcm.end());
    // The RIFF size counts everything after the size field itself, which is exactly this body.
    std::string body = "WAVE" + std::string("fmt ") + Le32(16) + fmt + "data" + Le32(data.size()) + data;
    return "RIFF" + Le32(body.size()) + body;
}

class SoundManagerfDTest : public d3d_test::ManualSoundTest {
protected:
    void SetUp() override {
        ManualSoundTest::SetUp();
        m_Folder.Write("hit.wav", Wav(d3d_test::PatternBytes(400)));
        m_Folder.Write("voice.wav", Wav(d3d_test::PatternBytes(4000)));
        m_Folder.Write("empty.wav", Wav({}));
        // The name holds ".wav" yet ends in ".ogg"; the file is a WAV, so it opens only if ".wav"
        // decides the reader.
        m_Folder.Write("odd.wav.ogg", Wav(d3d_test::PatternBytes(40)));
        // Upper case never matches the case-sensitive ".wav" check, so this load fails.
        m_Folder.Write("UPPER.WAV", Wav(d3d_test::PatternBytes(40)));
        // Two blocks plus 400 bytes (100 frames), so music played once from this file ends at the
        // third block boundary.
        m_Folder.Write("music.wav", Wav(d3d_test::PatternBytes(33076 * 2 + 400)));
        m_Manager = new SoundManagerfD(m_Sound, nullptr, "");
    }
    // The manager is deleted before the base fixture tears down the m_Sound it was built with.
    void TearDown() override {
        delete m_Manager;
        ManualSoundTest::TearDown();
    }
    std::string At(const char* Name) const { return m_Folder / Name; }

    tovrel_test::TempFolder m_Folder;
    SoundManagerfD* m_Manager = nullptr;
};

// An empty name succeeds and adds nothing. A repeated name keeps the first object. UPPER.WAV and
// missing.wav fail, leaving hit.wav and odd.wav.ogg as the table's 2 entries. hit.wav is 400
// bytes, or 100 frames, so after 200 frames it has ended.
TEST_F(SoundManagerfDTest, EffectsLoadOncePerNameAndOnlyFromNamesThatCallForAReader) {
    d3d_test::TraceLog traces;
    EXPECT_TRUE(m_Manager->_LoadSE(""));
    EXPECT_TRUE(m_Manager->SETable().empty());

    ASSERT_TRUE(m_Manager->_LoadSE(At("hit.wav").c_str()));
    auto* first = m_Manager->SETable().at(At("hit.wav"));
    ASSERT_TRUE(m_Manager->_LoadSE(At("hit.wav").c_str()));
    EXPECT_EQ(m_Manager->SETable().at(At("hit.wav")), first);

    // ".wav" anywhere, case-sensitive, wins over ".ogg".
    EXPECT_TRUE(m_Manager->_LoadSE(At("odd.wav.ogg").c_str()));
    EXPECT_TRUE(traces.Take().empty());
    EXPECT_FALSE(m_Manager->_LoadSE(At("UPPER.WAV").c_str()));
    EXPECT_EQ(traces.Take(), Traces{"Failed : SoundManagerfD::_LoadSE Open\n"});
    EXPECT_FALSE(m_Manager->_LoadSE(At("missing.wav").c_str()));
    EXPECT_EQ(traces.Take(),
              (Traces{"Failed : CWavReader::Open File Not Found\n", "Failed : SoundManagerfD::_LoadSE Open\n"}));
    EXPECT_EQ(m_Manager->SETable().size(), 2u);

    // An empty sound loads but never plays.
    EXPECT_TRUE(m_Manager->_LoadSE(At("empty.wav").c_str()));
    EXPECT_FALSE(m_Manager->_PlaySE(At("empty.wav").c_str()));
    // Discards the trace left by the failed play of the empty sound.
    traces.Take();

    ASSERT_TRUE(m_Manager->_PlaySE(At("hit.wav").c_str()));
    EXPECT_TRUE(m_Manager->_IsPlayingSE(At("hit.wav").c_str()));
    dsound_test::Advance(200);
    EXPECT_FALSE(m_Manager->_IsPlayingSE(At("hit.wav").c_str()));  // effects never loop
    EXPECT_FALSE(m_Manager->_PlaySE("never loaded"));
    EXPECT_FALSE(m_Manager->_UnloadSE("never loaded"));
    EXPECT_TRUE(m_Manager->_UnloadSE(At("hit.wav").c_str()));
    EXPECT_EQ(m_Manager->SETable().count(At("hit.wav")), 0u);
}

// The expected values fit 1000 × log10(Volume / 10000): 5000 gives about −301, 1000 gives −1000,
// and 0 goes to the floor of −10000. Volumes above 10000 clamp to 0, and negative volumes clamp to
// −10000.
TEST_F(SoundManagerfDTest, VolumesBecomeAttenuationsAndDamagedOnesAreTakenToTheNearestEnd) {
    ASSERT_TRUE(m_Manager->_LoadSE(At("hit.wav").c_str()));
    ASSERT_TRUE(m_Manager->_LoadVoice(At("voice.wav").c_str()));
    auto* effect = m_Manager->SETable().at(At("hit.wav"));
    auto* voice = m_Manager->VoiceTable().at(At("voice.wav"));
    struct Case {
        int Volume;
        long Attenuation;
    } cases[] = {{10000, 0}, {5000, -301}, {1000, -1000}, {0, -10000}, {20000, 0}, {-5, -10000}};
    for (const Case& c : cases) {
        m_Manager->_SetSEVolume(c.Volume);
        m_Manager->_SetVoiceVolume(c.Volume);
        EXPECT_EQ(effect->GetVolume(), c.Attenuation) << c.Volume;
        EXPECT_EQ(voice->GetVolume(), c.Attenuation) << c.Volume;
    }
    // Through the base: a default volume read out of range still plays.
    m_Manager->SetSEVolume(30000);
    EXPECT_TRUE(m_Manager->PlaySE(At("hit.wav").c_str()));
}

// Volume 5000 maps to −301 as it does for effects. For the manager, _PlayBGM(true) plays once:
// music.wav ends after 3 blocks. _PlayBGM(false) loops and is still playing after 6.
TEST_F(SoundManagerfDTest, MusicPlayedOnceEndsLoopedMusicGoesOnAndUnloadedMusicIsSilent) {
    d3d_test::TraceLog traces;
    m_Manager->_SetBGMVolume(5000);  // nothing loaded: no effect, no stop
    EXPECT_FALSE(m_Manager->_LoadBGM(At("missing.ogg").c_str()));
    EXPECT_EQ(traces.Take().back(), "Failed : SoundManagerfD::_LoadBGM Open\n");
    EXPECT_TRUE(m_Manager->_LoadBGM(""));

    ASSERT_TRUE(m_Manager->_LoadBGM(At("music.wav").c_str()));
    m_Manager->_SetBGMVolume(5000);
    EXPECT_EQ(m_Manager->BGM().GetVolume(), -301);
    ASSERT_TRUE(m_Manager->_PlayBGM(true));
    for (int i = 0; i < 3; ++i) Step(m_Manager->BGM(), 8269);
    EXPECT_FALSE(m_Manager->_IsPlayingBGM());

    ASSERT_TRUE(m_Manager->_PlayBGM(false));
    for (int i = 0; i < 6; ++i) Step(m_Manager->BGM(), 8269);
    EXPECT_TRUE(m_Manager->_IsPlayingBGM());
    EXPECT_TRUE(m_Manager->_StopBGM());
    EXPECT_FALSE(m_Manager->_IsPlayingBGM());

    // Once the music is unloaded, nothing reports playing and Play fails.
    EXPECT_TRUE(m_Manager->_UnloadBGM());
    EXPECT_FALSE(m_Manager->_IsPlayingBGM());
    EXPECT_FALSE(m_Manager->_PlayBGM(false));
}

// The second PlayBGMOnce must start the music again because the first play has already ended.
TEST_F(SoundManagerfDTest, TheBaseRulesRunOnTheBackEnd) {
    // Music played once through the base, then again once it has ended.
    ASSERT_TRUE(m_Manager->PlayBGMOnce(At("music.wav").c_str()));
    for (int i = 0; i < 3; ++i) Step(m_Manager->BGM(), 8269);
    EXPECT_FALSE(m_Manager->IsPlayingBGM(At("music.wav").c_str()));
    ASSERT_TRUE(m_Manager->PlayBGMOnce(At("music.wav").c_str()));
    EXPECT_TRUE(m_Manager->IsPlayingBGM(At("music.wav").c_str()));

    EXPECT_TRUE(m_Manager->LoadVoice(At("voice.wav").c_str()));
    EXPECT_TRUE(m_Manager->PlayVoice(At("voice.wav").c_str()));
    EXPECT_TRUE(m_Manager->IsPlayingVoice(At("voice.wav").c_str()));
    EXPECT_TRUE(m_Manager->StopAllVoice());
    EXPECT_FALSE(m_Manager->IsPlayingVoice(At("voice.wav").c_str()));
    EXPECT_TRUE(m_Manager->UnloadAllVoice());
    EXPECT_TRUE(m_Manager->VoiceTable().empty());
}

}  // namespace

namespace {

// A WAV of 24-bit samples: it opens, but no buffer takes it.
std::string Wav24() {
    // 24-bit stereo: 264600 = 44100 × 6 bytes a second, 6-byte frames, and 12 bytes of data, which
    // is two frames.
    std::string fmt = Le16(1) + Le16(2) + Le32(44100) + Le32(264600) + Le16(6) + Le16(24);
    std::string body = "WAVE" + std::string("fmt ") + Le32(16) + fmt + "data" + Le32(12) + std::string(12, '\1');
    return "RIFF" + Le32(body.size()) + body;
}

TEST_F(SoundManagerfDTest, EachSoundThatStaysSilentSaysWhyInOneLineNamingItsFile) {
    // The RIFF size 16 covers "WAVE", "LIST", its 4-byte size and "INFO"; the first chunk after
    // WAVE is LIST, not fmt.
    m_Folder.Write("list_first.wav", "RIFF" + Le32(16) + "WAVELIST" + Le32(4) + "INFO");
    m_Folder.Write("deep.wav", Wav24());
    // Two links, the second with serial 5 and mono 22050 Hz, so the format changes partway through
    // the file.
    m_Folder.Write("chained.ogg", tovrel_test::EncodeOgg(3000, 2, 44100, true) +
                                      d3d_test::WithSerial(tovrel_test::EncodeOgg(3000, 1, 22050, true), 5));
    struct Case {
        const char* Use;
        std::string Name;
        std::string Line;
    } cases[] = {
        {"se", At("missing.wav"), "not played: no such file"},
        {"se", At("list_first.wav"), "not played: its first chunk is not the format chunk"},
        {"voice", At("a.mp3"), "not played: its name holds neither \".wav\" nor \".ogg\""},
        {"se", At("deep.wav"), "not played: its format or length cannot be played"},
        {"se", At("empty.wav"), "not played: it holds no sound"},
        {"bgm", At("deep.wav"), "not played: its format cannot be played"},
        {"bgm", At("missing.ogg"), "not played: no such file"},
        {"se", At("chained.ogg"), "played only up to where a later part changes its rate or channels"},
        {"bgm", At("chained.ogg"), "played only up to where a later part changes its rate or channels"},
    };
    // Each load must print exactly one stderr line naming the file and its reason. deep.wav gets a
    // different reason as music than as an effect.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const std::string use = c.Use;
        // Any Use other than "se" or "voice" goes to music.
        if (use == "se") m_Manager->_LoadSE(c.Name.c_str());
        else if (use == "voice") m_Manager->_LoadVoice(c.Name.c_str());
        else m_Manager->_LoadBGM(c.Name.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Lumbrel2: sound \"" + c.Name + "\": " + c.Line + "\n")
            << c.Use << " " << c.Name;
    }
    // A sound that plays says nothing.
    testing::internal::CaptureStderr();
    // Loads that succeed must add nothing to stderr.
    EXPECT_TRUE(m_Manager->_LoadSE(At("voice.wav").c_str()));
    EXPECT_TRUE(m_Manager->_LoadBGM(At("music.wav").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SoundManagerfDTest, AChainedOggEndsWhereItsFormatChangesAsEffectAndAsMusic) {
    const std::string first = tovrel_test::EncodeOgg(3000, 2, 44100, true);
    // The first link has 3000 stereo frames at 44100 Hz; the second link changes to mono 22050 Hz.
    m_Folder.Write("chained.ogg", first + d3d_test::WithSerial(tovrel_test::EncodeOgg(40000, 1, 22050, true), 5));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_Manager->_LoadSE(At("chained.ogg").c_str()));
    ASSERT_TRUE(m_Manager->_LoadBGM(At("chained.ogg").c_str()));
    // Drops the format-change warnings, which the previous test already checks.
    testing::internal::GetCapturedStderr();
    // The effect holds the first link's 3000 frames and ends after them.
    ASSERT_TRUE(m_Manager->_PlaySE(At("chained.ogg").c_str()));
    dsound_test::Advance(3000);
    EXPECT_FALSE(m_Manager->_IsPlayingSE(At("chained.ogg").c_str()));
    // The music played once ends at the first block boundary after them.
    auto& music = m_Manager->BGM();
    ASSERT_TRUE(m_Manager->_PlayBGM(true));
    // GetBlockSize() / 4 is one block in frames for 16-bit stereo. The 3000 frames fit in one
    // block, so music played once ends at the first boundary.
    Step(music, music.GetBlockSize() / 4);
    EXPECT_FALSE(m_Manager->_IsPlayingBGM());
}

TEST_F(SoundManagerfDTest, AnOggOfOneFrameLoopedAsMusicRepeatsItsFrame) {
    m_Folder.Write("one.ogg", tovrel_test::EncodeOgg(1, 2, 44100));
    // Decodes the single frame directly, so the test knows which two samples the looped music must
    // repeat.
    nsDX9T::nsSound::nsISoundReader::COggReader reader(new nsDX9T::nsFile::nsFileReader::CFileReader, At("one.ogg"));
    ASSERT_EQ(reader.GetLength(), 1u);
    int16_t frame[2] = {};
    unsigned got = 0;
    ASSERT_TRUE(reader.Read(frame, 4, &got));
    ASSERT_EQ(got, 4u);

    ASSERT_TRUE(m_Manager->_LoadBGM(At("one.ogg").c_str()));
    ASSERT_TRUE(m_Manager->_PlayBGM(false));
    auto& music = m_Manager->BGM();
    dsound_test::TakeCapture();
    for (int step = 0; step < 8; ++step) Step(music, music.GetBlockSize() / 4);
    EXPECT_TRUE(m_Manager->_IsPlayingBGM());
    const auto heard = dsound_test::TakeCapture();
    // Eight blocks of GetBlockSize() bytes each, at 2 bytes a captured sample.
    ASSERT_EQ(heard.size(), size_t(8) * music.GetBlockSize() / 2);
    size_t wrong = 0;
    for (size_t i = 0; i < heard.size(); ++i)
        if (heard[i] != frame[i % 2]) ++wrong;
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
