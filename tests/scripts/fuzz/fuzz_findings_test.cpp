// What the fuzz script makes of a fuzzer's run, over made-up runs: the
// inputs it keeps for the suite to replay, and whether the run failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunTool.h"
#include "support/TempFolder.h"

using namespace tovrel_test;

namespace {

// Time-out in seconds handed to keep_findings; a slow unit at or above it is kept as a finding,
// one below it is not.
constexpr int kTimeOut = 80;

// Runs function Function of the findings file with the arguments.
ToolResult RunFindings(const std::string& Function, const std::vector<std::string>& Args) {
    ToolRun Call;
    Call.Program = "/bin/bash";
    // The findings file arrives as $1 and is sourced; "${@:2}" passes the remaining arguments to
    // Function, while "bash" fills $0.
    Call.Args = {"-c", "source \"$1\" && " + Function + " \"${@:2}\"", "bash", TOVREL_FUZZ_FINDINGS};
    Call.Args.insert(Call.Args.end(), Args.begin(), Args.end());
    // Empty input, so the script cannot wait on a terminal.
    Call.Input = "";
    return RunTool(Call);
}

// libFuzzer's lines for a slow unit it wrote to Path.
std::string SlowUnitLines(int Seconds, const std::string& Path) {
    // The script learns a slow unit's seconds and path only from these log lines.
    return "Slowest unit: " + std::to_string(Seconds) + " s:\nartifact_prefix='x/'; Test unit written to " + Path +
           "\nBase64: AAAA\n";
}

TEST(FuzzFindings, KeepsCrashesLeaksMemoryAndTimeOutsButNotSlowUnitsUnderTheTimeOut) {
    struct Artifact {
        const char* Name;
        int SlowSeconds;  // for a slow unit, what the log gives it
    };
    struct Case {
        const char* What;
        std::vector<Artifact> Artifacts;
        int Ended;  // the fuzzer's exit status
        std::vector<std::string> Kept;
        bool Failed;
    };
    // The boundary is exact: kTimeOut - 1 seconds is dropped, kTimeOut is kept. A failing exit
    // status such as 77 fails the run even when no input is kept.
    const Case Cases[] = {
        {"a clean run", {}, 0, {}, false},
        {"slow units under the time-out", {{"slow-unit-a", 2}, {"slow-unit-b", kTimeOut - 1}}, 0, {}, false},
        {"a slow unit at the time-out", {{"slow-unit-a", 3}, {"slow-unit-b", kTimeOut}}, 0, {"slow-unit-b"}, true},
        {"a crash", {{"crash-1", 0}}, 1, {"crash-1"}, true},
        {"a leak", {{"leak-1", 0}}, 1, {"leak-1"}, true},
        {"an out-of-memory", {{"oom-1", 0}}, 1, {"oom-1"}, true},
        {"a time-out beside a slow unit", {{"slow-unit-a", 5}, {"timeout-1", 0}}, 1, {"timeout-1"}, true},
        {"a fuzzer that failed and left no input", {}, 1, {}, true},
        {"a fuzzer that failed and left only a slow unit", {{"slow-unit-a", 2}}, 77, {}, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        TempFolder Run;
        const std::string Artifacts = Run / "artifacts", Regression = Run / "regression";
        std::filesystem::create_directory(Artifacts);
        std::string Log = "INFO: Seed: 1\n";
        for (const Artifact& A : C.Artifacts) {
            const std::string Path = Artifacts + "/" + A.Name;
            // The content includes a NUL byte, so a kept input must survive as binary.
            WriteFileBytes(Path, std::string("in\0put ", 7) + A.Name);
            // A SlowSeconds of zero means the artifact gets no slow-unit lines in the log.
            if (A.SlowSeconds) Log += SlowUnitLines(A.SlowSeconds, Path);
        }
        Run.Write("target.log", Log);

        const ToolResult R =
            RunFindings("keep_findings", {"target", Run / "target.log", Artifacts, std::to_string(C.Ended), Regression,
                                          std::to_string(kTimeOut)});
        ASSERT_TRUE(R.Exited) << R.Err;
        EXPECT_EQ(R.ExitCode, C.Failed ? 1 : 0) << R.Out << R.Err;
        for (const Artifact& A : C.Artifacts) {
            // A kept input appears in the regression folder as its name plus .hex.
            const std::string Hex = Regression + "/" + A.Name + ".hex";
            const bool Kept = std::find(C.Kept.begin(), C.Kept.end(), A.Name) != C.Kept.end();
            EXPECT_EQ(!ReadFileBytes(Hex).empty(), Kept) << A.Name << "\n" << R.Out;
            // A dropped slow unit must still be reported with its seconds.
            if (A.SlowSeconds && !Kept) {
                EXPECT_NE(R.Out.find("slow unit of " + std::to_string(A.SlowSeconds) + " s"), std::string::npos)
                    << R.Out;
            }
        }
        if (C.Failed && C.Kept.empty()) {
            EXPECT_NE(R.Out.find("left no input"), std::string::npos) << R.Out;
        }
    }
}

TEST(FuzzFindings, AKeptInputReadsBackAsItsBytes) {
    TempFolder Run;
    std::string Bytes;
    // All 256 byte values in descending order, so the round trip covers NUL and the high bytes.
    for (int i = 0; i < 256; ++i) Bytes += static_cast<char>(255 - i);
    Run.Write("crash-1", Bytes);
    const ToolResult Hex = RunFindings("to_hex", {Run / "crash-1"});
    ASSERT_EQ(Hex.ExitCode, 0) << Hex.Err;
    // Bytes 255 to 252 come out as lowercase hex separated by spaces.
    EXPECT_EQ(Hex.Out.substr(0, 12), "ff fe fd fc ");
    // from_hex must skip the leading '#' comment line.
    Run.Write("crash-1.hex", "# crash-1, a comment line\n" + Hex.Out);
    const ToolResult Back = RunFindings("from_hex", {Run / "crash-1.hex"});
    ASSERT_EQ(Back.ExitCode, 0) << Back.Err;
    EXPECT_EQ(Back.Out, Bytes);
}

}  // namespace
