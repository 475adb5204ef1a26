/*
 * Tests COggReader, which decodes an Ogg Vorbis stream read through a file reader into 16-bit PCM,
 * against libvorbisfile decoding the same file on its own. SetUpTestSuite encodes a stereo tone of
 * 30000 frames at 44100 Hz once and shares it. Each test writes that tone, or a stream built from
 * it, into its own TempFolder. It then opens the file through a CFileReader or a CFilePackReader
 * and reads it in chunks with ReadAll. The tests check the format, length, loop points, seeking,
 * the end state and the trace lines logged on failure, including for damaged, chained, mislabelled
 * and oversized streams.
 */
#include "OggPages.h"
#include "TraceLog.h"
#include "files/CFilePackReader.h"
#include "files/CFileReader.h"
#include "sound/COggReader.h"
#include "support/OggFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using d3d_test::TraceLog;
using nsDX9T::nsFile::nsFileReader::CFileReader;
using nsDX9T::nsFramework::nsFilePack::CFilePackReader;
using nsDX9T::nsFramework::nsFilePack::FilePackDirectory;
using nsDX9T::nsSound::nsISoundReader::COggReader;
using tovrel_test::EncodeOgg;
using tovrel_test::TempFolder;
using Traces = std::vector<std::string>;

namespace {

// Decodes with vorbisfile straight from the file, as the reference.
std::string DecodeStraight(const std::string& Path) {
    OggVorbis_File File;
    EXPECT_EQ(ov_fopen(Path.c_str(), &File), 0);
    std::string Out;
    char Buffer[4096];
    // The ov_read arguments ask for little-endian (0), 2-byte words and signed samples (1), the
    // layout the reader is compared in, so the two results can be compared as whole byte strings.
    long n;
    while ((n = ov_read(&File, Buffer, sizeof Buffer, 0, 2, 1, nullptr)) > 0) Out.append(Buffer, n);
    ov_clear(&File);
    return Out;
}

// Takes a read that returns fewer bytes than asked as the end. With Chunk 4000 and the 120000
// bytes of the tone, the loop makes 30 full reads and then one that returns 0.
std::string ReadAll(COggReader& Reader, unsigned Chunk = 4096) {
    std::string Out;
    std::vector<char> Buffer(Chunk);
    unsigned Read = 0;
    do {
        EXPECT_TRUE(Reader.Read(Buffer.data(), Chunk, &Read));
        Out.append(Buffer.data(), Read);
    } while (Read == Chunk);
    return Out;
}

// Index counts samples across channels: frame i, channel c of a stereo stream is sample 2 * i + c,
// stored low byte first.
int16_t SampleAt(const std::string& Pcm, size_t Index) {
    return static_cast<int16_t>(uint8_t(Pcm[2 * Index]) | uint8_t(Pcm[2 * Index + 1]) << 8);
}

class OggReader : public testing::Test {
protected:
    // The tone is encoded once per suite and only read afterwards. Each test writes it into the
    // TempFolder of its own fixture instance.
    static void SetUpTestSuite() { s_Stereo = new std::string(EncodeOgg(kFrames, 2, 44100)); }
    static void TearDownTestSuite() { delete s_Stereo; }

    static constexpr unsigned kFrames = 30000;
    static std::string* s_Stereo;
    TempFolder Folder;
};
std::string* OggReader::s_Stereo = nullptr;

}  // namespace

