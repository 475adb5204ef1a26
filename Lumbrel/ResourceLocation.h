// Where the resource reader finds a file: the plain file when it exists,
// otherwise the entry of a folder archive that stands in for one of its
// folders, innermost first.
#pragma once
#include <cstdint>
#include <string>

class ReadOnlyFile;

struct ResourceLocation {
    bool FromArchive = false;
    uint64_t Offset = 0;  // of the file's bytes in the file opened
    uint64_t Size = 0;    // the file's size
    uint64_t Stored = 0;  // bytes stored: Size unless packed
    bool Packed = false;
};

// Opens File on what holds Name (relative to the base folder) and leaves it
// at the file's bytes; the archive's sizes are checked against what it
// holds. CFile's read results: kReadOk, kReadNotFound or kReadFailed.
int LocateResource(const std::string& Name, ReadOnlyFile& File, ResourceLocation& Out);
