#include "ReadOnlyFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameIgnoringAsciiCase(const std::string& A, const char* B) {
    size_t I = 0;
    for (; I < A.size(); ++I) {
        unsigned char X = A[I], Y = B[I];
        if (Y == 0) return false;
        if (X >= 'A' && X <= 'Z') X = X - 'A' + 'a';
        if (Y >= 'A' && Y <= 'Z') Y = Y - 'A' + 'a';
        if (X != Y) return false;
    }
    return B[I] == 0;
}

// The entry of Folder that matches Name regardless of ASCII case; of
// several, the first in byte order, so that the choice does not depend on
// the order the folder lists them.
std::optional<std::string> FindCaseBlind(const std::string& Folder, const std::string& Name) {
    DIR* Dir = opendir(Folder.c_str());
    if (!Dir) return std::nullopt;
    std::optional<std::string> Found;
    while (dirent* Entry = readdir(Dir)) {
        if (SameIgnoringAsciiCase(Name, Entry->d_name) && (!Found || *Found > Entry->d_name))
            Found = Entry->d_name;
    }
    closedir(Dir);
    return Found;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() { Close(); }

std::optional<std::string> ReadOnlyFile::Resolve(const std::vector<std::string>& Pieces) {
    std::string Path = "/";
    for (size_t I = 0; I < Pieces.size(); ++I) {
        const std::string& Piece = Pieces[I];
        if (Piece.empty() || Piece.find('/') != std::string::npos || Piece.find('\0') != std::string::npos)
            return std::nullopt;
        std::string Exact = Path + Piece;
        struct stat Info;
        if (lstat(Exact.c_str(), &Info) == 0) {
            Path = std::move(Exact);
        } else {
            std::optional<std::string> Match = FindCaseBlind(Path, Piece);
            if (!Match) return std::nullopt;
            Path += *Match;
        }
        if (I + 1 < Pieces.size()) Path += '/';
    }
    return Path;
}

bool ReadOnlyFile::Open(const std::vector<std::string>& Pieces) {
    Close();
    std::optional<std::string> Path = Resolve(Pieces);
    if (!Path) return false;
    // O_NONBLOCK: a FIFO must not hold the reader up; it is refused below.
    int Fd = open(Path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0) break;
        Done += size_t(Got);
    }
    return Done;
}

bool ReadOnlyFile::ReadExact(void* Dst, size_t Count) { return ReadSome(Dst, Count) == Count; }

bool ReadOnlyFile::Seek(uint64_t Offset) {
    if (m_Fd < 0 || Offset > uint64_t(INT64_MAX)) return false;
    return lseek(m_Fd, off_t(Offset), SEEK_SET) == off_t(Offset);
}

bool ReadOnlyFile::Close() {
    if (m_Fd < 0) return true;
    const int Result = close(m_Fd);
    m_Fd = -1;
    m_Size = 0;
    return Result == 0;
}
