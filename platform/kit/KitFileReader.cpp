/*
 * Holds the plugged-in reader in a global and sends every read to it or to the plain reader. The
 * plain reader opens the file, refuses anything but a regular file within the size bound, then
 * reads it in pieces, asking Stopped before each one.
 */
#include "KitFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "win32/NativeFileName.h"

namespace {

KitFileReadFunc g_Reader = nullptr;
// A piece that even a slow disk reads in about ten milliseconds.
constexpr size_t kReadPiece = size_t(1) << 20;

}  // namespace

void SetKitFileReader(KitFileReadFunc Reader) { g_Reader = Reader; }

bool IsKitFileReaderSet() { return g_Reader != nullptr; }

int KitReadFile(const std::string& Name, std::vector<BYTE>& Bytes, const KitReadBounds& Bounds) {
    Bytes.clear();
    int Result = (g_Reader ? g_Reader : KitReadPlainFile)(Name, Bytes, Bounds);
    // Whatever a failing reader left behind, the caller sees empty bytes.
    if (Result != 0) Bytes.clear();
    return Result;
}

int KitReadPlainFile(const std::string& Name, std::vector<BYTE>& Bytes, const KitReadBounds& Bounds) {
    Bytes.clear();
    if (Name.empty()) return -1;
    const std::string Path = NativeFileName(Name);
    // O_NONBLOCK keeps the open from waiting on a FIFO, which the S_ISREG check then refuses.
    int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Answers: -1 empty name, 1 open failed, 2 not a regular file or too large, 4 short or stopped
    // read, 5 close failed.
    if (Fd < 0) return 1;
    struct stat St;
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || St.st_size < 0 ||
        size_t(St.st_size) > std::min(Bounds.MaxSize, kMaxKitFileSize)) {
        close(Fd);
        return 2;
    }
    Bytes.resize(size_t(St.st_size));
    size_t Done = 0;
    while (Done < Bytes.size()) {
        if (Bounds.Stopped && Bounds.Stopped()) break;
        ssize_t Got = read(Fd, Bytes.data() + Done, std::min(Bytes.size() - Done, kReadPiece));
        // An interrupted read is retried.
        if (Got < 0 && errno == EINTR) continue;
        // Zero means end of file before the size fstat gave, and the read ends short.
        if (Got <= 0) break;
        Done += size_t(Got);
    }
    if (Done < Bytes.size()) {
        close(Fd);
        Bytes.clear();
        return 4;
    }
    if (close(Fd) != 0) {
        Bytes.clear();
        return 5;
    }
    return 0;
}
