// The bytes a standard-library file has already buffered past its read
// position, so that a reader can scan and copy them in runs instead of one
// getc_unlocked per byte. On glibc this is the get area that getc_unlocked
// itself reads from and advances; elsewhere nothing is visible and callers
// take the byte-wise path.
#pragma once
#include <cstddef>
#include <cstdio>

namespace nsTovrelLib {

// Count is set to the number of bytes that can be taken at once (0 when
// none: the next byte needs a refill, or the library does not show them).
inline const unsigned char* BufferedAhead(std::FILE* File, size_t& Count) {
#if defined(__GLIBC__)
    if (File->_IO_read_ptr < File->_IO_read_end) {
        Count = size_t(File->_IO_read_end - File->_IO_read_ptr);
        return reinterpret_cast<const unsigned char*>(File->_IO_read_ptr);
    }
#else
    (void)File;
#endif
    Count = 0;
    return nullptr;
}

// Takes Count of the bytes BufferedAhead showed, as that many getc_unlocked
// calls would.
inline void TakeBuffered(std::FILE* File, size_t Count) {
#if defined(__GLIBC__)
    File->_IO_read_ptr += Count;
#else
    (void)File;
    (void)Count;
#endif
}

}  // namespace nsTovrelLib
