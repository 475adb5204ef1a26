// Where the kit's loaders get the bytes of a file. The player plugs its
// resource reader in (plain file, then folder archives, unscrambled); until
// then, and after a reset to null, a name is read as a plain file.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "win32/windows_types.h"

inline constexpr size_t kMaxKitFileSize = size_t(512) << 20;

// What one read may take. A file larger than MaxSize is refused before any
// of it is read. The bytes are read in pieces, and Stopped (when set) is
// asked before each: a read it stops fails, so that a player being stopped
// does not wait for the rest of a large file.
struct KitReadBounds {
    size_t MaxSize = kMaxKitFileSize;
    bool (*Stopped)() = nullptr;
};

// Reads the whole of the file Name (CP932, "\" or "/" between folders) into
// Bytes within Bounds; 0 on success, any other value when it cannot be read
// (Bytes is then empty).
using KitFileReadFunc = int (*)(const std::string& Name, std::vector<BYTE>& Bytes, const KitReadBounds& Bounds);

// Null puts the plain reader back. Set it before the window thread loads
// anything; it is read without a lock.
void SetKitFileReader(KitFileReadFunc Reader);
// Whether a reader other than the plain one is set.
bool IsKitFileReaderSet();

// Reads through the reader that is set.
int KitReadFile(const std::string& Name, std::vector<BYTE>& Bytes, const KitReadBounds& Bounds = {});

// The plain reader: the name is found on disk as win32/NativeFileName.h
// says; only a regular file within Bounds is read.
int KitReadPlainFile(const std::string& Name, std::vector<BYTE>& Bytes, const KitReadBounds& Bounds = {});
