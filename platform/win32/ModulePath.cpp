/*
 * Finds the running program through the /proc/self/exe link.
 */
#include "ModulePath.h"

#include <filesystem>
#include <system_error>

std::string GetProgramFilePath() {
    std::error_code Error;
    // Any failure to read the link gives an empty path.
    std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error) return {};
    return Path.string();
}

std::string GetProgramFolder() {
    std::string File = GetProgramFilePath();
    if (File.empty()) return {};
    return std::filesystem::path(File).parent_path().string();
}
