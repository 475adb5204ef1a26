/*
 * Tests that CurrentDirectoryGuard makes the program folder the working directory for as long as
 * it lives and restores the previous directory when it is destroyed; when given a folder that
 * cannot be entered, it leaves the working directory unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/CurrentDirectoryGuard.h"
#include "win32/ModulePath.h"

namespace fs = std::filesystem;

TEST(CurrentDirectoryGuard, EntersTheProgramFolderAndComesBack) {
    const fs::path Before = fs::current_path();
    {
        nsTovrelLib::CurrentDirectoryGuard Guard;
        EXPECT_EQ(fs::current_path(), fs::path(GetProgramFolder()));
    }
    EXPECT_EQ(fs::current_path(), Before);
}

TEST(CurrentDirectoryGuard, FolderThatCannotBeEnteredChangesNothing) {
    const fs::path Before = fs::current_path();
    {
        nsTovrelLib::CurrentDirectoryGuard Guard("/no/such/folder");
        EXPECT_EQ(fs::current_path(), Before);
    }
    EXPECT_EQ(fs::current_path(), Before);
}
