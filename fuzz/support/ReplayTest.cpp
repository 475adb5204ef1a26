// Replays a fuzz target's seeds and its regression corpus (the inputs that
// once made it fail) in the test suite, under the test build's sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "HexCorpus.h"
#include "support/TempFolder.h"

namespace {

class FuzzReplay : public testing::Test {
protected:
    // Runs LLVMFuzzerInitialize once per process with no arguments, because targets build their
    // shared state there. The flag keeps any later suite setup from running it again.
    static void SetUpTestSuite() {
        static bool s_Initialized = false;
        if (s_Initialized) return;
        s_Initialized = true;
        int Count = 0;
        char** Arguments = nullptr;
        LLVMFuzzerInitialize(&Count, &Arguments);
    }

    // Feeds the bytes to the target as libFuzzer would. The entry's result is ignored, so only a
    // crash or a sanitizer report fails a test.
    static void Run(const std::string& Bytes) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
    }
};

TEST_F(FuzzReplay, SeedsLoadCleanly) {
    const std::vector<std::string> Seeds = FuzzSeeds();
    EXPECT_FALSE(Seeds.empty());
    for (size_t i = 0; i < Seeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        EXPECT_FALSE(Seeds[i].empty());
        Run(Seeds[i]);
    }
}

TEST_F(FuzzReplay, EveryInputOfTheRegressionCorpusRunsCleanly) {
    // A missing folder means an empty corpus, and the test passes. Only .hex files are read, and
    // they are sorted so the replay order is the same on every run.
    const std::filesystem::path Folder = TOVREL_FUZZ_REGRESSION_DIR;
    std::vector<std::filesystem::path> Files;
    if (std::filesystem::is_directory(Folder))
        for (const auto& Entry : std::filesystem::directory_iterator(Folder))
            if (Entry.path().extension() == ".hex") Files.push_back(Entry.path());
    std::sort(Files.begin(), Files.end());
    for (const auto& File : Files) {
        SCOPED_TRACE(File.filename().string());
        std::string Bytes;
        // A malformed corpus file stops this test here instead of replaying partial bytes.
        ASSERT_TRUE(ParseHexCorpusFile(tovrel_test::ReadFileBytes(File.string()), Bytes));
        Run(Bytes);
    }
}

}  // namespace
