/*
 * Makes a uniquely named folder in the system temporary directory: mkdtemp replaces the six X's in
 * place and creates the folder. The destructor removes it with all its contents. The helpers read
 * and write whole files in binary, by name within the folder.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tovrel_test {

TempFolder::TempFolder() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "tovrel_test_XXXXXX").string();
    if (!mkdtemp(Pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_Path = Pattern;
}

TempFolder::~TempFolder() {
    std::error_code Ignored;
    // Owner rights are added back to the folder itself first, so that a test that removed them
    // does not stop remove_all. Errors go to an error code so the destructor never throws.
    std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 Ignored);
    std::filesystem::remove_all(m_Path, Ignored);
}

void TempFolder::Write(const std::string& Name, const std::string& Bytes) const { WriteFileBytes(*this / Name, Bytes); }

std::string TempFolder::Read(const std::string& Name) const { return ReadFileBytes(*this / Name); }

bool TempFolder::Exists(const std::string& Name) const { return std::filesystem::exists(*this / Name); }

std::string ReadFileBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Bytes;
    Bytes << In.rdbuf();
    return Bytes.str();
}

void WriteFileBytes(const std::string& Path, const std::string& Bytes) {
    // trunc replaces any earlier contents in full.
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), std::streamsize(Bytes.size()));
}

}  // namespace tovrel_test
