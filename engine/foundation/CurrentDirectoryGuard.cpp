#include "CurrentDirectoryGuard.h"

#include <unistd.h>
#include <cerrno>
#include <memory>

#include "win32/ModulePath.h"

namespace nsTovrelLib {
namespace {

// The current folder at any length; empty when it cannot be read.
std::string CurrentFolder() {
    for (size_t Size = 1024; Size <= (1u << 20); Size *= 2) {
        std::unique_ptr<char[]> Buffer(new char[Size]);
        if (getcwd(Buffer.get(), Size)) return Buffer.get();
        if (errno != ERANGE) return {};
    }
    return {};
}

}  // namespace

CurrentDirectoryGuard::CurrentDirectoryGuard() { Enter(GetProgramFolder()); }

CurrentDirectoryGuard::CurrentDirectoryGuard(const std::string& Folder) { Enter(Folder); }

void CurrentDirectoryGuard::Enter(const std::string& Folder) {
    m_Saved = CurrentFolder();
    if (m_Saved.empty() || Folder.empty()) return;
    m_Changed = chdir(Folder.c_str()) == 0;
}

CurrentDirectoryGuard::~CurrentDirectoryGuard() {
    if (m_Changed && chdir(m_Saved.c_str()) != 0) {
        // Nothing sound is left to do: the saved folder has gone.
    }
}

}  // namespace nsTovrelLib
