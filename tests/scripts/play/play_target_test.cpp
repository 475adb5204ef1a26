// The target that scripts/play builds: everything a play of the sample
// needs, and not one file of the tests, the fuzzers or the benchmarks, whose
// build would make a newcomer's first play wait several times as long.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/RunTool.h"

using namespace tovrel_test;

namespace {

// Every file of the build graph below the target play, as Ninja names it:
// relative to the build folder when the build makes it. Ninja's dot graph
// declares each file once, as a node labelled with its path; the commands
// are the nodes drawn as ellipses, or labels on arrows.
std::set<std::string> PlayFiles() {
    std::set<std::string> Files;
#ifdef TOVREL_NINJA
    ToolRun Call;
    Call.Program = TOVREL_NINJA;
    Call.Args = {"-C", TOVREL_BUILD_DIR, "-t", "graph", "play"};
    Call.Input = "";
    const ToolResult R = RunTool(Call);
    EXPECT_TRUE(R.Exited && R.ExitCode == 0) << R.Out << R.Err;
    const std::regex FileNode(R"re("0x[0-9a-f]+" \[label="([^"]*)"\])re");
    std::istringstream Lines(R.Out);
    std::smatch Match;
    for (std::string Line; std::getline(Lines, Line);)
        if (std::regex_match(Line, Match, FileNode)) Files.insert(Match[1]);
#endif
    return Files;
}

TEST(PlayTarget, HoldsThePlayersPlugInsLinkerAndSampleAndNothingOfTheTests) {
#ifndef TOVREL_NINJA
    GTEST_SKIP() << "the build graph is read from Ninja's";
#endif
    const std::set<std::string> Files = PlayFiles();
    for (const char* Needed :
         {"bin/Lumbrel_d", "bin/Lumbrel2", "bin/Tansket_d", "bin/basic.so", "bin/sample_assets", "bin/tovrel_objwrite",
          "bin/tovrel_msgbox", "samples/first/link.mak", "samples/first/start.obj", "samples/first/room.png"})
        EXPECT_EQ(Files.count(Needed), 1u) << Needed;
    // What the tests, the fuzz targets and the benchmarks build lies in their
    // folders of the build.
    for (const std::string& File : Files)
        for (const char* Folder : {"tests/", "fuzz/", "bench/"})
            EXPECT_NE(File.compare(0, std::string(Folder).size(), Folder), 0) << File;
}

}  // namespace
