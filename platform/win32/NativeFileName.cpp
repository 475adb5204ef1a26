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

// Name's levels, read as code page 932 when DoubleBytes, else as bytes in
// which no separator belongs to a character.
FileNameReading ReadLevels(std::string_view Name, bool DoubleBytes) {
    FileNameReading Out;
    std::string Level;
    for (size_t I = 0; I < Name.size(); ++I) {
        const unsigned char Byte = Name[I];
        Out.EndsWithSeparator = false;
        if (DoubleBytes && IsCp932LeadByte(Byte) && I + 1 < Name.size() && IsTrailByte(Name[I + 1])) {
            Level += Name[I];
            Level += Name[++I];
        } else if (IsSeparator(Byte)) {
            if (!Level.empty()) Out.Levels.push_back(std::move(Level));
            Level.clear();
            Out.EndsWithSeparator = true;
        } else {
            Level += char(Byte);
        }
    }
    if (!Level.empty()) Out.Levels.push_back(std::move(Level));
    return Out;
}

bool IsUtf8BeyondAscii(std::string_view Name) {
    bool BeyondAscii = false;
    return IsUtf8(Name, BeyondAscii) && BeyondAscii;
}

// Where a reading of a name leads below Start: the path to open, and how
// many of its levels were found there.
struct Resolution {
    std::string Path;
    size_t Found = 0;
    bool Whole = false;
};

Resolution Resolve(const std::string& Start, const std::vector<std::string>& Levels) {
    std::vector<std::vector<std::string>> Names;
    Names.reserve(Levels.size());
    for (const std::string& Level : Levels) Names.push_back(NativeNamesOfLevel(Level));

    // Most names are on disk just as their first native names say.
    Resolution Out{Start, 0, false};
    for (size_t I = 0; I < Names.size(); ++I) Out.Path = InFolder(Out.Path, Names[I].front());
    if (Names.empty() || EntryExists(Out.Path)) return {Out.Path, Levels.size(), true};

    Out.Path = Start;
    bool Missing = false;
    for (size_t I = 0; I < Names.size(); ++I) {
        const std::string& Level = Levels[I];
        std::optional<std::string> Entry;
        if (Level == "." || Level == "..") Entry = Level;
        else if (!Missing) Entry = FindFolderEntry(Out.Path, Names[I]);
        if (!Entry) {
            Missing = true;
            Entry = Names[I].front();
        }
        if (!Missing) ++Out.Found;
        Out.Path = InFolder(Out.Path, *Entry);
    }
    Out.Whole = !Missing;
    return Out;
}

// The first reading that is wholly there, else the first of those that get
// furthest.
size_t Pick(const std::vector<Resolution>& Resolved) {
    size_t Best = 0;
    for (size_t I = 0; I < Resolved.size(); ++I) {
        if (Resolved[I].Whole) return I;
        if (Resolved[I].Found > Resolved[Best].Found) Best = I;
    }
    return Best;
}

std::vector<Resolution> ResolveEach(const std::string& Start, const std::vector<FileNameReading>& Readings) {
    std::vector<Resolution> Resolved;
    for (const FileNameReading& Reading : Readings) {
        Resolved.push_back(Resolve(Start, Reading.Levels));
        if (Resolved.back().Whole) break;  // nothing after it is taken
    }
    return Resolved;
}

}  // namespace

std::vector<std::string> SplitFileName(std::string_view Name, bool* Rooted, bool* EndsWithSeparator) {
    // No byte of a UTF-8 character is a separator.
    FileNameReading Read = ReadLevels(Name, !IsUtf8BeyondAscii(Name));
    if (Rooted) *Rooted = !Name.empty() && IsSeparator(Name[0]);
    if (EndsWithSeparator) *EndsWithSeparator = Read.EndsWithSeparator;
    return std::move(Read.Levels);
}

std::vector<FileNameReading> FileNameReadings(std::string_view Name) {
    std::vector<FileNameReading> Readings{ReadLevels(Name, true)};
    if (IsUtf8BeyondAscii(Name)) {
        FileNameReading AsUtf8 = ReadLevels(Name, false);
        if (AsUtf8.Levels != Readings.front().Levels || AsUtf8.EndsWithSeparator != Readings.front().EndsWithSeparator)
            Readings.push_back(std::move(AsUtf8));
    }
    return Readings;
}

size_t PickFileNameReading(const std::string& Folder, const std::vector<FileNameReading>& Readings) {
    if (Readings.size() < 2) return 0;
    return Pick(ResolveEach(Folder, Readings));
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
    const std::string Root = !Name.empty() && IsSeparator(Name[0]) ? "/" : "";
    const std::vector<FileNameReading> Readings = FileNameReadings(Name);
    const std::vector<Resolution> Resolved = ResolveEach(Root, Readings);
    const size_t Chosen = Pick(Resolved);
    std::string Path = Resolved[Chosen].Path;
    if (Readings[Chosen].EndsWithSeparator && !Path.empty() && Path.back() != '/') Path += '/';
    return Path;
}

std::string FileNameForDisplay(std::string_view Name) {
    if (IsUtf8BeyondAscii(Name)) {
        // A name whose code page 932 reading is another one shows as that
        // when it is the one on disk.
        const std::vector<FileNameReading> Readings = FileNameReadings(Name);
        const std::string Root = IsSeparator(Name[0]) ? "/" : "";
        if (Readings.size() < 2 || !Resolve(Root, Readings.front().Levels).Whole) return std::string(Name);
    }
    return Cp932ToUtf8(Name);
}
