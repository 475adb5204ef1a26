/*
 * Path helpers that walk strings byte by byte and step over the second byte of each CP932
 * double-byte character, so a trail byte is never taken for a separator, dot or letter. They also
 * keep a process-wide current folder, guarded by a mutex and always stored absolute with a
 * trailing '/'. It is filled from the working directory on first read unless it was set before.
 */
#include "PathHelpers.h"

#include <unistd.h>
#include <cerrno>
#include <mutex>

#include "win32/CodePage.h"

namespace {

std::mutex g_FolderLock;
std::string g_CurrentFolder;

bool IsSeparator(unsigned char C) { return C == '\\' || C == '/'; }

std::string ProcessDirectory() {
    // The buffer starts at 256 bytes and doubles on ERANGE until it passes 1 MiB. Any other
    // failure falls back to "/".
    std::string Buffer(256, '\0');
    for (;;) {
        if (getcwd(Buffer.data(), Buffer.size())) {
            // getcwd writes a terminator, so trimming there leaves just the path.
            Buffer.resize(Buffer.find('\0'));
            return Buffer;
        }
        if (errno != ERANGE || Buffer.size() > (1u << 20)) return "/";
        Buffer.resize(Buffer.size() * 2);
    }
}

std::string AsFolder(std::string Folder) {
    // An empty or relative folder is joined onto the working directory; "data" under "/home/x"
    // becomes "/home/x/data/".
    if (Folder.empty() || Folder.front() != '/') {
        std::string Base = ProcessDirectory();
        if (Base.back() != '/') Base += '/';
        Folder = Base + Folder;
    }
    if (Folder.back() != '/') Folder += '/';
    return Folder;
}

}  // namespace

// Lowercases only ASCII A to Z. The bytes of double-byte characters and all other bytes stay as
// they are.
void FoldCase(std::string& Text) {
    for (size_t I = 0; I < Text.size(); ++I) {
        const unsigned char C = Text[I];
        if (IsCp932LeadByte(C)) {
            ++I;  // the second byte, when there is one, is not a letter
        } else if (C >= 'A' && C <= 'Z') {
            Text[I] = char(C - 'A' + 'a');
        }
    }
}

// Returns what follows the last separator, either '\\' or '/'. A path ending in a separator gives
// an empty string.
std::string GetPureFileName(const std::string& Path) {
    size_t Start = 0;
    for (size_t I = 0; I < Path.size(); ++I) {
        const unsigned char C = Path[I];
        if (IsCp932LeadByte(C)) ++I;
        else if (IsSeparator(C)) Start = I + 1;
    }
    return Path.substr(Start);
}

std::string GetSuffix(const std::string& Path) {
    const std::string Name = GetPureFileName(Path);
    size_t Dot = std::string::npos;
    for (size_t I = 0; I < Name.size(); ++I) {
        const unsigned char C = Name[I];
        if (IsCp932LeadByte(C)) ++I;
        else if (C == '.') Dot = I;
    }
    // Returns the text after the name's last dot, without the dot. "a.tar.gz" gives "gz", while
    // "file." and a name without a dot give an empty string.
    return Dot == std::string::npos ? std::string() : Name.substr(Dot + 1);
}

// Returns 0 after changing Path and 1 when there is no parent. "a\\b\\c" becomes "a\\b\\",
// "a\\b\\" becomes "a\\", and "abc" becomes "abc\\". "a\\" gives 1.
int ToParentFolder(std::string& Path) {
    if (Path.empty()) return 1;
    size_t Start = 0;
    // For a path beginning "\\\\", separators before the end of the server name do not count. So
    // "\\\\srv\\share\\" has only one counted separator and answers 1.
    if (Path.size() >= 2 && Path[0] == '\\' && Path[1] == '\\') {
        if (Path.size() == 2) return 1;
        // The server name and the separator after it never count.
        Start = Path.size();
        for (size_t I = 2; I < Path.size(); ++I) {
            const unsigned char C = Path[I];
            if (IsCp932LeadByte(C)) {
                ++I;
            } else if (IsSeparator(C)) {
                Start = I + 1;
                break;
            }
        }
    }
    size_t Last = std::string::npos, SecondLast = std::string::npos;
    bool EndsWithSeparator = false;
    for (size_t I = 0; I < Path.size(); ++I) {
        const unsigned char C = Path[I];
        // The flag is reset on every character, so only the path's last character decides it; a
        // trailing lead byte counts as no separator.
        EndsWithSeparator = false;
        if (IsCp932LeadByte(C)) {
            ++I;
        } else if (IsSeparator(C)) {
            EndsWithSeparator = true;
            if (I >= Start) {
                SecondLast = Last;
                Last = I;
            }
        }
    }
    if (!EndsWithSeparator) {
        if (Last == std::string::npos) Path += '\\';
        else Path.resize(Last + 1);
        return 0;
    }
    if (SecondLast == std::string::npos) return 1;
    Path.resize(SecondLast + 1);
    return 0;
}

std::string GetCurrentFolder() {
    std::lock_guard<std::mutex> Lock(g_FolderLock);
    // The folder is filled lazily under the lock, so the first read from any thread fixes the
    // working directory it saw.
    if (g_CurrentFolder.empty()) g_CurrentFolder = AsFolder(ProcessDirectory());
    return g_CurrentFolder;
}

void SetCurrentFolder(const std::string& Folder) {
    // The path is built before the lock is taken, since it may call getcwd, and only the store is
    // guarded.
    std::string Value = AsFolder(Folder);
    std::lock_guard<std::mutex> Lock(g_FolderLock);
    g_CurrentFolder = std::move(Value);
}

// Resets the current folder to the process's working directory.
void InitCurrentFolder() { SetCurrentFolder(ProcessDirectory()); }
