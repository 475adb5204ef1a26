/*
 * Tests SingleHeap, a table from names to integers. Setting a name adds or overwrites it, printing
 * lists entries in byte order of the name, a null name is never stored, and reading a missing name
 * ends the process. A saved table is compared byte for byte with a fixed image, and loading that
 * image reproduces the table. Every truncated prefix of the image must fail to load and leave the
 * previous table in place.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/BaseIOStream.h"
#include "foundation/SingleHeap.h"
#include "support/RecordingTextStream.h"
#include "support/ReportRecorder.h"

using nsTovrelLib::BaseIOStream;
using nsTovrelLib::SingleHeap;
using tovrel_test::RecordingTextStream;

namespace {

std::string TempPath(const char* Name) {
    // The process id in the name keeps concurrent test runs from sharing a file.
    return (std::filesystem::temp_directory_path() / ("single_heap_" + std::to_string(getpid()) + "_" + Name)).string();
}

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    // Reads in binary mode, so the exact stored bytes are compared.
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// "a" = 1 and "b" = 2 as the file stores them.
const std::string kTwoEntries(
    "\x02\0\0\0"
    "\x9e\0"
    "\x01\0\0\0"
    "\x9d\0"
    "\x02\0\0\0",
    16);

}  // namespace

TEST(SingleHeap, SetAddsOrOverwrites) {
    SingleHeap Heap;
    EXPECT_FALSE(Heap.Exists("x"));
    Heap.Set("x", 1);
    Heap.Set("x", -5);
    Heap.Set("y", 0);
    EXPECT_TRUE(Heap.Exists("x"));
    EXPECT_EQ(Heap.Get("x"), -5);
    EXPECT_EQ(Heap.Get("y"), 0);
    // Three calls to Set leave two names, because the second call for "x" replaced its value.
    EXPECT_EQ(Heap.GetMap().size(), 2u);
    Heap.Clear();
    EXPECT_FALSE(Heap.Exists("x"));
}

TEST(SingleHeap, PrintsInByteOrder) {
    SingleHeap Heap;
    // "あ" is 0x82 0xA0 in the engine's strings: above every ASCII name.
    for (const char* Name : {"あ", "b", "B", "a", "ab"}) Heap.Set(Name, int(std::string(Name).size()));
    RecordingTextStream Out;
    Heap.Print(&Out);
    // Byte order puts upper-case B before the lower-case names and the two-byte name last.
    EXPECT_EQ(Out.Text(), "B：1\na：1\nab：2\nb：1\nあ：2\n");
    // Printing to a null stream must be accepted without failing.
    Heap.Print(nullptr);
}

TEST(SingleHeap, NullNameHasNoEntry) {
    SingleHeap Heap;
    Heap.Set(nullptr, 3);
    EXPECT_TRUE(Heap.GetMap().empty());
    EXPECT_FALSE(Heap.Exists(nullptr));
}

TEST(SingleHeapDeathTest, GetOfAMissingNameIsFatal) {
    SingleHeap Heap;
    Heap.Set("known", 1);
    EXPECT_EXIT(Heap.Get("unknown"), testing::ExitedWithCode(EXIT_FAILURE),
                U8("エラー！: unknownは存在しないシンボルです！"));
    // A null name is reported as "(null)", escaped here for the regular expression.
    EXPECT_EXIT(Heap.Get(nullptr), testing::ExitedWithCode(EXIT_FAILURE),
                U8("エラー！: \\(null\\)は存在しないシンボルです！"));
}

TEST(SingleHeap, SaveAndLoadTheWholeTable) {
    const std::string Path = TempPath("table.dat");
    SingleHeap Heap;
    Heap.Set("b", 2);
    Heap.Set("a", 1);
    BaseIOStream Out;
    ASSERT_TRUE(Out.Open(Path.c_str(), "wb"));
    Heap.Save(&Out);
    ASSERT_TRUE(Out.Close());
    EXPECT_EQ(ReadFile(Path), kTwoEntries);

    SingleHeap Other;
    // Load replaces the whole table, so "old" must be gone afterwards.
    Other.Set("old", 9);
    BaseIOStream In;
    ASSERT_TRUE(In.Open(Path.c_str(), "rb"));
    EXPECT_TRUE(Other.Load(&In));
    EXPECT_EQ(Other.GetMap(), Heap.GetMap());
    std::filesystem::remove(Path);
}

TEST(SingleHeap, DamagedTableLeavesTheOldOne) {
    const std::string Path = TempPath("cut.dat");
    // Every prefix shorter than the full 16 bytes is a damaged table, the empty file included.
    for (size_t Cut = 0; Cut < kTwoEntries.size(); ++Cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(Cut));
        std::ofstream(Path, std::ios::binary) << kTwoEntries.substr(0, Cut);
        SingleHeap Heap;
        Heap.Set("old", 9);
        BaseIOStream In;
        ASSERT_TRUE(In.Open(Path.c_str(), "rb"));
        EXPECT_FALSE(Heap.Load(&In));
        // A failed load keeps the previous contents, here just "old" = 9.
        EXPECT_EQ(Heap.GetMap(), (SingleHeap::Map{{"old", 9}}));
    }
    std::filesystem::remove(Path);
}
