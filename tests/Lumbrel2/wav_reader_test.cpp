/*
 * Builds RIFF/WAVE files byte by byte in a temporary folder and checks CWavReader through the
 * ISoundReader calls the sound code uses: the format, the length in frames, reads, seeks and Tell,
 * the refusal of malformed headers with a reason in plain words, the cost of stepping over many
 * chunks, truncated data, entries inside a pack, and MakeSoundReader choosing a reader by file
 * name. The small helpers compose every file, so each case differs from a valid file by exactly
 * the bytes it names. A TraceLog gathers the "Failed" lines the reader writes, and each Take
 * empties it, so every expectation sees only the traces since the previous Take.
 */
#include "TraceLog.h"
#include "files/CFilePackReader.h"
#include "files/CFileReader.h"
#include "sound/CWavReader.h"
#include "sound/MakeSoundReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using d3d_test::TraceLog;
using nsDX9T::nsFile::nsFileReader::CFileReader;
using nsDX9T::nsFramework::nsFilePack::CFilePackReader;
using nsDX9T::nsFramework::nsFilePack::FilePackDirectory;
using nsDX9T::nsSound::nsISoundReader::CWavReader;
using nsDX9T::nsSound::nsISoundReader::ISoundReader;
using nsDX9T::nsSound::nsISoundReader::MakeSoundReader;
using tovrel_test::TempFolder;
using Traces = std::vector<std::string>;

namespace {

// Little-endian, low byte first: Le32(0x01020304) gives the bytes 04 03 02 01, as RIFF stores its
// sizes.
std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint16_t v) { return {char(v), char(v >> 8)}; }
// A chunk is a 4-byte id, the body's size in 32 bits, then the body, with no pad byte after an odd
// size; the odd-size cases below rely on that.
std::string Chunk(const std::string& Id, const std::string& Body) { return Id + Le32(Body.size()) + Body; }

// The format chunk's body: the 16 PCM bytes, then Extra bytes.
std::string Format(uint16_t Tag, uint16_t Channels, uint32_t Rate, uint16_t Bits, size_t Extra = 0,
                   uint16_t BlockAlign = 0xFFFF) {
    // 0xFFFF asks for the usual block alignment, Channels * Bits / 8: 2 channels of 16 bits give
    // 4, and nAvgBytesPerSec becomes 44100 * 4 = 176400; passing 0 builds the "block alignment 0"
    // case.
    if (BlockAlign == 0xFFFF) BlockAlign = uint16_t(Channels * Bits / 8);
    return Le16(Tag) + Le16(Channels) + Le32(Rate) + Le32(Rate * BlockAlign) + Le16(BlockAlign) + Le16(Bits) +
           std::string(Extra, '\x7');
}

// The RIFF size counts the "WAVE" tag as well as the chunks, hence the 4.
std::string Riff(const std::string& Chunks) { return "RIFF" + Le32(4 + Chunks.size()) + "WAVE" + Chunks; }

// Frame i of 16-bit stereo: left i, right -i.
std::string StereoFrames(unsigned Count) {
    std::string Bytes;
    // The right sample wraps as two's complement: frame 1 is the bytes 01 00 FF FF, so every frame
    // differs and misplaced bytes show up when compared.
    for (unsigned i = 0; i < Count; ++i) Bytes += Le16(uint16_t(i)) + Le16(uint16_t(-int(i)));
    return Bytes;
}

// Every call overwrites a.wav in the folder, so a test holds only one of these files at a time.
std::unique_ptr<CWavReader> OpenWav(const TempFolder& Folder, const std::string& Bytes) {
    Folder.Write("a.wav", Bytes);
    return std::make_unique<CWavReader>(new CFileReader, Folder / "a.wav");
}

}  // namespace

