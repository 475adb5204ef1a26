/*
 * Checks that KitReadFile reads files out of a game folder's archive once InstallResourceHooks is
 * in place, and that it no longer does after RemoveResourceHooks. The fixture makes a temporary
 * game folder the current directory for each test. It then restores the directory and the
 * GetCurrentFolder base afterwards.
 */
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
using namespace resource_fixture;
using tovrel_test::WriteFileBytes;

// A game folder as the current directory, with the hooks installed.
class ResourceHooks : public testing::Test {
protected:
    // Both the directory and the base are saved before anything changes. The destructor removes
    // the hooks first and then restores the directory and the base.
    ResourceHooks() : m_SavedDirectory(fs::current_path()), m_SavedBase(GetCurrentFolder()) {
        fs::create_directories(m_Temp / "game");
        fs::current_path(m_Temp / "game");
        InstallResourceHooks();
    }
    ~ResourceHooks() override {
        RemoveResourceHooks();
        fs::current_path(m_SavedDirectory);
        SetCurrentFolder(m_SavedBase);
    }

    tovrel_test::TempFolder m_Temp;
    fs::path m_SavedDirectory;
    std::string m_SavedBase;
};

TEST_F(ResourceHooks, TheKitReadsThroughTheResourceReader) {
    EXPECT_EQ(GetCurrentFolder(), fs::current_path().string() + "/");
    WriteFileBytes(m_Temp / "game/se.dat", WriteArchive(2, {{"Ding.wav", Kpk1Scramble("RIFF....WAVE"), true}}));
    std::vector<BYTE> Bytes;
    // The request uses a lowercase name and a backslash, yet it finds the Ding.wav stored in
    // se.dat.
    ASSERT_EQ(KitReadFile("se\\ding.wav", Bytes), 0);
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), "RIFF....WAVE");
    // A name missing from the archive gives a nonzero result and leaves Bytes empty.
    EXPECT_NE(KitReadFile("se\\missing.wav", Bytes), 0);
    EXPECT_TRUE(Bytes.empty());

    RemoveResourceHooks();
    EXPECT_NE(KitReadFile("se\\ding.wav", Bytes), 0);  // the plain reader knows no archives
}

}  // namespace
