/*
 * Serves positioned reads from one cached run of file bytes, which is refilled starting at the
 * requested position whenever a read falls outside it.
 */
#include "sound/FileWindow.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace nsDX9T::nsSound::nsISoundReader {

FileWindow::FileWindow(nsFile::nsFileReader::IFileReader* File, uint64_t FileSize)
    : m_File(File), m_FileSize(FileSize) {}

bool FileWindow::ReadAt(uint64_t Position, void* Out, size_t Bytes) {
    // Subtracting keeps the end check from overflowing: a 100-byte file refuses Position 90 with
    // Bytes 20, because 20 exceeds the 10 bytes left.
    if (Bytes > kWindowBytes || Position > m_FileSize || Bytes > m_FileSize - Position) return false;
    const bool Held = Position >= m_Start && Position + Bytes <= m_Start + m_Bytes.size();
    if (!Held) {
        if (Position > uint64_t(std::numeric_limits<long>::max())) return false;
        m_Bytes.resize(kWindowBytes);
        // The window shrinks to what was read; a failed seek leaves it empty, so the next read
        // refills again.
        m_Bytes.resize(m_File->fseek(static_cast<long>(Position), SEEK_SET)
                           ? m_File->fread(m_Bytes.data(), 1, m_Bytes.size())
                           : 0);
        m_Start = Position;
        if (m_Bytes.size() < Bytes) return false;
    }
    std::memcpy(Out, m_Bytes.data() + (Position - m_Start), Bytes);
    return true;
}

}  // namespace nsDX9T::nsSound::nsISoundReader
