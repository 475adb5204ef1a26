#include "NativeFileName.h"

#include <dirent.h>
#include <sys/stat.h>

#include "CodePage.h"

namespace {

// The second byte of a double-byte character: "\" may be one (表 is 95 5C),
// "/" never is.
bool IsTrailByte(unsigned char Byte) { return (Byte >= 0x40 && Byte <= 0x7E) || (Byte >= 0x80 && Byte <= 0xFC); }

bool IsSeparator(unsigned char Byte) { return Byte == '\\' || Byte == '/'; }

bool EntryExists(const std::string& Path) {
    struct stat Info;
    return ::lstat(Path.c_str(), &Info) == 0;
}

bool SameIgnoringAsciiCase(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I) {
        unsigned char X = A[I], Y = B[I];
        if (X >= 'A' && X <= 'Z') X = X - 'A' + 'a';
        if (Y >= 'A' && Y <= 'Z') Y = Y - 'A' + 'a';
        if (X != Y) return false;
    }
    return true;
}

std::string InFolder(const std::string& Folder, const std::string& Name) {
    if (Folder.empty()) return Name;
    return Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

// The one entry of Folder that matches Name regardless of ASCII case.
std::optional<std::string> FindCaseBlind(const std::string& Folder, const std::string& Name) {
    DIR* Dir = ::opendir(Folder.empty() ? "." : Folder.c_str());
    if (!Dir) return std::nullopt;
    std::optional<std::string> Found;
    bool Several = false;
    while (dirent* Entry = ::readdir(Dir)) {
        if (!SameIgnoringAsciiCase(Name, Entry->d_name)) continue;
        Several = Several || Found.has_value();
        Found = Entry->d_name;
    }
    ::closedir(Dir);
    // Two files that a case-blind file system could not hold side by side:
    // neither is the one the script meant.
    if (Several) return std::nullopt;
    return Found;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view Text, bool& BeyondAscii) {
    BeyondAscii = false;
    for (size_t I = 0; I < Text.size();) {
        const unsigned char Lead = Text[I];
        if (Lead < 0x80) {
            ++I;
            continue;
        }
        BeyondAscii = true;
        size_t Length = 0;
        unsigned char Low = 0x80, High = 0xBF;  // range of the second byte
        if (Lead >= 0xC2 && Lead <= 0xDF) {
            Length = 2;
        } else if (Lead >= 0xE0 && Lead <= 0xEF) {
            Length = 3;
            if (Lead == 0xE0) Low = 0xA0;
            if (Lead == 0xED) High = 0x9F;
        } else if (Lead >= 0xF0 && Lead <= 0xF4) {
            Length = 4;
            if (Lead == 0xF0) Low = 0x90;
            if (Lead == 0xF4) High = 0x8F;
        } else {
            return false;
        }
        if (I + Length > Text.size()) return false;
        for (size_t K = 1; K < Length; ++K) {
            const unsigned char Next = Text[I + K];
            if (K == 1 ? (Next < Low || Next > High) : (Next < 0x80 || Next > 0xBF)) return false;
        }
        I += Length;
    }
    return true;
}

}  // namespace

std::vector<std::string> SplitFileName(std::string_view Name, bool* Rooted, bool* EndsWithSeparator) {
    // No byte of a UTF-8 character is a separator.
    bool BeyondAscii = false;
    const bool DoubleBytes = !(IsUtf8(Name, BeyondAscii) && BeyondAscii);
    std::vector<std::string> Levels;
    std::string Level;
    bool Trailing = false;
    for (size_t I = 0; I < Name.size(); ++I) {
        const unsigned char Byte = Name[I];
        Trailing = false;
        if (DoubleBytes && IsCp932LeadByte(Byte) && I + 1 < Name.size() && IsTrailByte(Name[I + 1])) {
            Level += Name[I];
            Level += Name[++I];
        } else if (IsSeparator(Byte)) {
            if (!Level.empty()) Levels.push_back(std::move(Level));
            Level.clear();
            Trailing = true;
        } else {
            Level += char(Byte);
        }
    }
    if (!Level.empty()) Levels.push_back(std::move(Level));
    if (Rooted) *Rooted = !Name.empty() && IsSeparator(Name[0]);
    if (EndsWithSeparator) *EndsWithSeparator = Trailing;
    return Levels;
}

std::vector<std::string> NativeNamesOfLevel(const std::string& Level) {
    std::string Utf8;
    if (!Cp932ToUtf8Exactly(Level, Utf8)) return {Level};
    if (Utf8 == Level) return {Level};
    return {Utf8, Level};
}

std::optional<std::string> FindFolderEntry(const std::string& Folder, const std::vector<std::string>& Names) {
    for (const std::string& Name : Names)
        if (!Name.empty() && EntryExists(InFolder(Folder, Name))) return Name;
    for (const std::string& Name : Names) {
        if (Name.empty()) continue;
        if (std::optional<std::string> Found = FindCaseBlind(Folder, Name)) return Found;
    }
    return std::nullopt;
}

std::string NativeFileName(std::string_view Name) {
    bool Rooted = false, EndsWithSeparator = false;
    const std::vector<std::string> Levels = SplitFileName(Name, &Rooted, &EndsWithSeparator);
    std::vector<std::vector<std::string>> Names;
    Names.reserve(Levels.size());
    for (const std::string& Level : Levels) Names.push_back(NativeNamesOfLevel(Level));

    const std::string Root = Rooted ? "/" : "";
    const auto Finish = [&](std::string Path) {
        if (EndsWithSeparator && !Path.empty() && Path.back() != '/') Path += '/';
        return Path;
    };

    // Most names are on disk just as their first reading says.
    std::string Path = Root;
    for (size_t I = 0; I < Names.size(); ++I) Path = InFolder(Path, Names[I].front());
    if (Names.empty() || EntryExists(Path)) return Finish(Path);

    Path = Root;
    bool Missing = false;
    for (size_t I = 0; I < Names.size(); ++I) {
        const std::string& Level = Levels[I];
        std::optional<std::string> Entry;
        if (Level == "." || Level == "..")
            Entry = Level;
        else if (!Missing)
            Entry = FindFolderEntry(Path, Names[I]);
        if (!Entry) {
            Missing = true;
            Entry = Names[I].front();
        }
        Path = InFolder(Path, *Entry);
    }
    return Finish(Path);
}

std::string FileNameForDisplay(std::string_view Name) {
    bool BeyondAscii = false;
    if (IsUtf8(Name, BeyondAscii) && BeyondAscii) return std::string(Name);
    return Cp932ToUtf8(Name);
}
