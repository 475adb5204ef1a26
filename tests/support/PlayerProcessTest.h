// What the tests of a whole player share: the plug-ins of the programs'
// folder loaded in this process (the scenarios are built with the basic
// plug-in's factories), a fresh game folder for the scenario and the files
// the player leaves, and waiting for a player process to end.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <utility>

#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

namespace tovrel_test {

class PlayerProcessTest : public testing::Test {
protected:
    // ProgramFolder holds the players and their plug-ins.
    explicit PlayerProcessTest(std::string ProgramFolder) : m_ProgramFolder(std::move(ProgramFolder)) {}

    void SetUp() override;
    void TearDown() override;

    // Writes the scenario of the object fixture's Description into the game
    // folder as "scenario.dat".
    void WriteScenario(const char* Description);

    // The exit code of Child once it ended, -1 when a signal ended it, -2
    // when it did not end in time (it is killed then).
    static int ExitCodeOf(pid_t Child);

    const std::string m_ProgramFolder;
    ReportRecorder Quiet;  // the plug-in loader's reports in this process
    TempFolder Game;
};

// Whether Text holds Utf8.
inline bool Has(const std::string& Text, const char* Utf8) { return Text.find(Utf8) != std::string::npos; }

}  // namespace tovrel_test
