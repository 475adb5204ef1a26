/*
 * Tests the loose-file reader and the pack-entry reader through their shared reader interface. The
 * helpers build the inputs: a temporary folder of real files, a pack file whose directory maps
 * names to windows, and a count of the process's open descriptors. Reads, seeks, line reads and
 * positions are traced byte by byte, as are the refusals and the trace lines they log, the answers
 * of a closed reader, and the release of each reader's own stream. Consecutive Take calls on the
 * trace log are expected to return only the traces written since the previous call.
 */
#include "TraceLog.h"
#include "files/CFilePackReader.h"
#include "files/CFileReader.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

using d3d_test::TraceLog;
using nsDX9T::nsFile::nsFileReader::CFileReader;
using nsDX9T::nsFile::nsFileReader::IFileReader;
using nsDX9T::nsFramework::nsFilePack::CFilePackReader;
using nsDX9T::nsFramework::nsFilePack::FilePackDirectory;
using tovrel_test::TempFolder;
using Traces = std::vector<std::string>;

namespace {

// Sizes the buffer from GetSize and asks for one element of the whole size, so the count is 1 only
// when every byte arrived; an empty reader returns "" without calling fread.
std::string ReadAll(IFileReader& Reader) {
    std::string Bytes(static_cast<size_t>(Reader.GetSize()), '\0');
    if (!Bytes.empty()) {
        EXPECT_EQ(Reader.fread(Bytes.data(), Bytes.size(), 1), 1u);
    }
    return Bytes;
}

// A pack holding "junk" + "entry" + "tail", with the window on the entry.
struct PackFixture {
    // Owns the directory the pack file is written into, so the file lives exactly as long as the
    // fixture.
    TempFolder Folder;
    FilePackDirectory Directory;
    std::string PackName;

    // "JUNK!" is 5 bytes, so the entry starts at offset 5 and the pack file is 5 + N + 4 bytes;
    // for "entry" that is 14.
    explicit PackFixture(const std::string& Entry) {
        PackName = Folder / "data.pak";
        Folder.Write("data.pak", "JUNK!" + Entry + "TAIL");
        // Each value is the window's start offset and length inside the pack file.
        Directory.Packs[PackName]["sound/a.wav"] = {5, Entry.size()};
        Directory.Packs[PackName]["empty"] = {5, 0};
        // Ends at 5 + N + 5, one byte past the file's last byte (5 + N + 4), so opening it must
        // fail.
        Directory.Packs[PackName]["beyond"] = {5, Entry.size() + 5};
    }
    // A failed open only marks the test failed; the reader is still returned, closed.
    std::unique_ptr<CFilePackReader> Open(const char* Name = "sound/a.wav") {
        auto Reader = std::make_unique<CFilePackReader>(&Directory, PackName);
        EXPECT_TRUE(Reader->fopen(Name, "rb"));
        return Reader;
    }
};

// The listing also counts "." and ".." and the descriptor opendir holds, but callers compare only
// differences, so these constant extras cancel.
int OpenDescriptors() {
    int Count = 0;
    DIR* Dir = ::opendir("/proc/self/fd");
    while (::readdir(Dir)) ++Count;
    ::closedir(Dir);
    return Count;
}

}  // namespace

