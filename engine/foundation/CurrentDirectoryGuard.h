#pragma once
#include <string>

namespace nsTovrelLib {

// Makes the program's folder (or the given one) the current folder for the
// guard's lifetime and sets the previous one again when it ends. When the
// current folder cannot be read, it is left alone.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard();
    explicit CurrentDirectoryGuard(const std::string& Folder);
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    void Enter(const std::string& Folder);
    std::string m_Saved;
    bool m_Changed = false;
};

}  // namespace nsTovrelLib
