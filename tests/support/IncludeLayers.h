// Which folders of a source tree a folder may include from: a folder's
// sources name no path that starts with what its rule forbids.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tovrel_test {

struct FolderRule {
    const char* Folder;                  // below the root; "" for the whole tree
    std::vector<std::string> Forbidden;  // starts of an included path
};

// A test failure for each forbidden include of the .h and .cpp files below
// each rule's folder, and for a folder that is missing or has no such file.
void ExpectFoldersKeepTheirRules(const std::filesystem::path& Root, const std::vector<FolderRule>& Rules);

}  // namespace tovrel_test