TEST(FileReader, ReadsSeeksAndLinesOfALooseFile) {
    TempFolder Folder;
    Folder.Write("Text.TXT", "ab\ncd");
    CFileReader Reader;
    EXPECT_FALSE(Reader.IsOpen());
    // The file was written as "Text.TXT" and is opened with a backslash and in lower case, so the
    // loose reader must accept both.
    ASSERT_TRUE(Reader.fopen((Folder.Path() + "\\text.txt").c_str(), "rb"));
    EXPECT_EQ(Reader.GetSize(), 5);
    EXPECT_EQ(Reader.ftell(), 0);
    char Line[16];
    // The loose reader keeps the newline in the line; the pack reader drops it.
    ASSERT_TRUE(Reader.fgets(Line, sizeof Line));
    EXPECT_STREQ(Line, "ab\n");
    EXPECT_EQ(Reader.GetSize(), 5);
    EXPECT_EQ(Reader.ftell(), 3);
    int64_t Position = 0;
    EXPECT_TRUE(Reader.fgetpos(&Position));
    EXPECT_EQ(Position, 3);
    char c = 0;
    EXPECT_TRUE(Reader.fgetc(&c));
    EXPECT_EQ(c, 'c');
    EXPECT_TRUE(Reader.fsetpos(&Position));
    EXPECT_TRUE(Reader.fgets(Line, sizeof Line));
    EXPECT_STREQ(Line, "cd");
    // At the end, fgetc fails and still writes a byte, the low byte of EOF, into c.
    EXPECT_FALSE(Reader.fgetc(&c));
    EXPECT_EQ(static_cast<unsigned char>(c), 0xFF);
    EXPECT_TRUE(Reader.feof());
    // Four back from the end of the 5-byte file is offset 1, so the next two bytes are "b\n".
    EXPECT_TRUE(Reader.fseek(-4, SEEK_END));
    char Two[2];
    EXPECT_EQ(Reader.fread(Two, 2, 1), 1u);
    EXPECT_EQ(std::string(Two, 2), "b\n");
    EXPECT_TRUE(Reader.fclose());
    EXPECT_FALSE(Reader.IsOpen());
    // Closing a reader that is already closed still answers true.
    EXPECT_TRUE(Reader.fclose());
    // It opens again after closing.
    ASSERT_TRUE(Reader.fopen((Folder / "Text.TXT").c_str(), "r"));
    EXPECT_EQ(ReadAll(Reader), "ab\ncd");
}

// ﾃソ is C3 83 5C in code page 932, and as UTF-8 "Ã" and a "\": the file of
// the code page 932 reading opens, though the UTF-8 reading names one too.
TEST(FileReader, ACodePage932NameThatAlsoReadsAsUtf8OpensTheFileItNames) {
    TempFolder Folder;
    for (const char* Name : {U8("ﾃソ"), U8("Ã")}) ASSERT_EQ(::mkdir((Folder / Name).c_str(), 0755), 0);
    Folder.Write(U8("ﾃソ/x.png"), "code page 932");
    Folder.Write(U8("Ã/x.png"), "UTF-8");
    CFileReader Reader;
    // The name is given as raw bytes with the file name in upper case; which of the two contents
    // comes back shows which folder was chosen.
    ASSERT_TRUE(Reader.fopen((Folder.Path() + "/\xC3\x83\x5C/X.PNG").c_str(), "rb"));
    EXPECT_EQ(ReadAll(Reader), "code page 932");
}

TEST(FileReader, RefusedOpensChangeNothing) {
    TempFolder Folder;
    Folder.Write("a.bin", "first");
    Folder.Write("b.bin", "second");
    ::mkdir((Folder / "folder").c_str(), 0755);
    TraceLog Log;
    CFileReader Reader;
    // Every mode that could write is refused with the same trace, and the reader stays closed.
    for (const char* Mode : {"w", "a", "wb", "r+"}) {
        EXPECT_FALSE(Reader.fopen((Folder / "a.bin").c_str(), Mode)) << Mode;
        EXPECT_EQ(Log.Take(), Traces{"Failed : CFileReader::fopen Invalid File Mode\n"}) << Mode;
        EXPECT_FALSE(Reader.IsOpen());
    }
    // Missing files and folders fail without a trace.
    EXPECT_FALSE(Reader.fopen((Folder / "none.bin").c_str(), "rb"));
    EXPECT_FALSE(Reader.fopen((Folder / "folder").c_str(), "rb"));
    // A null name fails like a missing file, with no trace.
    EXPECT_FALSE(Reader.fopen(nullptr, "rb"));
    EXPECT_TRUE(Log.Take().empty());
    EXPECT_FALSE(Reader.IsOpen());

    ASSERT_TRUE(Reader.fopen((Folder / "a.bin").c_str(), "rb"));
    // A second open of an open reader is refused, and the first stream stays readable from where
    // it was.
    EXPECT_FALSE(Reader.fopen((Folder / "b.bin").c_str(), "rb"));
    EXPECT_EQ(Log.Take(), Traces{"Failed : CFileReader::fopen Open Data Already Exists\n"});
    EXPECT_EQ(ReadAll(Reader), "first");
}