// The format chunk carries 2 extra bytes (18 in all) and a LIST chunk precedes the data, so the
// reader must step over both to reach the data chunk.
TEST(WavReader, ReadsSeeksAndTellsInFrames) {
    TempFolder Folder;
    const std::string Pcm = StereoFrames(1000);
    // A longer format chunk and a list chunk before the data.
    auto Reader = OpenWav(Folder, Riff(Chunk("fmt ", Format(1, 2, 44100, 16, 2)) + Chunk("LIST", "INFOabc") +
                                       Chunk("data", Pcm)));
    ASSERT_TRUE(Reader->IsOpen());
    WAVEFORMATEX Got;
    // Filling with 0xAB shows what GetFormat writes: cbSize keeps 0xABAB, so only the 16 PCM
    // fields are set.
    std::memset(&Got, 0xAB, sizeof Got);
    Reader->GetFormat(&Got);
    EXPECT_EQ(Got.wFormatTag, 1);
    EXPECT_EQ(Got.nChannels, 2);
    EXPECT_EQ(Got.nSamplesPerSec, 44100u);
    EXPECT_EQ(Got.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(Got.nBlockAlign, 4);
    EXPECT_EQ(Got.wBitsPerSample, 16);
    EXPECT_EQ(Got.cbSize, 0xABAB);
    EXPECT_EQ(Reader->GetLength(), 1000u);
    EXPECT_EQ(Reader->GetLoopStart(), 0u);
    EXPECT_EQ(Reader->GetLoopEnd(), 1000u);
    EXPECT_EQ(Reader->GetLoopCount(), 0);
    EXPECT_EQ(Reader->Tell(), 0u);
    EXPECT_FALSE(Reader->IsEOF());

    std::string Buffer(4096, '\0');
    unsigned Read = 0;
    // Read counts bytes while Tell counts frames: 400 bytes of 4-byte frames leave the position at
    // frame 100.
    ASSERT_TRUE(Reader->Read(Buffer.data(), 400, &Read));
    EXPECT_EQ(Read, 400u);
    EXPECT_EQ(Reader->Tell(), 100u);
    // Asking for 4096 bytes when 3600 remain yields the 3600; a later read at the end still
    // succeeds, with 0 bytes.
    ASSERT_TRUE(Reader->Read(Buffer.data() + 400, 4096, &Read));
    EXPECT_EQ(Read, 3600u);
    EXPECT_TRUE(Buffer.substr(0, 4000) == Pcm);
    EXPECT_TRUE(Reader->IsEOF());
    EXPECT_TRUE(Reader->Read(Buffer.data(), 4096, &Read));
    EXPECT_EQ(Read, 0u);

    TraceLog Log;
    // Seeking exactly to the end (frame 1000) is allowed, while frame 1001 is refused.
    EXPECT_TRUE(Reader->Seek(1000));
    EXPECT_TRUE(Reader->IsEOF());
    EXPECT_FALSE(Reader->Seek(1001));
    EXPECT_EQ(Log.Take(), Traces{"Failed : CWavReader::Seek Sample Too Large\n"});
    // A frame count whose byte offset wraps in 32 bits is still too large.
    EXPECT_FALSE(Reader->Seek(0x40000000u));
    EXPECT_EQ(Log.Take(), Traces{"Failed : CWavReader::Seek Sample Too Large\n"});
    // Frame 250 starts at byte 250 * 4 = 1000 of the data.
    ASSERT_TRUE(Reader->Seek(250));
    EXPECT_EQ(Reader->Tell(), 250u);
    ASSERT_TRUE(Reader->Read(Buffer.data(), 4, nullptr));
    EXPECT_EQ(Buffer.substr(0, 4), Pcm.substr(1000, 4));
    EXPECT_FALSE(Reader->Open(Folder / "a.wav"));
    EXPECT_EQ(Log.Take(), Traces{"Failed : CWavReader::Open Data Already Exists\n"});
}

// Each case rewrites bad.wav and opens it afresh: every refusal must close the file, write one
// trace, leave the length at 0 and IsEOF false, and give the reason in Refusal.
TEST(WavReader, MalformedHeadersAreRefusedAndTheFileClosed) {
    const std::string Fmt = Chunk("fmt ", Format(1, 1, 22050, 8));
    const std::string Data = Chunk("data", "abcd");
    const std::string NoData = "no data chunk where its chunk sizes lead";
    struct Case {
        const char* What;
        std::string Bytes;
        std::string Why;  // the refusal in plain words
    } Cases[] = {
        {"too short for a header", Riff(Fmt).substr(0, 10), "too short for a RIFF/WAVE header"},
        {"cut inside the format", Riff(Fmt).substr(0, 30), "its format chunk is cut short"},
        {"not RIFF", "RIFX" + Riff(Fmt + Data).substr(4), "not a RIFF/WAVE file"},
        {"not WAVE", Riff(Fmt + Data).replace(8, 4, "AVI "), "not a RIFF/WAVE file"},
        {"no format first", Riff(Data + Fmt), "its first chunk is not the format chunk"},
        {"a list before the format", Riff(Chunk("LIST", "INFO") + Fmt + Data),
         "its first chunk is not the format chunk"},
        {"extensible tag", Riff(Chunk("fmt ", Format(0xFFFE, 2, 44100, 16, 22)) + Data),
         "its format is not plain PCM (format tag 1)"},
        {"float tag", Riff(Chunk("fmt ", Format(3, 2, 44100, 32)) + Data),
         "its format is not plain PCM (format tag 1)"},
        {"block alignment 0", Riff(Chunk("fmt ", Format(1, 2, 44100, 16, 0, 0)) + Data), "its block alignment is 0"},
        {"format chunk of 14 bytes", Riff(Chunk("fmt ", Format(1, 1, 22050, 8).substr(0, 14)) + Data),
         "its format chunk is shorter than 16 bytes"},
        {"no data chunk", Riff(Fmt + Chunk("LIST", "xxxx")), NoData},
        // An odd size counted without its pad byte misses the next chunk.
        {"an odd chunk and its pad before the data", Riff(Fmt + Chunk("odd ", "xyz") + '\0' + Data), NoData},
        {"data after the RIFF end", "RIFF" + Le32(4 + Fmt.size()) + "WAVE" + Fmt + Data, NoData},
        {"chunk sizes that would wrap", Riff(Fmt + "junk" + Le32(0xFFFFFFF0u) + Data), NoData},
        {"a RIFF size beyond the file", "RIFF" + Le32(0xFFFFFFF0u) + "WAVE" + Fmt + Chunk("LIST", ""), NoData},
        {"empty file", "", "too short for a RIFF/WAVE header"},
    };
    TempFolder Folder;
    TraceLog Log;
    for (const Case& c : Cases) {
        Folder.Write("bad.wav", c.Bytes);
        auto* File = new CFileReader;
        CWavReader Reader(File, Folder / "bad.wav");
        EXPECT_FALSE(Reader.IsOpen()) << c.What;
        EXPECT_FALSE(File->IsOpen()) << c.What;
        EXPECT_EQ(Log.Take(), Traces{"Failed : CWavReader::Open Unknown Format\n"}) << c.What;
        EXPECT_EQ(Reader.Refusal(), c.Why) << c.What;
        EXPECT_EQ(Reader.GetLength(), 0u) << c.What;
        EXPECT_FALSE(Reader.IsEOF()) << c.What;
    }
    // The same reader opens a good file afterwards.
    Folder.Write("good.wav", Riff(Fmt + Data));
    // A reader made with an empty name is not open: Read and Seek fail with a trace and Tell gives
    // 0. After a missing file, the same reader opens a good one, and Refusal is cleared to "".
    CWavReader Reader(new CFileReader, "");
    EXPECT_FALSE(Reader.IsOpen());
    EXPECT_FALSE(Reader.Read(nullptr, 4, nullptr));
    EXPECT_FALSE(Reader.Seek(0));
    EXPECT_EQ(Reader.Tell(), 0u);
    EXPECT_FALSE(Reader.Open(Folder / "missing.wav"));
    EXPECT_EQ(Log.Take(), (Traces{"Failed : CWavReader::Read Not Open\n", "Failed : CWavReader::Seek Not Open\n",
                                  "Failed : CWavReader::Open File Not Found\n"}));
    EXPECT_EQ(Reader.Refusal(), "no such file");
    EXPECT_TRUE(Reader.Open(Folder / "good.wav"));
    EXPECT_EQ(Reader.Refusal(), "");
    // Mono 8-bit frames are 1 byte each, so the 4 data bytes are 4 frames.
    EXPECT_EQ(Reader.GetLength(), 4u);
}

TEST(WavReader, ChunksOfOddAndEmptySizes) {
    TempFolder Folder;
    const std::string Fmt = Chunk("fmt ", Format(1, 1, 8000, 8));
    // Odd sizes are taken as stored: the next chunk follows at once.
    auto Odd = OpenWav(Folder, Riff(Fmt + Chunk("odd ", "xyz") + Chunk("data", "\x80\x81")));
    ASSERT_TRUE(Odd->IsOpen());
    EXPECT_EQ(Odd->GetLength(), 2u);
    // An empty data chunk opens with length 0, is at its end at once, and still accepts Seek(0).
    auto Empty = OpenWav(Folder, Riff(Fmt + Chunk("data", "")));
    ASSERT_TRUE(Empty->IsOpen());
    EXPECT_EQ(Empty->GetLength(), 0u);
    EXPECT_TRUE(Empty->IsEOF());
    EXPECT_TRUE(Empty->Seek(0));
}

// Counts the reads and seeks that reach the file.
class CountingFileReader : public CFileReader {
public:
    // Counts only the calls that go through these overrides, which is how the next test measures
    // the reads and seeks CWavReader makes while walking the chunks.
    size_t Reads = 0, Seeks = 0;
    size_t fread(void* Buffer, size_t Size, size_t Count) override {
        ++Reads;
        return CFileReader::fread(Buffer, Size, Count);
    }
    bool fseek(long Offset, int Origin) override {
        ++Seeks;
        return CFileReader::fseek(Offset, Origin);
    }
};

// Two runs of 200000 empty 8-byte chunks are 3,200,000 bytes of headers: 3200000 / 65536 is 48,
// plus 1 gives 49 windows, so at most 53 reads and 57 seeks are allowed. The 3 MiB LIST chunk
// between the runs has to be seeked past; reading it would break the read bound.
TEST(WavReader, AWalkOverManyEmptyChunksCostsWhatTheirBytesCost) {
    TempFolder Folder;
    const unsigned Chunks = 200000;  // 1.6 MB of chunk headers
    std::string Empty;
    for (unsigned i = 0; i < Chunks; ++i) Empty += Chunk("junk", "");
    const std::string Pcm = StereoFrames(500);
    // A large chunk among them is stepped over, not read.
    const std::string Bytes = Riff(Chunk("fmt ", Format(1, 2, 44100, 16)) + Empty +
                                   Chunk("LIST", std::string(3 << 20, 'L')) + Empty + Chunk("data", Pcm));
    Folder.Write("many.wav", Bytes);
    auto* File = new CountingFileReader;
    CWavReader Reader(File, Folder / "many.wav");
    ASSERT_TRUE(Reader.IsOpen());
    EXPECT_EQ(Reader.GetLength(), 500u);
    // One read a window of 64 KiB of headers, give or take the ends.
    const size_t Windows = 2 * Chunks * 8 / (64 * 1024) + 1;
    EXPECT_LE(File->Reads, Windows + 4);
    EXPECT_LE(File->Seeks, Windows + 8);
    std::string Buffer(2000, '\0');
    unsigned Read = 0;
    ASSERT_TRUE(Reader.Read(Buffer.data(), 2000, &Read));
    EXPECT_EQ(Read, 2000u);
    EXPECT_TRUE(Buffer == Pcm);
}

TEST(WavReader, ATruncatedDataChunkEndsWhereTheFileDoes) {
    TempFolder Folder;
    const std::string Pcm = StereoFrames(300);
    std::string Bytes = Riff(Chunk("fmt ", Format(1, 2, 44100, 16)) + Chunk("data", StereoFrames(1000)));
    // The file is 44 bytes of header before the data plus 4000 of data, 4044 in all; cutting 2798
    // leaves 1202 data bytes, which is 300 whole frames and 2 bytes of a frame.
    Bytes.resize(Bytes.size() - 2798);  // 300 frames and half of one more are left
    auto Reader = OpenWav(Folder, Bytes);
    ASSERT_TRUE(Reader->IsOpen());
    // The length counts only whole frames, 300, while Read still returns all 1202 bytes present,
    // including the partial frame.
    EXPECT_EQ(Reader->GetLength(), 300u);
    EXPECT_EQ(Reader->GetLoopEnd(), 300u);
    std::string Buffer(4096, '\0');
    unsigned Read = 0;
    ASSERT_TRUE(Reader->Read(Buffer.data(), 4096, &Read));
    EXPECT_EQ(Read, 1202u);
    EXPECT_TRUE(Buffer.substr(0, 1200) == Pcm);
    EXPECT_TRUE(Reader->IsEOF());
    EXPECT_FALSE(Reader->Seek(301));
    EXPECT_TRUE(Reader->Seek(300));
}

TEST(WavReader, ReadsAnEntryOfAPack) {
    TempFolder Folder;
    const std::string Wav = Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", std::string("\1\0\2\0\3\0", 6)));
    Folder.Write("sounds.pak", "HEAD" + Wav + "MORE");
    FilePackDirectory Directory;
    // The pack directory maps the entry to offset 4 and the WAV's size, so the reader sees neither
    // the "HEAD" before the entry nor the "MORE" after it.
    Directory.Packs[Folder / "sounds.pak"]["se/hit.wav"] = {4, Wav.size()};
    CWavReader Reader(new CFilePackReader(&Directory, Folder / "sounds.pak"), "se/hit.wav");
    ASSERT_TRUE(Reader.IsOpen());
    EXPECT_EQ(Reader.GetLength(), 3u);
    // Frame 1 of 16-bit mono is byte 2; asking for 8 bytes gets the 4 that remain in the entry.
    ASSERT_TRUE(Reader.Seek(1));
    char Buffer[8];
    unsigned Read = 0;
    ASSERT_TRUE(Reader.Read(Buffer, 8, &Read));
    EXPECT_EQ(std::string(Buffer, Read), std::string("\2\0\3\0", 4));
}

// The reader made for a.wav.ogg opens its WAV bytes with 2 frames, so the ".wav" earlier in the
// name decides the reader. A.WAV gets no reader, so the match is case-sensitive; none.ogg gets a
// reader that fails to open.
TEST(SoundReaderChoice, TheNameDecidesTheReader) {
    TempFolder Folder;
    Folder.Write("a.wav.ogg", Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", "ab")));
    struct Case {
        std::string Name;
        bool Made;
        bool Open;
    } Cases[] = {
        {Folder / "a.wav.ogg", true, true},  // ".wav" comes first
        {Folder / "A.WAV", false, false},
        {Folder / "a.mp3", false, false},
        {Folder / "none.ogg", true, false},
    };
    TraceLog Log;
    for (const Case& c : Cases) {
        ISoundReader* Reader = MakeSoundReader(new CFileReader, c.Name);
        EXPECT_EQ(Reader != nullptr, c.Made) << c.Name;
        if (!Reader) continue;
        EXPECT_EQ(Reader->IsOpen(), c.Open) << c.Name;
        EXPECT_EQ(Reader->GetLength(), c.Open ? 2u : 0u) << c.Name;
        Reader->Release();
    }
}
