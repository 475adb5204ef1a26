// Folder archives: one file <folder>.dat that stands in for a folder. The
// layout is little-endian without padding; the records are read field by
// field, never by laying a structure over the bytes.
#pragma once
#include <cstdint>
#include <string>

#include "win32/windows_types.h"

class ReadOnlyFile;

struct FolderArchive {
    char Magic[8];  // "kesspack", "kesspkEx" or "kesspkDx", no terminator
    int32_t Count;
};

// "kesspack": stored plain.
struct KesspackEntry {
    char Name[32];
    DWORD Offset;
    DWORD Size;
};

// "kesspkEx": packed unless the two sizes are equal.
struct KesspkExEntry {
    char Name[32];
    DWORD Offset;
    DWORD UnpackedSize;
    DWORD StoredSize;
};

// "kesspkDx": as "kesspkEx" with longer names.
struct KesspkDxEntry {
    char Name[256];
    DWORD Offset;
    DWORD UnpackedSize;
    DWORD StoredSize;
};

inline constexpr size_t kFolderArchiveHeaderSize = 12;
inline constexpr size_t kKesspackEntrySize = 40;
inline constexpr size_t kKesspkExEntrySize = 44;
inline constexpr size_t kKesspkDxEntrySize = 268;

// One entry found in an archive.
struct ArchiveEntry {
    int Kind = 0;          // 1 "kesspack", 2 "kesspkEx", 3 "kesspkDx"
    DWORD Offset = 0;      // from the start of the archive
    DWORD Size = 0;        // the file's size
    DWORD StoredSize = 0;  // bytes stored in the archive
    bool IsPacked() const { return Kind != 1 && StoredSize != Size; }
};

// The kind of an archive magic, 0 for anything else.
int FolderArchiveKind(const char (&Magic)[8]);

// Reads File from its start and looks for the first record whose name,
// folded, equals FoldedName; on success the file stands at the entry's data.
// False for every failure (magic, count, a short record, no such name, an
// offset the file cannot seek to).
bool FindArchiveEntry(ReadOnlyFile& File, const std::string& FoldedName, ArchiveEntry& Out);
