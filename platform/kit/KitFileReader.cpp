#include "KitFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "win32/CodePage.h"

namespace {

KitFileReader& Installed() {
    static KitFileReader Reader;
    return Reader;
}

// Anything larger is no sound or picture of a game; it is refused rather
// than allocated.
constexpr off_t kMaxFileSize = off_t(512) << 20;

}  // namespace

void SetKitFileReader(KitFileReader Reader) { Installed() = std::move(Reader); }

bool KitReadFile(const std::string& Name, std::vector<uint8_t>& Bytes) {
    Bytes.clear();
    bool Ok = Installed() ? Installed()(Name, Bytes) : KitReadPlainFile(Name, Bytes);
    if (!Ok) Bytes.clear();
    return Ok;
}

bool KitReadPlainFile(const std::string& Name, std::vector<uint8_t>& Bytes) {
    Bytes.clear();
    if (Name.empty()) return false;
    // After the conversion a 0x5C byte can only be a real backslash, never
    // the second byte of a double-byte character.
    std::string Path = Cp932ToUtf8(Name);
    std::replace(Path.begin(), Path.end(), '\\', '/');

    // Non-blocking, so that a FIFO of that name cannot hang the player.
    int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) return false;
    struct stat St;
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || St.st_size > kMaxFileSize) {
        close(Fd);
        return false;
    }
    Bytes.resize(static_cast<size_t>(St.st_size));
    size_t Done = 0;
    while (Done < Bytes.size()) {
        ssize_t N = read(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Done += static_cast<size_t>(N);
    }
    close(Fd);
    if (Done != Bytes.size()) {
        Bytes.clear();
        return false;
    }
    return true;
}
