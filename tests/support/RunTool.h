// Runs a console program as a child process with its three standard streams
// on pipes, so that tests can see exactly what a tool prints and whether it
// waits for Enter.
#pragma once
#include <string>
#include <vector>

#include "Eventually.h"

namespace tovrel_test {

struct ToolRun {
    std::string Program;
    std::vector<std::string> Args;
    // The child's current folder; empty keeps the test's.
    std::string Folder;
    // Written to the child's standard input, which is then closed.
    std::string Input = "\n";
    // When not empty, standard input stays open and nothing is written until
    // the child's output ends with this text and a further HoldMs have passed;
    // then Input is written.
    std::string HoldUntilOutputEndsWith;
    int HoldMs = 300;
    // The child is killed after this long: a safety limit only.
    int TimeoutMs = kPatienceMs;
};

struct ToolResult {
    bool Exited = false;  // ended by itself, not killed at the deadline
    int ExitCode = -1;    // when Exited
    std::string Out;      // standard output, bytes as written
    std::string Err;      // standard error
    // For held runs: the child was still running HoldMs after it printed the
    // awaited text, so it was waiting for its input.
    bool WaitedForInput = false;
};

ToolResult RunTool(const ToolRun& Run);

}  // namespace tovrel_test
