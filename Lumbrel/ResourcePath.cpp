#include "ResourcePath.h"

#include "PathHelpers.h"
#include "win32/CodePage.h"
#include "win32/NativeFileName.h"

namespace {

bool StartsWith(const std::string& Text, size_t At, const char* Prefix) {
    return Text.compare(At, std::char_traits<char>::length(Prefix), Prefix) == 0;
}

// A network path or a drive name: nothing on this system's disks.
bool IsElsewhere(const std::string& Name) { return StartsWith(Name, 0, "\\\\") || Name.find(':') != std::string::npos; }

}  // namespace

bool ResourcePath::Make(const std::string& Name) { return Make(Name, GetCurrentFolder()); }

bool ResourcePath::Make(const std::string& Name, const std::string& BaseFolder) {
    m_Pieces.clear();
    if (IsElsewhere(Name)) return false;
    bool NamesFolder = false;
    Parse(Name, BaseFolder, NamesFolder);
    // A name that ends at a folder leaves no pieces, so Find and ArchiveLevels on this object then
    // find nothing.
    if (NamesFolder) m_Pieces.clear();
    return !NamesFolder;
}

void ResourcePath::Parse(const std::string& Name, const std::string& BaseFolder, bool& NamesFolder) {
    m_Pieces.clear();

    // The base folder, native.
    size_t Start = 0;
    while (Start < BaseFolder.size()) {
        size_t End = BaseFolder.find('/', Start);
        if (End == std::string::npos) End = BaseFolder.size();
        if (End > Start) {
            Piece P;
            P.Natives = {BaseFolder.substr(Start, End - Start)};
            // A base level with no exact code page 932 form keeps an empty Cp932, which keeps
            // ArchiveLevels from naming entries through it.
            if (!Utf8ToCp932Exactly(P.Natives.front(), P.Cp932)) P.Cp932.clear();
            m_Pieces.push_back(std::move(P));
        }
        Start = End + 1;
    }

    // Leading steps of the request: up, here, and separators.
    size_t At = 0;
    // A lead byte ends the scan, so a double-byte character is never read as ".", "\" or "/".
    while (At < Name.size() && !IsCp932LeadByte((unsigned char)Name[At])) {
        if (StartsWith(Name, At, "..\\") || StartsWith(Name, At, "../")) {
            // ".." above the root is ignored: base /a with "..\..\x" leaves only x.
            if (!m_Pieces.empty()) m_Pieces.pop_back();
            At += 3;
        } else if (StartsWith(Name, At, ".\\") || StartsWith(Name, At, "./")) {
            At += 2;
        } else if (Name[At] == '\\' || Name[At] == '/') {
            At += 1;
        } else {
            break;
        }
    }

    // The rest by the file-name rule, in the reading that names what lies
    // below the folder reached; empty levels are dropped.
    const std::vector<FileNameReading> Readings = FileNameReadings(std::string_view(Name).substr(At));
    const FileNameReading& Reading = Readings[PickFileNameReading(Native(), Readings)];
    for (const std::string& Level : Reading.Levels) {
        Piece P;
        P.Natives = NativeNamesOfLevel(Level);
        P.Cp932 = Level;
        m_Pieces.push_back(std::move(P));
    }
    // A request that is only steps, such as "..\", also names a folder.
    NamesFolder = At >= Name.size() || Reading.EndsWithSeparator;
}

std::optional<std::string> ResourcePath::Find(size_t Count, const std::string& Suffix) const {
    if (Count == 0 || Count > m_Pieces.size()) return std::nullopt;
    std::string Path = "/";
    for (size_t I = 0; I < Count; ++I) {
        // Each step matches among the piece's native candidates inside the folder reached so far.
        // Suffix goes on the last one only, so Find(2, ".dat") looks for /<p0>/<p1>.dat.
        std::vector<std::string> Names = m_Pieces[I].Natives;
        if (I + 1 == Count)
            for (std::string& Name : Names) Name += Suffix;
        std::optional<std::string> Entry = FindFolderEntry(Path, Names);
        if (!Entry) return std::nullopt;
        Path += *Entry;
        if (I + 1 < Count) Path += '/';
    }
    return Path;
}

std::string ResourcePath::Native() const {
    std::string Out;
    for (const Piece& P : m_Pieces) Out += "/" + P.Natives.front();
    return Out.empty() ? "/" : Out;
}

std::vector<ResourcePath::ArchiveLevel> ResourcePath::ArchiveLevels() const {
    std::vector<ArchiveLevel> Levels;
    // Level K: the folder of the first K pieces is replaced by an archive
    // beside it; the pieces from K on name the entry.
    for (size_t K = m_Pieces.size() > 0 ? m_Pieces.size() - 1 : 0; K >= 1; --K) {
        ArchiveLevel Level{K, {}};
        bool Usable = true;
        for (size_t I = K; I < m_Pieces.size() && Usable; ++I) {
            Usable = !m_Pieces[I].Cp932.empty();
            if (I > K) Level.Entry += '\\';
            Level.Entry += m_Pieces[I].Cp932;
        }
        if (!Usable) continue;
        Levels.push_back(std::move(Level));
    }
    return Levels;
}

std::string MakeFullPath(const std::string& Name) {
    if (IsElsewhere(Name)) return Name;
    ResourcePath Path;
    bool NamesFolder = false;
    // Parse is called without Make's checks, so a folder name still gives a path, ended with "/".
    Path.Parse(Name, GetCurrentFolder(), NamesFolder);
    std::string Out = Path.Native();
    if (NamesFolder && Out.back() != '/') Out += '/';
    return Out;
}
