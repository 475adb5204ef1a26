/*
 * Exercises CFile::Read, which finds a resource by a relative, backslash-separated name. It looks
 * first for a plain file below the current folder, then in .dat archives named after each
 * enclosing folder, innermost first. It then unpacks LZSS entries and undoes a KPK1 scramble.
 * Archives of kinds 1 to 3 come from the fixture writer or are built by hand, with damaged fields
 * patched in place. The cases here show 0 with the bytes followed by a zero, 1 when nothing is
 * found or an archive header is bad, 3 over the size bound, 4 for a damaged entry or a stop, and
 * -1 for an empty name. Each failure whose buffer is checked leaves none and a size of 0.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "CFile.h"
#include "PathHelpers.h"
#include "ResourceFixtures.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

namespace {

using resource_fixture::ArchiveFile;
using resource_fixture::WriteArchive;
namespace fs = std::filesystem;

// Its trail byte 0x5C is the ASCII backslash, so a path holding it must still be split only at its
// real separators.
const std::string kHyo = "\x95\x5C";  // 表 in code page 932

// A game folder <tmp>/game/ as the base folder, with the folder above it
// free for archives that stand in for the game folder itself.
class ResourceFile : public testing::Test {
protected:
    // m_Saved is taken before the folder changes; the destructor body restores it before the
    // members, m_Temp among them, are destroyed.
    ResourceFile() : m_Saved(GetCurrentFolder()) {
        fs::create_directories(m_Temp / "game");
        SetCurrentFolder(m_Temp / "game");
    }
    ~ResourceFile() override { SetCurrentFolder(m_Saved); }

    // Writes a file below the temporary folder, making its folders.
    void Put(const std::string& Name, const std::string& Bytes) {
        fs::create_directories(fs::path(m_Temp / Name).parent_path());
        tovrel_test::WriteFileBytes(m_Temp / Name, Bytes);
    }
    // The bytes of the last read.
    static std::string Got(const CFile& File) {
        return File.GetMemory() ? std::string(reinterpret_cast<const char*>(File.GetMemory()), File.GetSize())
                                : std::string();
    }

    tovrel_test::TempFolder m_Temp;
    std::string m_Saved;
};

TEST_F(ResourceFile, ReadsAPlainFileWithAZeroAfterIt) {
    Put("game/img/a.bmp", "hello");
    CFile File;
    ASSERT_EQ(File.Read("img\\a.bmp"), 0);
    EXPECT_EQ(Got(File), "hello");
    // Index 5 is one past the data, where the zero that follows a loaded resource sits.
    EXPECT_EQ(File.GetMemory()[5], 0);
    EXPECT_FALSE(File.IsFromArchive());
    EXPECT_FALSE(File.IsScrambled());
    EXPECT_EQ(File.GetName(), "img\\a.bmp");
}

TEST_F(ResourceFile, ReadsEntriesOfEveryArchiveKind) {
    std::string Long = std::string(200, 'n') + ".bmp";
    std::string Picture;
    // The pattern shifts every 700 bytes, so it repeats enough to give the packer matches.
    for (int I = 0; I < 3000; ++I) Picture += char("BGRA"[I % 4] + I / 700);
    // Each request differs from its stored name in case, in separator or by a sub-folder; kind 3
    // also holds a name of over 200 characters and a CP932 name.
    struct Case {
        int Kind;
        std::string Entry;  // as stored
        bool Pack;
        std::string Request;
    } Cases[] = {
        {1, "A.BMP", false, "img/a.bmp"},  // folded names, "/" for "\"
        {2, "a.bmp", false, "img\\A.bmp"},
        {2, "a.bmp", true, "img\\a.bmp"},
        {3, "sub\\" + Long, true, "img\\SUB\\" + Long},
        {3, kHyo + ".bmp", false, "img\\" + kHyo + ".bmp"},
    };
    // Each case replaces game/img.dat, and other.bmp comes first, so the lookup must pass over one
    // record.
    for (const Case& C : Cases) {
        Put("game/img.dat", WriteArchive(C.Kind, {{"other.bmp", "no"}, {C.Entry, Picture, C.Pack}}));
        CFile File;
        ASSERT_EQ(File.Read(C.Request), 0) << C.Request;
        EXPECT_EQ(Got(File), Picture) << C.Request;
        EXPECT_EQ(File.GetMemory()[Picture.size()], 0);
        EXPECT_TRUE(File.IsFromArchive());
    }
}

TEST_F(ResourceFile, ReadsAHandMadeArchive) {
    // "kesspack", one entry "A.BMP" at offset 52 holding "WXYZ".
    std::string Archive("kesspack\x01\0\0\0A.BMP", 17);
    Archive += std::string(27, '\0');
    Archive += std::string("\x34\0\0\0\x04\0\0\0WXYZ", 12);
    ASSERT_EQ(Archive.size(), 56u);
    Put("game/img.dat", Archive);
    CFile File;
    ASSERT_EQ(File.Read("img/a.bmp"), 0);
    EXPECT_EQ(Got(File), "WXYZ");
}

TEST_F(ResourceFile, EqualSizesMeanTheEntryIsStoredAsItIs) {
    // Unpacked, these bytes would read as eight literals "abcdefgh".
    const std::string Stored =
        "\xFF"
        "abcdefgh";
    // Unpacked and stored sizes are equal, so the bytes come back without being decoded.
    Put("game/img.dat", WriteArchive(2, {{"a.bmp", Stored, false}}));
    CFile File;
    ASSERT_EQ(File.Read("img\\a.bmp"), 0);
    EXPECT_EQ(Got(File), Stored);
}

TEST_F(ResourceFile, WalksUpThroughTheArchivesInnermostFirst) {
    CFile File;
    // Only an archive for the game folder itself, beside it.
    Put("game.dat", WriteArchive(2, {{"img\\a.bmp", "outer", true}}));
    ASSERT_EQ(File.Read("img\\a.bmp"), 0);
    EXPECT_EQ(Got(File), "outer");

    // An inner archive without the entry is passed over...
    Put("game/img.dat", WriteArchive(1, {{"b.bmp", "b"}}));
    ASSERT_EQ(File.Read("img\\a.bmp"), 0);
    EXPECT_EQ(Got(File), "outer");

    // ...one that holds it wins, the first equal record of it...
    Put("game/img.dat", WriteArchive(1, {{"A.bmp", "inner"}, {"a.bmp", "second"}}));
    ASSERT_EQ(File.Read("img\\a.bmp"), 0);
    EXPECT_EQ(Got(File), "inner");

    // ...and the plain file wins over every archive.
    Put("game/img/a.bmp", "plain");
    ASSERT_EQ(File.Read("img\\a.bmp"), 0);
    EXPECT_EQ(Got(File), "plain");
    EXPECT_FALSE(File.IsFromArchive());
}

TEST_F(ResourceFile, NamesMatchFilesAndArchivesWithoutRegardToCase) {
    Put("game/Img/A.Bmp", "plain");
    Put("game/SE.DAT", WriteArchive(1, {{"Ding.WAV", "ding"}}));
    const std::string Folder = U8("game/表");
    Put(Folder + "/X.BIN", "hyo");
    CFile File;
    ASSERT_EQ(File.Read("IMG\\a.bmp"), 0);
    EXPECT_EQ(Got(File), "plain");
    ASSERT_EQ(File.Read("se\\ding.wav"), 0);
    EXPECT_EQ(Got(File), "ding");
    // The folder was created under its UTF-8 name, and the request spells it in CP932; both must
    // reach the same folder.
    ASSERT_EQ(File.Read(kHyo + "\\x.bin"), 0);
    EXPECT_EQ(Got(File), "hyo");
}

TEST_F(ResourceFile, TheScrambleIsUndoneAfterTheMarker) {
    using resource_fixture::Kpk1Scramble;
    std::string Plain;
    for (int I = 0; I < 256; ++I) Plain += char(I);
    Put("game/plain.bin", Kpk1Scramble(Plain));
    Put("game/img.dat", WriteArchive(3, {{"packed.bin", Kpk1Scramble(Plain + Plain), true}}));
    Put("game/marker.bin", "KPK1");
    Put("game/short.bin", "KPK");

    CFile File;
    ASSERT_EQ(File.Read("plain.bin"), 0);
    EXPECT_TRUE(File.IsScrambled());
    EXPECT_EQ(Got(File), Plain);
    EXPECT_EQ(File.GetMemory()[Plain.size()], 0);

    ASSERT_EQ(File.Read("img\\packed.bin"), 0);  // unpacked first, then unscrambled
    EXPECT_TRUE(File.IsScrambled());
    EXPECT_EQ(Got(File), Plain + Plain);

    ASSERT_EQ(File.Read("marker.bin"), 0);
    EXPECT_TRUE(File.IsScrambled());
    // The marker alone leaves an empty resource that is still flagged as scrambled.
    EXPECT_EQ(File.GetSize(), 0u);

    ASSERT_EQ(File.Read("short.bin"), 0);
    // Three bytes cannot hold the four-byte marker, so they come back untouched.
    EXPECT_FALSE(File.IsScrambled());
    EXPECT_EQ(Got(File), "KPK");
}

TEST_F(ResourceFile, DamagedArchivesAreRefusedWithoutABuffer) {
    using resource_fixture::ArchiveFieldAt;
    using resource_fixture::SetU32;
    const std::string Good1 = WriteArchive(1, {{"a.bmp", "data"}});
    const std::string Good2 = WriteArchive(2, {{"a.bmp", std::string(100, 'z'), true}});
    // Returns a patched copy with the 32-bit field at At set to Value, leaving the good archive as
    // it is.
    auto With = [](std::string Bytes, size_t At, uint32_t Value) {
        SetU32(Bytes, At, Value);
        return Bytes;
    };
    // Good2 has a 12-byte header and one 44-byte record, so what remains is the entry's stored
    // stream.
    const uint32_t Stored2 = uint32_t(Good2.size() - 12 - 44);
    // Faults in the header or records answer 1, as though no archive held the name; faults in the
    // found entry answer 4. Stored2 * 9 + 1 is more than Stored2 bytes can unpack to, and 101 asks
    // for one byte more than the 100-byte stream holds.
    struct Case {
        const char* What;
        std::string Archive;
        int Result;
    } Cases[] = {
        {"bad magic", "kesspacK" + Good1.substr(8), 1},
        {"header cut", Good1.substr(0, 10), 1},
        {"negative count", With(Good1, 8, 0xFFFFFFFF), 1},
        {"count beyond the records", With(WriteArchive(1, {{"b.bmp", "b"}}), 8, 1000) + std::string(30, 'x'), 1},
        {"record cut", Good1.substr(0, 12 + 39), 1},
        {"offset from 2^31", With(Good1, ArchiveFieldAt(1, 0, 0), 0x80000000u), 1},
        {"offset beyond the end", With(Good1, ArchiveFieldAt(1, 0, 0), 0x7FFFFFF0u), 4},
        {"size beyond the end", With(Good1, ArchiveFieldAt(1, 0, 1), 5), 4},
        {"size that wraps", With(Good1, ArchiveFieldAt(1, 0, 1), 0xFFFFFFFFu), 4},
        {"stored beyond the end", With(Good2, ArchiveFieldAt(2, 0, 2), Stored2 + 1), 4},
        {"unpacked size no stream reaches", With(Good2, ArchiveFieldAt(2, 0, 1), Stored2 * 9 + 1), 4},
        {"unpacked size that wraps", With(Good2, ArchiveFieldAt(2, 0, 1), 0xFFFFFFFFu), 4},
        {"packed stream ends early", With(Good2, ArchiveFieldAt(2, 0, 1), 101), 4},
    };
    Put("game/previous.bin", "previous");
    for (const Case& C : Cases) {
        Put("game/img.dat", C.Archive);
        CFile File;
        // A successful read comes first, so each case also shows that a failure drops the previous
        // bytes.
        ASSERT_EQ(File.Read("previous.bin"), 0);
        EXPECT_EQ(File.Read("img\\a.bmp"), C.Result) << C.What;
        EXPECT_EQ(File.GetMemory(), nullptr) << C.What;
        EXPECT_EQ(File.GetSize(), 0u) << C.What;
    }

    // A name that fills its field has no terminator and still matches.
    const std::string Full(32, 'f');
    Put("game/img.dat", WriteArchive(1, {{Full, "full"}}));
    CFile File;
    ASSERT_EQ(File.Read("img\\" + Full), 0);
    EXPECT_EQ(Got(File), "full");
}

TEST_F(ResourceFile, OnlyRegularFilesAreOpened) {
    Put("game/img.dat", WriteArchive(1, {{"a.bmp", "archived"}, {"pipe", "archived pipe"}}));
    // A folder named like the file and a FIFO inside img both leave Read to take the entry from
    // img.dat.
    fs::create_directories(m_Temp / "game/img/a.bmp");
    ASSERT_EQ(mkfifo((m_Temp / "game/img/pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((m_Temp / "game/fifo").c_str(), 0600), 0);
    CFile File;
    ASSERT_EQ(File.Read("img\\a.bmp"), 0);  // a folder of that name: the archive is read
    EXPECT_EQ(Got(File), "archived");
    ASSERT_EQ(File.Read("img\\pipe"), 0);
    EXPECT_EQ(Got(File), "archived pipe");
    EXPECT_EQ(File.Read("fifo"), 1);  // no writer, yet no wait
    EXPECT_EQ(File.Read("img"), 1);
}

TEST_F(ResourceFile, NamesThatLeadNowhereTouchNothing) {
    Put("game/a.bin", "a");
    Put("x.bin", "above");
    CFile File;
    ASSERT_EQ(File.Read("a.bin"), 0);
    EXPECT_EQ(File.Read(""), -1);
    EXPECT_EQ(File.GetMemory(), nullptr);  // the previous bytes are released
    EXPECT_EQ(File.Read("C:\\game\\a.bin"), 1);
    EXPECT_EQ(File.Read("\\\\server\\a.bin"), 1);
    EXPECT_EQ(File.Read("missing.bin"), 1);
    // .. climbs out of the game folder to x.bin in the temporary folder.
    ASSERT_EQ(File.Read("..\\x.bin"), 0);
    EXPECT_EQ(Got(File), "above");
    ASSERT_EQ(File.Read("./a.bin"), 0);
    EXPECT_EQ(Got(File), "a");
}

TEST_F(ResourceFile, FilesBeyondTheSizeLimitAreNotLoaded) {
    const std::string Big = m_Temp / "game/big.bin";
    const int Fd = open(Big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(ftruncate(Fd, off_t(CFile::kMaxResourceSize) + 1), 0);  // sparse: no disk used
    close(Fd);
    CFile File;
    EXPECT_EQ(File.Read("big.bin"), 3);
    EXPECT_EQ(File.GetMemory(), nullptr);
}

// Answers yes from its Nth question on, and counts the questions.
int g_StopQuestions = 0;
int g_StopFrom = 0;
// The count rises before the comparison, so with g_StopFrom set to N the Nth question is the first
// to answer yes.
bool StopFromTheNthQuestion() { return ++g_StopQuestions >= g_StopFrom; }

// A resource larger than its bound is refused before it is read, a plain
// file by its own size and an archive entry by the entry's, whatever the
// archive's; a read that a stop meets between its pieces fails there.
TEST_F(ResourceFile, AReadStaysWithinItsBoundsAndStopsBetweenItsPieces) {
    Put("game/a.bin", std::string(100, 'a'));
    Put("game/img.dat", WriteArchive(2, {{"small.bin", "small"},
                                         {"other.bin", std::string(1000, 'o')},
                                         {"packed.bin", std::string(200, 'p'), true}}));
    // Each bound is exact: the resource's own size reads, and one byte less answers 3. The archive
    // is far larger than 5 or 200 bytes, yet only the entry's unpacked size is compared.
    struct Case {
        const char* Name;
        size_t MaxSize;
        int Result;
    } Cases[] = {
        {"a.bin", 100, 0},           {"a.bin", 99, 3},
        {"img\\small.bin", 5, 0},    {"img\\small.bin", 4, 3},
        {"img\\packed.bin", 200, 0}, {"img\\packed.bin", 199, 3},
    };
    for (const Case& C : Cases) {
        CFile File;
        EXPECT_EQ(File.Read(C.Name, {C.MaxSize, nullptr}), C.Result) << C.Name << " within " << C.MaxSize;
        EXPECT_EQ(File.GetMemory() != nullptr, C.Result == 0) << C.Name;
    }

    const std::string Large(3 << 20, 'L');
    Put("game/large.bin", Large);
    // Packed as literals, eight to a flag byte.
    std::string Literals;
    // Each group is a 0xFF flag and eight literals, so the stream is nine eighths the size of the
    // data.
    for (size_t At = 0; At < Large.size(); At += 8) Literals += "\xFF" + Large.substr(At, 8);
    std::string Archive = WriteArchive(2, {{"packed.bin", Literals}});
    // The unpacked size now differs from the stored size, so Read decodes the entry.
    resource_fixture::SetU32(Archive, resource_fixture::ArchiveFieldAt(2, 0, 1), uint32_t(Large.size()));
    Put("game/large.dat", Archive);
    for (const char* Name : {"large.bin", "large\\packed.bin"}) {
        SCOPED_TRACE(Name);
        CFile File;
        g_StopQuestions = 0;
        // This bound is never reached, so the read only counts its pieces.
        g_StopFrom = 1 << 30;
        ASSERT_EQ(File.Read(Name, {CFile::kMaxResourceSize, StopFromTheNthQuestion}), 0);
        EXPECT_EQ(Got(File), Large);
        const int Pieces = g_StopQuestions;
        EXPECT_GE(Pieces, 2) << "asked between the pieces";
        // Stopping at the first question and at the last both fail with 4, and no question is
        // asked after the stop.
        for (int From : {1, Pieces}) {
            g_StopQuestions = 0;
            g_StopFrom = From;
            EXPECT_EQ(File.Read(Name, {CFile::kMaxResourceSize, StopFromTheNthQuestion}), 4) << From;
            EXPECT_EQ(g_StopQuestions, From);
            EXPECT_EQ(File.GetMemory(), nullptr);
        }
    }
}

TEST_F(ResourceFile, TheBytesReadAreHandedOverAsTheyAreServed) {
    using resource_fixture::Kpk1Scramble;
    Put("game/plain.bin", "plain");
    Put("game/scrambled.bin", Kpk1Scramble("unscrambled"));
    for (const auto& [Name, Served] : {std::pair{"plain.bin", "plain"}, {"scrambled.bin", "unscrambled"}}) {
        CFile File;
        ASSERT_EQ(File.Read(Name), 0);
        const BYTE* Memory = File.GetMemory();
        // TakeBytes moves the buffer out and leaves the file empty.
        const std::vector<BYTE> Bytes = File.TakeBytes();
        EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), Served);
        EXPECT_EQ(File.GetMemory(), nullptr);
        EXPECT_EQ(File.GetSize(), 0u);
        if (std::string(Name) == "plain.bin") {
            EXPECT_EQ(Bytes.data(), Memory) << "not copied";
        }
    }
}

}  // namespace
