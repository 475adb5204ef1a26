#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PathHelpers.h"
#include "ResourceFixtures.h"
#include "ResourceHooks.h"
#include "kit/KitFileReader.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ResourceHooks, TheKitReadsThroughTheResourceReader) {
    tovrel_test::TempFolder Temp;
    fs::create_directories(Temp / "game");
    tovrel_test::WriteFileBytes(
        Temp / "game/se.dat",
        resource_fixture::WriteArchive(2, {{"Ding.wav", resource_fixture::Kpk1Scramble("RIFF....WAVE"), true}}));
    const fs::path Saved = fs::current_path();
    const std::string SavedBase = GetCurrentFolder();
    fs::current_path(Temp / "game");

    InstallResourceHooks();
    EXPECT_EQ(GetCurrentFolder(), fs::current_path().string() + "/");
    std::vector<uint8_t> Bytes;
    ASSERT_TRUE(KitReadFile("se\\ding.wav", Bytes));
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), "RIFF....WAVE");
    EXPECT_FALSE(KitReadFile("se\\missing.wav", Bytes));
    EXPECT_TRUE(Bytes.empty());

    RemoveResourceHooks();
    EXPECT_FALSE(KitReadFile("se\\ding.wav", Bytes));  // the plain reader knows no archives
    fs::current_path(Saved);
    SetCurrentFolder(SavedBase);
}

}  // namespace
