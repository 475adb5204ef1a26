// Reads small pieces of a file through a window of its bytes, so that a walk
// over many short records costs one read per window, not one seek and one
// read per record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/IFileReader.h"

namespace nsDX9T::nsSound::nsISoundReader {

class FileWindow {
public:
    static constexpr size_t kWindowBytes = 64 * 1024;

    // File stays the caller's; FileSize is its length in bytes.
    FileWindow(nsFile::nsFileReader::IFileReader* File, uint64_t FileSize);

    // Copies the Bytes bytes at Position into Out; false when the file does
    // not hold them all. The file's position afterwards is unspecified.
    bool ReadAt(uint64_t Position, void* Out, size_t Bytes);

private:
    nsFile::nsFileReader::IFileReader* m_File;
    uint64_t m_FileSize;
    std::vector<unsigned char> m_Bytes;
    uint64_t m_Start = 0;  // file position of m_Bytes[0]
};

}  // namespace nsDX9T::nsSound::nsISoundReader