TEST(FileReader, EveryOperationOfAClosedReaderAnswersWithoutAStream) {
    CFileReader File;
    TempFolder Folder;
    FilePackDirectory Directory;
    // The pack name must be in the directory, or the constructor ends the program.
    Directory.Packs["p"]["e"] = {0, 4};
    CFilePackReader Pack(&Directory, "p");
    // Both implementations must give the same answers while closed.
    for (IFileReader* Reader : {static_cast<IFileReader*>(&File), static_cast<IFileReader*>(&Pack)}) {
        char Buffer[8] = {'x'};
        int64_t Position = 0;
        EXPECT_FALSE(Reader->IsOpen());
        EXPECT_FALSE(Reader->fgetc(Buffer));
        EXPECT_FALSE(Reader->fgets(Buffer, sizeof Buffer));
        EXPECT_EQ(Reader->fread(Buffer, 1, 8), 0u);
        EXPECT_EQ(Reader->ftell(), -1);
        EXPECT_FALSE(Reader->fseek(0, SEEK_SET));
        EXPECT_FALSE(Reader->fgetpos(&Position));
        EXPECT_FALSE(Reader->fsetpos(&Position));
        EXPECT_TRUE(Reader->feof());
        EXPECT_EQ(Reader->ferror(), 0);
        EXPECT_TRUE(Reader->fclose());
        // No failed call wrote into the buffer.
        EXPECT_EQ(Buffer[0], 'x');
    }
    // The closed loose reader reports size -1, while the closed pack reader reports 0.
    EXPECT_EQ(File.GetSize(), -1);
    EXPECT_EQ(Pack.GetSize(), 0);
}

TEST(FilePackReader, AnEntryReadsAsAFileOfItsOwn) {
    PackFixture Pack("0123456789abcdefghijklm");  // 23 bytes
    auto Reader = Pack.Open();
    EXPECT_EQ(Reader->ftell(), 0);
    EXPECT_EQ(Reader->GetSize(), 23);
    EXPECT_EQ(ReadAll(*Reader), "0123456789abcdefghijklm");
    EXPECT_TRUE(Reader->feof());

    // Only whole elements inside the window: 10 x 4 with 9 left gives 2.
    ASSERT_TRUE(Reader->fseek(14, SEEK_SET));
    char Buffer[40] = {};
    // From offset 14, 9 bytes remain, so only 2 whole 4-byte elements (8 bytes) are read, which
    // leaves the position at 22.
    EXPECT_EQ(Reader->fread(Buffer, 4, 10), 2u);
    EXPECT_EQ(std::string(Buffer, 8), "efghijkl");
    EXPECT_EQ(Reader->ftell(), 22);
    // With 1 byte left, a 4-byte element does not fit: the count is 0 and the position stays at
    // 22, as the next read of 'm' shows.
    EXPECT_EQ(Reader->fread(Buffer, 4, 1), 0u);
    EXPECT_EQ(Reader->fread(Buffer, 1, 5), 1u);
    EXPECT_EQ(Buffer[0], 'm');

    struct Seek {
        long Offset;
        int Origin;
        bool Ok;
        long Tell;  // afterwards
    } Seeks[] = {
        {0, SEEK_END, true, 23},   {-4, SEEK_END, true, 19},  {1, SEEK_END, false, 19}, {-24, SEEK_END, false, 19},
        {-1, SEEK_SET, false, 19}, {24, SEEK_SET, false, 19}, {23, SEEK_SET, true, 23}, {-23, SEEK_CUR, true, 0},
        {-1, SEEK_CUR, false, 0},  {24, SEEK_CUR, false, 0},  {10, SEEK_CUR, true, 10}, {0, 7, false, 10},
    };
    // Valid positions run from 0 to 23 inclusive; a seek outside them, or from an unknown origin
    // such as 7, fails and leaves the position where it was.
    for (const Seek& s : Seeks) {
        EXPECT_EQ(Reader->fseek(s.Offset, s.Origin), s.Ok) << s.Offset << " from " << s.Origin;
        EXPECT_EQ(Reader->ftell(), s.Tell) << s.Offset << " from " << s.Origin;
    }
    int64_t Position = -1;
    EXPECT_TRUE(Reader->fgetpos(&Position));
    EXPECT_EQ(Position, 10);
    Reader->fseek(0, SEEK_SET);
    EXPECT_TRUE(Reader->fsetpos(&Position));
    EXPECT_EQ(Reader->ftell(), 10);
    int64_t TooFar = 24;
    // 24 is past the 23-byte window, so the position stays at 10.
    EXPECT_FALSE(Reader->fsetpos(&TooFar));
    EXPECT_EQ(Reader->ftell(), 10);

    ASSERT_TRUE(Reader->fseek(0, SEEK_END));
    EXPECT_TRUE(Reader->feof());
    char c = 'x';
    // Unlike the loose reader, the pack reader leaves c untouched at the end.
    EXPECT_FALSE(Reader->fgetc(&c));
    EXPECT_EQ(c, 'x');
}