TEST_F(OggReader, DecodesTheWholeFileExactlyInLengthAndCloseInValue) {
    Folder.Write("tone.ogg", *s_Stereo);
    COggReader Reader(new CFileReader, Folder / "tone.ogg");
    ASSERT_TRUE(Reader.IsOpen());
    WAVEFORMATEX Format;
    // Filling the struct with 0xAB first lets the cbSize check below show that GetFormat leaves
    // that field untouched.
    std::memset(&Format, 0xAB, sizeof Format);
    Reader.GetFormat(&Format);
    EXPECT_EQ(Format.wFormatTag, 1);
    EXPECT_EQ(Format.nChannels, 2);
    EXPECT_EQ(Format.nSamplesPerSec, 44100u);
    // The derived fields follow from 2 channels of 2 bytes: 4 bytes per block and 44100 * 4 =
    // 176400 bytes per second.
    EXPECT_EQ(Format.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(Format.nBlockAlign, 4);
    EXPECT_EQ(Format.wBitsPerSample, 16);
    EXPECT_EQ(Format.cbSize, 0xABAB);
    // Length, loop end and Tell count frames, not bytes.
    EXPECT_EQ(Reader.GetLength(), kFrames);
    EXPECT_EQ(Reader.GetLoopStart(), 0u);
    EXPECT_EQ(Reader.GetLoopEnd(), kFrames);
    EXPECT_EQ(Reader.GetLoopCount(), 0);
    EXPECT_EQ(Reader.Tell(), 0u);
    EXPECT_FALSE(Reader.IsEOF());

    const std::string Pcm = ReadAll(Reader, 4000);
    // 30000 frames of 4 bytes each make 120000 bytes.
    ASSERT_EQ(Pcm.size(), size_t(kFrames) * 4);
    EXPECT_TRUE(Reader.IsEOF());
    EXPECT_EQ(Reader.Tell(), kFrames);
    EXPECT_TRUE(Pcm == DecodeStraight(Folder / "tone.ogg"));
    double Squares = 0;
    for (unsigned i = 0; i < kFrames; ++i)
        for (int c = 0; c < 2; ++c) {
            // Scales each sample to [-1, 1) and takes its difference from the tone generator's
            // value for that frame and channel.
            double Error = SampleAt(Pcm, 2 * i + c) / 32768.0 - tovrel_test::OggTestTone(i, c, 44100);
            Squares += Error * Error;
        }
    // This is the root mean square error over all 60000 samples.
    EXPECT_LT(std::sqrt(Squares / (2 * kFrames)), 0.01);

    // At the end a read succeeds with nothing; a seek back clears the end.
    char Buffer[64];
    // Read starts at 99, so the 0 expected below can only have been written by the reader.
    unsigned Read = 99;
    EXPECT_TRUE(Reader.Read(Buffer, sizeof Buffer, &Read));
    EXPECT_EQ(Read, 0u);
    EXPECT_TRUE(Reader.Seek(0));
    EXPECT_FALSE(Reader.IsEOF());
    EXPECT_TRUE(ReadAll(Reader, 4096) == Pcm);
}

TEST_F(OggReader, LoopsBySeekingSampleExactly) {
    Folder.Write("tone.ogg", *s_Stereo);
    COggReader Reader(new CFileReader, Folder / "tone.ogg");
    ASSERT_TRUE(Reader.IsOpen());
    const std::string Pcm = ReadAll(Reader);
    // Covers the first two frames, one in the middle and the last. For 29999, Expected is min(400,
    // 1 * 4) = 4 bytes.
    for (unsigned Start : {12345u, 0u, 29999u, 1u}) {
        ASSERT_TRUE(Reader.Seek(Start)) << Start;
        EXPECT_EQ(Reader.Tell(), Start);
        std::vector<char> Buffer(400);
        unsigned Read = 0;
        ASSERT_TRUE(Reader.Read(Buffer.data(), 400, &Read));
        const unsigned Expected = std::min(400u, (kFrames - Start) * 4);
        EXPECT_EQ(Read, Expected) << Start;
        EXPECT_TRUE(std::string(Buffer.data(), Read) == Pcm.substr(size_t(Start) * 4, Expected)) << Start;
    }
    // The end itself is a place to seek to.
    ASSERT_TRUE(Reader.Seek(kFrames));
    unsigned Read = 1;
    char Buffer[16];
    EXPECT_TRUE(Reader.Read(Buffer, sizeof Buffer, &Read));
    EXPECT_EQ(Read, 0u);
    EXPECT_TRUE(Reader.IsEOF());
    TraceLog Log;
    // Seeking one frame past the length is refused with a trace and leaves the reader at its end.
    EXPECT_FALSE(Reader.Seek(kFrames + 1));
    EXPECT_EQ(Log.Take(), Traces{"Failed : COggReader::Seek Seek Disable\n"});
    EXPECT_TRUE(Reader.IsEOF());
}

TEST_F(OggReader, ReadsAnEntryOfAPackAsTheLooseFile) {
    Folder.Write("tone.ogg", *s_Stereo);
    // The tone sits after ten bytes of digits and is followed by bytes that begin like another Ogg
    // page. The reader must keep to the entry's span rather than decode whatever follows it.
    Folder.Write("music.pak", "0123456789" + *s_Stereo + "OggS trailing bytes");
    FilePackDirectory Directory;
    // The entry's pair is the prefix's 10 bytes and the tone's size, which place the tone inside
    // the pack.
    Directory.Packs[Folder / "music.pak"]["bgm\\tone.ogg"] = {10, s_Stereo->size()};
    COggReader Reader(new CFilePackReader(&Directory, Folder / "music.pak"), "bgm\\tone.ogg");
    ASSERT_TRUE(Reader.IsOpen());
    EXPECT_EQ(Reader.GetLength(), kFrames);
    EXPECT_TRUE(ReadAll(Reader) == DecodeStraight(Folder / "tone.ogg"));
}

TEST_F(OggReader, MonoAtAnotherRate) {
    Folder.Write("mono.ogg", EncodeOgg(5000, 1, 22050));
    COggReader Reader(new CFileReader, Folder / "mono.ogg");
    ASSERT_TRUE(Reader.IsOpen());
    WAVEFORMATEX Format{};
    Reader.GetFormat(&Format);
    EXPECT_EQ(Format.nChannels, 1);
    EXPECT_EQ(Format.nSamplesPerSec, 22050u);
    // 22050 frames a second times 1 channel of 2 bytes gives 44100 bytes a second. 5000 frames
    // give 10000 bytes.
    EXPECT_EQ(Format.nAvgBytesPerSec, 44100u);
    EXPECT_EQ(Format.nBlockAlign, 2);
    EXPECT_EQ(Reader.GetLength(), 5000u);
    EXPECT_EQ(ReadAll(Reader).size(), 10000u);
}

TEST_F(OggReader, FilesThatDoNotOpen) {
    TraceLog Log;
    // An empty path leaves the reader closed. Read, Seek and Tell each log a "Not Open" trace,
    // while GetLength returns 0 without one.
    COggReader Closed(new CFileReader, "");
    EXPECT_FALSE(Closed.IsOpen());
    char Buffer[8];
    EXPECT_FALSE(Closed.Read(Buffer, sizeof Buffer, nullptr));
    EXPECT_FALSE(Closed.Seek(0));
    EXPECT_EQ(Closed.Tell(), 0u);
    EXPECT_EQ(Closed.GetLength(), 0u);
    EXPECT_EQ(Log.Take(), (Traces{"Failed : COggReader::Read Not Open\n", "Failed : COggReader::Seek Not Open\n",
                                  "Failed : COggReader::Tell Not Open\n"}));

    const std::string Missing = Folder / "missing.ogg";
    COggReader NoFile(new CFileReader, Missing);
    EXPECT_FALSE(NoFile.IsOpen());
    // A missing file logs two lines, one from the inner file class and one naming the path.
    EXPECT_EQ(Log.Take(), (Traces{"Failed : COggFile::Open File Not Found\n",
                                  "Failed : COggReader::Open File Not Found(" + Missing + ")\n"}));

    // Not Ogg at all, and an Ogg cut after its headers' first page.
    for (const std::string& Bytes : {std::string("RIFF not an ogg file at all"), s_Stereo->substr(0, 60)}) {
        Folder.Write("bad.ogg", Bytes);
        auto* File = new CFileReader;
        COggReader Bad(File, Folder / "bad.ogg");
        EXPECT_FALSE(Bad.IsOpen());
        // The reader took the new CFileReader and the test never deletes it. The pointer kept here
        // only shows that the refusal closed the file again.
        EXPECT_FALSE(File->IsOpen());
        EXPECT_EQ(Log.Take(), Traces{"Failed : COggReader::Open File Not Found\n"});
    }
    // A reader that failed opens a good file later.
    Folder.Write("tone.ogg", *s_Stereo);
    // A reader whose first open failed can still open a good file. Once it is open, a second Open
    // is refused.
    EXPECT_TRUE(Closed.Open(Folder / "tone.ogg"));
    EXPECT_FALSE(Closed.Open(Folder / "tone.ogg"));
    EXPECT_EQ(Log.Take(), Traces{"Failed : COggReader::Open Data Already Exists\n"});
}

TEST_F(OggReader, DecodingGoesOnPastAGapInTheData) {
    // Split the file into its pages and drop one in the middle of the audio.
    const std::string Ogg = EncodeOgg(kFrames, 2, 44100, true);
    std::vector<std::string> Pages;
    for (size_t At = 0; At < Ogg.size();) {
        const unsigned char* Head = reinterpret_cast<const unsigned char*>(Ogg.data() + At);
        ASSERT_EQ(std::memcmp(Head, "OggS", 4), 0);
        // An Ogg page is a 27-byte header, then a segment table of Head[26] lacing bytes, then as
        // many data bytes as those lacing values add up to.
        size_t Length = 27 + Head[26];
        for (int i = 0; i < Head[26]; ++i) Length += Head[27 + i];
        Pages.push_back(Ogg.substr(At, Length));
        At += Length;
    }
    // With at least six pages, the dropped page is index size / 2, for example page 3 of 6.
    ASSERT_GE(Pages.size(), 6u);
    std::string Holed;
    for (size_t i = 0; i < Pages.size(); ++i)
        if (i != Pages.size() / 2) Holed += Pages[i];
    Folder.Write("holed.ogg", Holed);
    COggReader Reader(new CFileReader, Folder / "holed.ogg");
    ASSERT_TRUE(Reader.IsOpen());
    const std::string Pcm = ReadAll(Reader);
    EXPECT_TRUE(Reader.IsEOF());
    // Everything but the lost page arrives, the end of the file included.
    EXPECT_GT(Pcm.size(), size_t(kFrames) * 4 * 3 / 4);
    EXPECT_LT(Pcm.size(), size_t(kFrames) * 4);
}

TEST_F(OggReader, ALastPageThatClaimsMoreSamplesClaimsThemButDeliversWhatTheFileHolds) {
    // Pages of their own: the first audio page's granule tells where the
    // samples begin, the last one's claim where they end.
    Folder.Write("claim.ogg", d3d_test::WithLastGranule(EncodeOgg(kFrames, 2, 44100, true), 67000000));
    COggReader Reader(new CFileReader, Folder / "claim.ogg");
    ASSERT_TRUE(Reader.IsOpen());
    // The length reported is the last page's claimed granule, not the number of frames the file
    // can deliver.
    EXPECT_EQ(Reader.GetLength(), 67000000u);
    // A 1 MiB chunk makes ReadAll end on the first short read.
    const std::string Pcm = ReadAll(Reader, 1 << 20);
    EXPECT_TRUE(Reader.IsEOF());
    EXPECT_TRUE(Pcm == DecodeStraight(Folder / "claim.ogg"));
    // At most (30000 + 8192) * 4 = 152768 bytes arrive, far fewer than the claim.
    EXPECT_LT(Pcm.size(), size_t(kFrames + 8192) * 4);
}

TEST_F(OggReader, AChainedFileEndsWhereALaterLinkChangesItsFormat) {
    // The second link is given serial 77 and differs from the first in channels, in rate, or not
    // at all.
    const std::string First = EncodeOgg(kFrames, 2, 44100, true);
    Folder.Write("first.ogg", First);
    const std::string Reference = DecodeStraight(Folder / "first.ogg");
    struct Case {
        const char* Name;
        std::string Second;
        bool Changes;
    } Cases[] = {
        {"mono", d3d_test::WithSerial(EncodeOgg(20000, 1, 44100, true), 77), true},
        {"rate", d3d_test::WithSerial(EncodeOgg(20000, 2, 22050, true), 77), true},
        {"same", d3d_test::WithSerial(EncodeOgg(20000, 2, 44100, true), 77), false},
    };
    for (const Case& C : Cases) {
        Folder.Write("chained.ogg", First + C.Second);
        COggReader Reader(new CFileReader, Folder / "chained.ogg");
        ASSERT_TRUE(Reader.IsOpen()) << C.Name;
        // When the format changes, the reader stops after the first link's 30000 frames. When it
        // stays the same, both links play, 50000 frames in all.
        EXPECT_EQ(Reader.EndsAtFormatChange(), C.Changes) << C.Name;
        EXPECT_EQ(Reader.GetLength(), C.Changes ? kFrames : kFrames + 20000) << C.Name;
        // A second lap after seeking back to 0 checks that the stop at the format change holds
        // again.
        for (int Lap = 0; Lap < 2; ++Lap) {
            const std::string Pcm = ReadAll(Reader);
            EXPECT_TRUE(Reader.IsEOF());
            if (C.Changes) EXPECT_TRUE(Pcm == Reference) << C.Name;
            else EXPECT_EQ(Pcm.size(), size_t(kFrames + 20000) * 4) << C.Name;
            // Nothing of the other format comes after the end either.
            unsigned Read = 1;
            char Buffer[64];
            EXPECT_TRUE(Reader.Read(Buffer, sizeof Buffer, &Read));
            EXPECT_EQ(Read, 0u);
            ASSERT_TRUE(Reader.Seek(0));
        }
    }
}

TEST_F(OggReader, HeadersLargerThanTheLimitAreRefusedBeforeTheyAreGathered) {
    TraceLog Log;
    // A 1 MiB comment stays under the limit, so the file opens and decodes to the same audio as
    // the plain tone.
    Folder.Write("small.ogg", d3d_test::WithComment(*s_Stereo, 1 << 20));
    COggReader Small(new CFileReader, Folder / "small.ogg");
    ASSERT_TRUE(Small.IsOpen());
    Folder.Write("tone.ogg", *s_Stereo);
    EXPECT_TRUE(ReadAll(Small) == DecodeStraight(Folder / "tone.ogg"));

    // The stream is made 1 MiB larger than kMaxBytesWithoutSound. Refusal() reports the limit in
    // words, and the file reader is closed again.
    const size_t Huge = COggReader::kMaxBytesWithoutSound + (1 << 20);
    Folder.Write("huge.ogg", d3d_test::WithComment(*s_Stereo, Huge));
    auto* File = new CFileReader;
    COggReader Refused(File, Folder / "huge.ogg");
    EXPECT_FALSE(Refused.IsOpen());
    EXPECT_FALSE(File->IsOpen());
    EXPECT_EQ(Refused.Refusal(), "its headers are larger than 16 MiB");
    // Drops whatever traces the refusal logged.
    Log.Take();
}
