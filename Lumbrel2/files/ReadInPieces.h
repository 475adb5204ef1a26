// Reading a whole file through a file reader in pieces, so that a player
// being stopped is heard between them however large the file or slow its
// disk.
#pragma once
#include <cstddef>

namespace nsDX9T {
namespace nsFile {
namespace nsFileReader {

class IFileReader;

// Reads exactly Size bytes from the reader's position into To. Stopped
// (when set) is asked before each piece: true fails the read there, as a
// file that ends too soon does.
bool ReadInPieces(IFileReader& Reader, void* To, size_t Size, bool (*Stopped)());

}  // namespace nsFileReader
}  // namespace nsFile
}  // namespace nsDX9T
