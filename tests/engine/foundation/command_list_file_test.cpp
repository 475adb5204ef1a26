/*
 * Tests writing and reading a command list and an index stack as files through BaseIOStream. Each
 * test loads the cmdlist test plug-in, whose factories for kStep and kJump make commands that
 * write their engine, load and release calls to the engine's log. Hand-built bytes go into a
 * folder made for the test and are then loaded into the engine's CommandHeap. A list file is a
 * 32-bit count, then for each command its 32-bit type followed by that command's own data. Failure
 * cases check that the loaded list or stack is left unchanged and that each command made for the
 * failed load is released.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/BaseIOStream.h"
#include "foundation/CommandHeap.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/FakeNovelEngine.h"
#include "support/ReportRecorder.h"

using nsTovrelLib::BaseIOStream;
using nsTovrelLib::CommandHeap;
using tovrel_test::FakeNovelEngine;
using tovrel_test::RecordingTextStream;

namespace {

// The command types of the cmdlist test plug-in.
constexpr int32_t kStep = 7001;
constexpr int32_t kJump = 7002;
constexpr int32_t kJumpToo = 7065;  // a jump too, under a type 64 above kStep

// File bytes in the engine's encoding, written out by hand.
struct Bytes {
    std::string Data;
    // Writes the low byte first: 3 becomes 03 00 00 00.
    Bytes& I32(int32_t Value) {
        for (int i = 0; i < 4; ++i) Data += char((uint32_t(Value) >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& Str(const std::string& Text) {
        // Each character is stored bit-inverted, followed by a terminating zero byte that is not
        // inverted.
        for (char c : Text) Data += char(~c);
        Data += '\0';
        return *this;
    }
};

class CommandListFile : public testing::Test {
protected:
    // The ASSERT stops the test if the plug-in did not register kStep. The folder name holds the
    // process id and the test name, so separate processes and tests do not share files.
    void SetUp() override {
        nsTovrelLib::LoadPluginsFrom(std::string(TOVREL_TEST_PLUGIN_ROOT) + "/cmdlist");
        ASSERT_EQ(nsTovrelLib::Registries().PFactoryMap.count(kStep), 1u);
        Engine = std::make_unique<FakeNovelEngine>();
        Folder =
            std::filesystem::temp_directory_path() / ("cmdlist_" + std::to_string(getpid()) + "_" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override {
        // The commands go back while the library that made them is loaded.
        Engine.reset();
        nsTovrelLib::UnloadPlugins();
        std::filesystem::remove_all(Folder);
    }

    std::string PathOf(const char* Name) const { return (Folder / Name).string(); }

    std::string WriteFile(const char* Name, const std::string& Data) const {
        // The temporary ofstream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned and opened.
        std::ofstream(PathOf(Name), std::ios::binary) << Data;
        return PathOf(Name);
    }

    static std::string ReadFile(const std::string& Path) {
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), {});
    }

    // Loads Data into the engine's command list as a file.
    bool LoadList(const std::string& Data) {
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(WriteFile("list.dat", Data).c_str(), "rb"));
        return Heap().Load(&Stream);
    }

    bool LoadStack(const std::string& Data) {
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(WriteFile("stack.dat", Data).c_str(), "rb"));
        return Heap().LoadIterators(&Stream);
    }

    std::string Listing() {
        RecordingTextStream Out;
        Heap().Print(&Out);
        return Out.Text();
    }

    CommandHeap& Heap() { return Engine->Commands(); }
    std::string Log() { return Engine->Log().Text(); }

    std::unique_ptr<FakeNovelEngine> Engine;
    std::filesystem::path Folder;
};

using CommandListFileDeathTest = CommandListFile;

// Three commands: a step with 5, a jump with the text abc and 2, and a step with -7.
const std::string kThreeCommands =
    Bytes().I32(3).I32(kStep).I32(5).I32(kJump).Str("abc").I32(2).I32(kStep).I32(-7).Data;

}  // namespace

// For each command the log shows an engine line before the load line, so the heap gives the engine
// first. That is why the jump reports an empty text and 0 at that point. Loading neither calls
// Init nor touches the stack, which keeps its -1.
TEST_F(CommandListFile, LoadMakesEachCommandGivesItTheEngineThenLoadsIt) {
    ASSERT_TRUE(LoadList(kThreeCommands));
    EXPECT_EQ(Listing(), "   0：step 5\n   1：jump abc,2\n   2：step -7\n");
    EXPECT_EQ(Log(),
              "engine 7001 0\nload 7001 5\n"
              "engine 7002 ,0\nload 7002 abc,2\n"
              "engine 7001 0\nload 7001 -7\n");
    EXPECT_EQ(Heap().GetIterator(), -1);  // nothing initialised, the stack untouched
}

// The types are interleaved, including kJumpToo, so each record must take its factory from its own
// type and not from its position or from the previous record.
TEST_F(CommandListFile, EachCommandComesFromTheFactoryOfItsOwnType) {
    Bytes Mixed;
    Mixed.I32(5).I32(kStep).I32(1).I32(kJumpToo).Str("a").I32(2).I32(kStep).I32(3);
    Mixed.I32(kJump).Str("b").I32(4).I32(kJumpToo).Str("c").I32(5);
    ASSERT_TRUE(LoadList(Mixed.Data));
    EXPECT_EQ(Listing(), "   0：step 1\n   1：jump a,2\n   2：step 3\n   3：jump b,4\n   4：jump c,5\n");
}

// Save writes the count and then each type with its data, byte for byte what was read. Loading
// again builds the whole new list first and only then releases the old commands, in list order.
TEST_F(CommandListFile, SaveWritesWhatLoadRead) {
    ASSERT_TRUE(LoadList(kThreeCommands));
    BaseIOStream Out;
    ASSERT_TRUE(Out.Open(PathOf("saved.dat").c_str(), "wb"));
    Heap().Save(&Out);
    ASSERT_TRUE(Out.Close());
    EXPECT_EQ(ReadFile(PathOf("saved.dat")), kThreeCommands);

    // And back again, into a list that already holds commands.
    Engine->Log().Clear();
    BaseIOStream In;
    ASSERT_TRUE(In.Open(PathOf("saved.dat").c_str(), "rb"));
    ASSERT_TRUE(Heap().Load(&In));
    EXPECT_EQ(Listing(), "   0：step 5\n   1：jump abc,2\n   2：step -7\n");
    // The old commands go once the new list is complete.
    EXPECT_TRUE(Log().ends_with("load 7001 -7\nrelease 7001 5\nrelease 7002 abc,2\nrelease 7001 -7\n")) << Log();
}

// After Init, the step at 0 returns 5 and leaves the index at 1. The jump at 1 returns 2 and
// leaves the index at 2.
TEST_F(CommandListFile, LoadedCommandsRunAndMoveTheIndex) {
    ASSERT_TRUE(LoadList(kThreeCommands));
    Heap().Init();
    Heap().SetIterator(0);
    EXPECT_EQ(Heap().Run(), 5);
    EXPECT_EQ(Heap().GetIterator(), 1);
    EXPECT_EQ(Heap().Run(), 2);
    EXPECT_EQ(Heap().GetIterator(), 2);
}

TEST_F(CommandListFile, DamagedListLeavesTheLoadedOneAsItWas) {
    ASSERT_TRUE(LoadList(kThreeCommands));
    const std::string Before = Listing();
    const std::string Other = Bytes().I32(2).I32(kJump).Str("label").I32(9).I32(kStep).I32(1).Data;
    // Every prefix of a valid two-command file, from empty up to one byte short, must fail. The
    // cuts land in the count, in a type, inside the jump's text, in its number and in the step's
    // data.
    for (size_t Cut = 0; Cut < Other.size(); ++Cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(Cut));
        Engine->Log().Clear();
        EXPECT_FALSE(LoadList(Other.substr(0, Cut)));
        EXPECT_EQ(Listing(), Before);
        // Every command made for the failed list was given back, and only those.
        const std::string L = Log();
        // Equal counts mean every command made during the failed load was released. A missing
        // release of step 5 shows that the old list was not touched.
        size_t Made = 0, Released = 0;
        for (size_t At = 0; (At = L.find("engine ", At)) != std::string::npos; ++At) ++Made;
        for (size_t At = 0; (At = L.find("release ", At)) != std::string::npos; ++At) ++Released;
        EXPECT_EQ(Made, Released);
        EXPECT_EQ(L.find("release 7001 5"), std::string::npos);
    }
}

TEST_F(CommandListFile, CountBeyondTheFileStopsAtItsEnd) {
    ASSERT_TRUE(LoadList(kThreeCommands));
    // A count of 0x7FFFFFFF followed by one command fails once the data runs out, and the three
    // commands already loaded remain.
    EXPECT_FALSE(LoadList(Bytes().I32(0x7FFFFFFF).I32(kStep).I32(1).Data));
    EXPECT_EQ(Heap().GetList().size(), 3u);
}

// Zero, -1 and INT32_MIN each succeed and replace the list with an empty one. Every round first
// reloads three commands, so the emptying is seen each time.
TEST_F(CommandListFile, CountOfZeroOrBelowGivesAnEmptyList) {
    for (int32_t Count : {0, -1, int32_t(0x80000000)}) {
        ASSERT_TRUE(LoadList(kThreeCommands));
        EXPECT_TRUE(LoadList(Bytes().I32(Count).Data));
        EXPECT_TRUE(Heap().GetList().empty());
    }
}

// Type 99 is never registered, and -2 shows that a negative type is reported exactly as read.
// After UnloadPlugins, CreateCommand on kStep fails as well. The dupes plug-in registers a factory
// for type 100 that yields no command, and that is reported with the same fault.
TEST_F(CommandListFileDeathTest, UnregisteredTypeStopsTheLoad) {
    const std::string Unknown = Bytes().I32(3).I32(kStep).I32(1).I32(99).I32(kStep).I32(2).Data;
    EXPECT_EXIT(LoadList(Unknown), testing::ExitedWithCode(EXIT_FAILURE),
                U8("エラー！: 不正な命令です！（CommandType = 99）"));
    EXPECT_EXIT(LoadList(Bytes().I32(1).I32(-2).Data), testing::ExitedWithCode(EXIT_FAILURE),
                U8("エラー！: 不正な命令です！（CommandType = -2）"));
    nsTovrelLib::UnloadPlugins();
    EXPECT_EXIT(nsTovrelLib::CreateCommand(kStep), testing::ExitedWithCode(EXIT_FAILURE),
                U8("不正な命令です！（CommandType = 7001）"));
    // A factory that makes nothing is no better than none.
    nsTovrelLib::LoadPluginsFrom(std::string(TOVREL_TEST_PLUGIN_ROOT) + "/dupes");
    ASSERT_EQ(nsTovrelLib::Registries().PFactoryMap.count(100), 1u);
    EXPECT_EXIT(LoadList(Bytes().I32(1).I32(100).Data), testing::ExitedWithCode(EXIT_FAILURE),
                U8("エラー！: 不正な命令です！（CommandType = 100）"));
}

// On a stream that was never opened, Load and SaveIterators end the process instead of returning
// false.
TEST_F(CommandListFileDeathTest, ClosedStreamIsFatal) {
    BaseIOStream Closed;
    EXPECT_EXIT(Heap().Load(&Closed), testing::ExitedWithCode(EXIT_FAILURE), U8("ファイルがオープンされていません！"));
    EXPECT_EXIT(Heap().SaveIterators(&Closed), testing::ExitedWithCode(EXIT_FAILURE),
                U8("ファイルがオープンされていません！"));
}

// SetIterator replaces the initial -1 with 4, so the file holds a count of 3 and then 4, 9 and -1,
// bottom first. Another heap that loads it ends with those same three entries in place of its own
// -1.
TEST_F(CommandListFile, IndexStackRoundTripsBottomFirst) {
    Heap().SetIterator(4);
    Heap().PushIterator(9);
    Heap().PushIterator(-1);
    BaseIOStream Out;
    ASSERT_TRUE(Out.Open(PathOf("stack.dat").c_str(), "wb"));
    Heap().SaveIterators(&Out);
    ASSERT_TRUE(Out.Close());
    const std::string Stored = Bytes().I32(3).I32(4).I32(9).I32(-1).Data;
    EXPECT_EQ(ReadFile(PathOf("stack.dat")), Stored);

    CommandHeap Other;
    BaseIOStream In;
    ASSERT_TRUE(In.Open(PathOf("stack.dat").c_str(), "rb"));
    ASSERT_TRUE(Other.LoadIterators(&In));
    RecordingTextStream Printed;
    EXPECT_EQ(Other.PrintIterators(&Printed), 3);
    EXPECT_EQ(Printed.Text(), "0：4\n1：9\n2：-1\n");
}

TEST_F(CommandListFile, DamagedIndexStackLeavesTheStackAsItWas) {
    Heap().SetIterator(6);
    const std::string Stored = Bytes().I32(2).I32(1).I32(2).Data;
    // Each prefix of a two-entry stack file fails and leaves the single entry 6. A count of 0 then
    // succeeds and empties the stack.
    for (size_t Cut = 0; Cut < Stored.size(); ++Cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(Cut));
        EXPECT_FALSE(LoadStack(Stored.substr(0, Cut)));
        RecordingTextStream Printed;
        Heap().PrintIterators(&Printed);
        EXPECT_EQ(Printed.Text(), "0：6\n");
    }
    EXPECT_TRUE(LoadStack(Bytes().I32(0).Data));
    EXPECT_EQ(Heap().PrintIterators(nullptr), 0);
}
