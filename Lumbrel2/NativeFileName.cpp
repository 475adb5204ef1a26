/*
 * Turns a code page 932 name, with "\" or "/" between levels, into a native UTF-8 path. Levels are
 * split with double-byte characters kept whole, and the non-ASCII ones are converted. When that
 * path is missing, each missing level is looked up in its folder without regard to ASCII case.
 */
#include "NativeFileName.h"

#include "win32/CodePage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace nsDX9T {
namespace nsFile {

namespace {

bool IsLeadByte(unsigned char Byte) {
    // These are the code page 932 lead byte ranges; the byte after a lead byte belongs to the same
    // character.
    return (Byte >= 0x81 && Byte <= 0x9F) || (Byte >= 0xE0 && Byte <= 0xFC);
}

bool Exists(const std::string& Path) {
    struct stat Info;
    return ::lstat(Path.c_str(), &Info) == 0;
}

bool SameIgnoringAsciiCase(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i) {
        unsigned char a = A[i], b = B[i];
        if (a >= 'A' && a <= 'Z') a = a - 'A' + 'a';
        if (b >= 'A' && b <= 'Z') b = b - 'A' + 'a';
        if (a != b) return false;
    }
    return true;
}

// The entry of Folder that matches Level without regard to case; Level
// itself when none does.
std::string MatchInFolder(const std::string& Folder, const std::string& Level) {
    DIR* Dir = ::opendir(Folder.empty() ? "." : Folder.c_str());
    if (!Dir) return Level;
    std::string Best;
    bool Found = false;
    while (dirent* Entry = ::readdir(Dir)) {
        std::string EntryName = Entry->d_name;
        if (!SameIgnoringAsciiCase(EntryName, Level)) continue;
        // Among several matches that differ only in case, the smallest in byte order wins, so the
        // result does not depend on directory order: "BGM" beats "Bgm".
        if (!Found || EntryName < Best) Best = EntryName;
        Found = true;
    }
    ::closedir(Dir);
    return Found ? Best : Level;
}

}  // namespace

std::string NativeFileName(const std::string& Name) {
    bool Absolute = false;
    std::vector<std::string> Levels;
    std::string Level;
    for (size_t i = 0; i < Name.size(); ++i) {
        unsigned char Byte = Name[i];
        // A lead byte at the very end has no second byte and is kept as a single byte.
        if (IsLeadByte(Byte) && i + 1 < Name.size()) {
            Level += Name[i];
            Level += Name[++i];
            continue;
        }
        if (Byte == '\\' || Byte == '/') {
            // Only a separator at the start makes the path absolute; repeated separators give
            // empty levels, which are dropped.
            if (i == 0) Absolute = true;
            if (!Level.empty()) Levels.push_back(Level);
            Level.clear();
            continue;
        }
        Level += Name[i];
    }
    if (!Level.empty()) Levels.push_back(Level);

    std::string Path = Absolute ? "/" : "";
    for (size_t i = 0; i < Levels.size(); ++i) {
        bool Ascii = true;
        for (unsigned char c : Levels[i]) Ascii = Ascii && c < 0x80;
        if (!Ascii) Levels[i] = Cp932ToUtf8(Levels[i]);
        Path += (i > 0 ? "/" : "") + Levels[i];
    }
    if (Levels.empty() || Exists(Path)) return Path;

    std::string Folder = Absolute ? "/" : "";
    for (size_t i = 0; i < Levels.size(); ++i) {
        std::string Candidate = Folder + Levels[i];
        // Levels that exist, ".", "..", and levels with no match are kept as spelled.
        if (!Exists(Candidate) && Levels[i] != "." && Levels[i] != "..")
            Candidate = Folder + MatchInFolder(Folder, Levels[i]);
        Folder = Candidate + (i + 1 < Levels.size() ? "/" : "");
    }
    return Folder;
}

}  // namespace nsFile
}  // namespace nsDX9T
