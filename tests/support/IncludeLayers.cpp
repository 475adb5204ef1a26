/*
 * Scans every .h and .cpp file below each rule's folder, line by line, for #include directives
 * whose path starts with a forbidden prefix, and reports each one as a test failure naming its
 * file and line. The match is on text only: preprocessor conditions are not evaluated.
 */
#include "IncludeLayers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tovrel_test {

namespace fs = std::filesystem;

namespace {

// What each #include line of Path names that starts with one of Forbidden,
// as "line: path".
std::vector<std::string> ForbiddenIncludes(const fs::path& Path, const std::vector<std::string>& Forbidden) {
    std::vector<std::string> Found;
    std::ifstream In(Path);
    std::string Line;
    for (int Number = 1; std::getline(In, Line); ++Number) {
        const size_t Hash = Line.find_first_not_of(" \t");
        // Spaces or tabs may come before and after the '#', as in "  #  include".
        if (Hash == std::string::npos || Line.compare(Hash, 1, "#") != 0) continue;
        const size_t Word = Line.find_first_not_of(" \t", Hash + 1);
        if (Word == std::string::npos || Line.compare(Word, 7, "include") != 0) continue;
        const size_t Open = Line.find_first_of("\"<", Word + 7);
        if (Open == std::string::npos) continue;
        const size_t Close = Line.find_first_of("\">", Open + 1);
        // With no closing quote or bracket, Close is npos and substr takes the rest of the line.
        const std::string Included = Line.substr(Open + 1, Close - Open - 1);
        // rfind at position 0 is a prefix test, so "win32/" matches "win32/CodePage.h".
        for (const std::string& Start : Forbidden)
            if (Included.rfind(Start, 0) == 0) Found.push_back(std::to_string(Number) + ": " + Included);
    }
    return Found;
}

}  // namespace

void ExpectFoldersKeepTheirRules(const fs::path& Root, const std::vector<FolderRule>& Rules) {
    for (const FolderRule& Rule : Rules) {
        const fs::path Folder = Root / Rule.Folder;
        // ASSERT returns from this function, so the rules after a missing folder go unchecked.
        ASSERT_TRUE(fs::is_directory(Folder)) << Folder;
        int Read = 0;
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder)) {
            const fs::path& Path = Entry.path();
            if (Path.extension() != ".h" && Path.extension() != ".cpp") continue;
            ++Read;
            // Each failure reads as the path relative to Root, a colon and "line: included path",
            // for example "src/a.cpp:12: win32/x.h".
            for (const std::string& Found : ForbiddenIncludes(Path, Rule.Forbidden))
                ADD_FAILURE() << fs::relative(Path, Root).string() << ":" << Found;
        }
        // A folder with no sources fails, so a rule cannot pass by reading nothing.
        EXPECT_GT(Read, 0) << Folder;
    }
}

}  // namespace tovrel_test
