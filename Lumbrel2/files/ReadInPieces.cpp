#include "files/ReadInPieces.h"

#include <algorithm>

#include "files/IFileReader.h"

namespace nsDX9T {
namespace nsFile {
namespace nsFileReader {

namespace {

// A piece that even a slow disk reads in about ten milliseconds.
constexpr size_t kPiece = size_t(1) << 20;

}  // namespace

bool ReadInPieces(IFileReader& Reader, void* To, size_t Size, bool (*Stopped)()) {
    for (size_t Done = 0; Done < Size;) {
        if (Stopped && Stopped()) return false;
        const size_t Piece = std::min(Size - Done, kPiece);
        if (Reader.fread(static_cast<char*>(To) + Done, 1, Piece) != Piece) return false;
        Done += Piece;
    }
    return true;
}

}  // namespace nsFileReader
}  // namespace nsFile
}  // namespace nsDX9T