TEST(FilePackReader, LinesStopAtTheNewlineAndAtTheWindow) {
    PackFixture Pack("ab\ncd");
    auto Reader = Pack.Open();
    char Line[16];
    ASSERT_TRUE(Reader->fgets(Line, sizeof Line));
    EXPECT_STREQ(Line, "ab");
    ASSERT_TRUE(Reader->fgets(Line, sizeof Line));
    EXPECT_STREQ(Line, "cd");
    EXPECT_FALSE(Reader->fgets(Line, sizeof Line));
    // A short buffer takes what fits and ends the text.
    ASSERT_TRUE(Reader->fseek(0, SEEK_SET));
    // A 2-byte buffer holds one character and the terminator.
    ASSERT_TRUE(Reader->fgets(Line, 2));
    EXPECT_STREQ(Line, "a");
    EXPECT_FALSE(Reader->fgets(Line, 0));
}

TEST(FilePackReader, OpensAreCheckedInOrder) {
    PackFixture Pack("entry");
    TraceLog Log;
    CFilePackReader Reader(&Pack.Directory, Pack.PackName);
    // An unknown name is reported whatever the mode; a bad mode only for a known one.
    EXPECT_FALSE(Reader.fopen("Sound/A.wav", "w"));
    EXPECT_EQ(Log.Take(), Traces{"Failed : CFilePackReader::fopen File Not Found\n"});
    for (const char* Mode : {"w", "a", "wb", "r+"}) {
        EXPECT_FALSE(Reader.fopen("sound/a.wav", Mode));
        EXPECT_EQ(Log.Take(), Traces{"Failed : CFilePackReader::fopen Invalid File Mode\n"});
    }
    // A window beyond the end of the pack file is not in the pack.
    EXPECT_FALSE(Reader.fopen("beyond", "rb"));
    EXPECT_EQ(Log.Take(), Traces{"Failed : CFilePackReader::fopen File Not Found\n"});
    EXPECT_FALSE(Reader.IsOpen());

    // A zero-length window opens, and it is at its end at once.
    ASSERT_TRUE(Reader.fopen("empty", "rb"));
    EXPECT_EQ(Reader.GetSize(), 0);
    EXPECT_TRUE(Reader.feof());
    EXPECT_FALSE(Reader.fopen("sound/a.wav", "rb"));
    EXPECT_EQ(Log.Take(), Traces{"Failed : CFilePackReader::fopen Open Data Already Exists\n"});
    EXPECT_TRUE(Reader.fclose());
    ASSERT_TRUE(Reader.fopen("sound/a.wav", "rb"));
    EXPECT_EQ(ReadAll(Reader), "entry");

    // A second reader has a stream of its own.
    auto Other = Pack.Open();
    Reader.fseek(2, SEEK_SET);
    EXPECT_EQ(Other->ftell(), 0);
    EXPECT_TRUE(Log.Take().empty());
}

TEST(FilePackReaderDeathTest, AnUnknownPackStopsTheProgram) {
    FilePackDirectory Directory;
    Directory.Packs["known"];
    // The pack name is matched case-sensitively, and a null directory fails the same way; both
    // print the message and exit with EXIT_FAILURE.
    EXPECT_EXIT(CFilePackReader(&Directory, "Known"), testing::ExitedWithCode(EXIT_FAILURE), "Invalid FilePackName");
    EXPECT_EXIT(CFilePackReader(nullptr, "known"), testing::ExitedWithCode(EXIT_FAILURE), "Invalid FilePackName");
}

TEST(FileReader, DestroyingAnOpenReaderClosesItsStream) {
    PackFixture Pack("entry");
    const int Before = OpenDescriptors();
    {
        CFileReader Loose;
        ASSERT_TRUE(Loose.fopen(Pack.PackName.c_str(), "rb"));
        auto First = Pack.Open();
        auto Second = Pack.Open();
        // The loose reader and both pack readers each hold a descriptor of their own, even though
        // all three name the same file.
        EXPECT_EQ(OpenDescriptors(), Before + 3);
    }
    // Leaving the scope destroys all three open readers, which brings the count back to where it
    // started.
    EXPECT_EQ(OpenDescriptors(), Before);
}
