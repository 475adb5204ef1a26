/*
 * Wraps a POSIX descriptor for reading regular files. Open takes the size once. ReadExact feeds
 * ReadSome bounded pieces and checks for a stop between them. Close and Detach reset the
 * descriptor and the size together, so IsOpen and Size always agree.
 */
#include "ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace {

// A piece that even a slow disk reads in about ten milliseconds.
constexpr size_t kReadPiece = size_t(1) << 20;

}  // namespace

ReadOnlyFile::~ReadOnlyFile() { Close(); }

bool ReadOnlyFile::Open(const std::string& Path) {
    Close();
    // O_NONBLOCK: a FIFO must not hold the reader up; it is refused below.
    int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) return false;
    struct stat Info;
    if (fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
        close(Fd);
        return false;
    }
    m_Fd = Fd;
    m_Size = uint64_t(Info.st_size);
    return true;
}

size_t ReadOnlyFile::ReadSome(void* Dst, size_t Count) {
    if (m_Fd < 0) return 0;
    size_t Done = 0;
    while (Done < Count) {
        ssize_t Got = read(m_Fd, static_cast<char*>(Dst) + Done, Count - Done);
        // An interrupted read is retried; end of file (0) or any other error ends the loop with
        // the bytes read so far.
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0) break;
        Done += size_t(Got);
    }
    return Done;
}

bool ReadOnlyFile::ReadExact(void* Dst, size_t Count, bool (*Stopped)()) {
    for (size_t Done = 0; Done < Count;) {
        if (Stopped && Stopped()) return false;
        const size_t Piece = std::min(Count - Done, kReadPiece);
        // A short piece means end of file or an error, so the whole read fails. For example, 3 MiB
        // is read as three 1 MiB pieces, with three stop checks.
        if (ReadSome(static_cast<char*>(Dst) + Done, Piece) != Piece) return false;
        Done += Piece;
    }
    return true;
}

bool ReadOnlyFile::Seek(uint64_t Offset) {
    // An offset above INT64_MAX cannot become an off_t, so it is refused before the cast.
    if (m_Fd < 0 || Offset > uint64_t(INT64_MAX)) return false;
    return lseek(m_Fd, off_t(Offset), SEEK_SET) == off_t(Offset);
}

int ReadOnlyFile::Detach() {
    const int Fd = m_Fd;
    m_Fd = -1;
    m_Size = 0;
    return Fd;
}

bool ReadOnlyFile::Close() {
    if (m_Fd < 0) return true;
    const int Result = close(m_Fd);
    m_Fd = -1;
    m_Size = 0;
    return Result == 0;
}
