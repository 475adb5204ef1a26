// What the tests of the two console tools share: the programs' folder, a
// fresh folder per test, and object files written there by the fixture
// writer with the same plug-in that the tools load.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/ObjectFixture.h"
#include "support/ReportRecorder.h"
#include "support/RunTool.h"
#include "support/TempFolder.h"

namespace tovrel_test {

inline std::string ProgramPath(const char* Name) { return std::string(TOVREL_PROGRAM_DIR) + "/" + Name; }

class ToolTest : public testing::Test {
protected:
    void SetUp() override {
        nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        ASSERT_EQ(nsTovrelLib::Registries().PFactoryMap.count(1), 1u) << "basic plug-in not found";
    }
    void TearDown() override { nsTovrelLib::UnloadPlugins(); }

    // Description in the engine's encoding (the test's own literals are).
    std::string Object(const std::string& Name, const char* Description, bool Script = false,
                       const std::string& In = "") {
        const std::string Path = (In.empty() ? Dir.Path() : In) + "/" + Name;
        std::string Error;
        EXPECT_TRUE(ObjectFixture::Write(Description, Path, Script, Error)) << Error;
        return Path;
    }

    ToolResult Run(const char* Program, std::vector<std::string> Args, const std::string& Folder = "") {
        ToolRun Call;
        Call.Program = ProgramPath(Program);
        Call.Args = std::move(Args);
        Call.Folder = Folder;
        return RunTool(Call);
    }

    ReportRecorder Quiet;  // the loader's reports in this process
    TempFolder Dir;
};

// The lines of Text that begin with Prefix, each with its line end.
inline std::vector<std::string> LinesStartingWith(const std::string& Text, const std::string& Prefix) {
    std::vector<std::string> Lines;
    size_t Start = 0;
    while (Start < Text.size()) {
        size_t End = Text.find('\n', Start);
        End = End == std::string::npos ? Text.size() : End + 1;
        const std::string Line = Text.substr(Start, End - Start);
        if (Line.compare(0, Prefix.size(), Prefix) == 0) Lines.push_back(Line);
        Start = End;
    }
    return Lines;
}

inline bool EndsWith(const std::string& Text, const std::string& Tail) {
    return Text.size() >= Tail.size() && Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}

}  // namespace tovrel_test
