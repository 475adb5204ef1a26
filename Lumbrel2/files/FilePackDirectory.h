// What a pack reader is made from: per pack file, a table from entry name to
// the entry's byte window inside the pack. Names compare as exact bytes.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace nsDX9T {
namespace nsFramework {
namespace nsFilePack {

struct FilePackEntry {
    uint64_t Offset = 0;  // first byte of the entry in the pack file
    uint64_t Size = 0;    // length in bytes
};

using FilePackFileTable = std::map<std::string, FilePackEntry>;

struct FilePackDirectory {
    std::map<std::string, FilePackFileTable> Packs;  // pack name -> its entries
};

}  // namespace nsFilePack
}  // namespace nsFramework
}  // namespace nsDX9T
