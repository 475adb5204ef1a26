// A requested resource name resolved against the base folder. The base is
// native (UTF-8) and the request is code page 932, so the two are never
// scanned as one string: the request is read and split by the rule of
// win32/NativeFileName.h, and each folder level keeps the native names it
// may stand for, for the disk (found by that rule), and its code page 932
// name, for the entry names of folder archives.
#pragma once
#include <optional>
#include <string>
#include <vector>

class ResourcePath {
public:
    struct Piece {
        std::vector<std::string> Natives;  // the native names, most likely first
        std::string Cp932;                 // empty when the name has no code page 932 form
    };
    // One place where a folder archive may stand in for a folder.
    struct ArchiveLevel {
        size_t Folders;     // the archive is <the folder of the first Folders pieces>.dat
        std::string Entry;  // code page 932, "\" between levels
    };

    // False when the name leads to no file here: an empty name, a network
    // path (\\server\...), a drive name (anything with ":"), or a name that
    // ends in a separator (a folder).
    bool Make(const std::string& Name);
    bool Make(const std::string& Name, const std::string& BaseFolder);

    const std::vector<Piece>& Pieces() const { return m_Pieces; }
    // The native path of the first Count pieces as they lie on disk, Suffix
    // added to the last one; none when one of them is not there.
    std::optional<std::string> Find(size_t Count, const std::string& Suffix = "") const;
    std::optional<std::string> Find() const { return Find(m_Pieces.size()); }
    // "/" followed by the first native name of each piece, "/" between them.
    std::string Native() const;
    // Innermost first: the folder holding the file, then each folder above,
    // down to a folder just below the root (the root itself has none).
    // Levels whose entry names have no code page 932 form are left out.
    std::vector<ArchiveLevel> ArchiveLevels() const;

private:
    friend std::string MakeFullPath(const std::string& Name);
    void Parse(const std::string& Name, const std::string& BaseFolder, bool& NamesFolder);

    std::vector<Piece> m_Pieces;
};

// The full native path of a requested name; a network or drive name comes
// back unchanged.
std::string MakeFullPath(const std::string& Name);
