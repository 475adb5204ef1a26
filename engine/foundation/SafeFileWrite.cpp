#include "SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "win32/NativeFileName.h"

namespace nsTovrelLib {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;
// Room for the temporary name's ending within the longest file name.
constexpr size_t kMaxTempBase = 200;

std::string FolderOf(const std::string& Path) {
    const size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos) return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string BaseNameOf(const std::string& Path) {
    const size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::optional<std::string> ReadLink(const std::string& Path) {
    std::string Buffer(256, '\0');
    for (;;) {
        const ssize_t Length = ::readlink(Path.c_str(), Buffer.data(), Buffer.size());
        if (Length < 0) return std::nullopt;
        if (size_t(Length) < Buffer.size()) return Buffer.substr(0, size_t(Length));
        Buffer.resize(Buffer.size() * 2);
    }
}

// The file that Path finally names, following symbolic links; the target of
// a dangling link is where a new file goes. None for a loop of links.
std::optional<std::string> FollowLinks(std::string Path) {
    for (int Hop = 0; Hop <= kMaxLinks; ++Hop) {
        struct stat Info;
        if (::lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Path;
        std::optional<std::string> Target = ReadLink(Path);
        if (!Target || Target->empty()) return std::nullopt;
        Path = (*Target)[0] == '/' ? *Target : FolderOf(Path) + "/" + *Target;
    }
    return std::nullopt;
}

// The mode a file made by fopen would get.
mode_t NewFileMode() {
    mode_t Mask = 022;
    if (std::FILE* Status = std::fopen("/proc/self/status", "r")) {
        char Line[256];
        unsigned Value = 0;
        while (std::fgets(Line, sizeof Line, Status))
            if (std::sscanf(Line, "Umask: %o", &Value) == 1) Mask = mode_t(Value);
        std::fclose(Status);
    }
    return 0666 & ~Mask;
}

bool SyncFolder(const std::string& Folder) {
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return false;
    const bool Synced = ::fsync(Fd) == 0;
    ::close(Fd);
    return Synced;
}

bool WriteAll(int Fd, const char* Data, size_t Size, off_t At) {
    while (Size > 0) {
        const ssize_t Done = ::pwrite(Fd, Data, Size, At);
        if (Done < 0 && errno == EINTR) continue;
        if (Done <= 0) return false;
        Data += Done;
        Size -= size_t(Done);
        At += Done;
    }
    return true;
}

// The whole of From in place of To's contents, on disk when it answers true.
bool CopyContents(int From, int To) {
    struct stat Info;
    if (::fstat(From, &Info) != 0) return false;
    char Buffer[65536];
    off_t At = 0;
    while (At < Info.st_size) {
        const ssize_t Got = ::pread(From, Buffer, sizeof Buffer, At);
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0 || !WriteAll(To, Buffer, size_t(Got), At)) return false;
        At += Got;
    }
    return ::ftruncate(To, Info.st_size) == 0 && ::fsync(To) == 0;
}

bool SameFile(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

// A file of a fresh name in Folder, removed again unless kept.
class TemporaryFile {
public:
    TemporaryFile(const std::string& Folder, const std::string& Base) {
        std::string Template = Folder + "/" + Base.substr(0, kMaxTempBase) + ".XXXXXX";
        m_Fd = ::mkostemp(Template.data(), O_CLOEXEC);
        if (m_Fd >= 0) m_Path = std::move(Template);
    }
    ~TemporaryFile() {
        if (m_Fd >= 0) ::close(m_Fd);
        if (!m_Kept && !m_Path.empty()) ::unlink(m_Path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsMade() const { return m_Fd >= 0; }
    int Fd() const { return m_Fd; }
    const std::string& Path() const { return m_Path; }
    // The name still names this file (nobody put another in its place).
    bool IsStillThere() const {
        struct stat Mine, Named;
        return ::fstat(m_Fd, &Mine) == 0 && ::stat(m_Path.c_str(), &Named) == 0 && SameFile(Mine, Named);
    }
    // The file stays under its name (it was renamed, or must not be lost).
    void Keep() { m_Kept = true; }

private:
    int m_Fd = -1;
    std::string m_Path;
    bool m_Kept = false;
};

// A file with other hard links cannot be replaced by a rename without
// cutting them off (nor one of another owner without taking it from him),
// so its contents are rewritten. A copy of the old
// contents is put on disk first: a failed rewrite is undone from it, and
// after a power cut the old and the new contents both lie beside the file.
bool RewriteInPlace(const std::string& Target, const struct stat& Old, TemporaryFile& New) {
    const std::string Folder = FolderOf(Target);
    const int Fd = ::open(Target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (Fd < 0) return false;
    struct stat Now;
    TemporaryFile Backup(Folder, BaseNameOf(Target));
    if (::fstat(Fd, &Now) != 0 || !SameFile(Now, Old) || !Backup.IsMade() || !CopyContents(Fd, Backup.Fd()) ||
        !SyncFolder(Folder)) {
        ::close(Fd);
        return false;
    }
    const bool Rewritten = CopyContents(New.Fd(), Fd);
    const bool Restored = Rewritten || CopyContents(Backup.Fd(), Fd);
    const bool Closed = ::close(Fd) == 0;
    // Until the old contents are back on disk, their copy is all there is.
    if (!Restored) Backup.Keep();
    return Rewritten && Closed;
}

}  // namespace

bool WriteFileSafely(IIOStream* Stream, const char* FileName,
                     const std::function<void(IIOStream*)>& WriteContents) {
    if (!FileName) return false;
    const std::optional<std::string> Target = FollowLinks(NativeFileName(FileName));
    if (!Target) return false;
    struct stat Old;
    const bool Exists = ::stat(Target->c_str(), &Old) == 0;
    if (Exists && (!S_ISREG(Old.st_mode) || ::faccessat(AT_FDCWD, Target->c_str(), W_OK, AT_EACCESS) != 0))
        return false;

    // Beside the target, so that the rename stays on one file system.
    TemporaryFile New(FolderOf(*Target), BaseNameOf(*Target));
    if (!New.IsMade()) return false;
    if (!Stream->Open(New.Path().c_str(), "wb")) return false;
    WriteContents(Stream);
    if (!Stream->Close() || !New.IsStillThere()) return false;

    // A file of another owner that this user may write keeps its owner only
    // when it is rewritten in place.
    const bool OwnerKept = !Exists || (Old.st_uid == ::geteuid() && Old.st_gid == ::getegid()) ||
                           ::fchown(New.Fd(), Old.st_uid, Old.st_gid) == 0;
    const mode_t Mode = Exists ? (Old.st_mode & 07777) : NewFileMode();
    if (::fchmod(New.Fd(), Mode) != 0 || ::fsync(New.Fd()) != 0) return false;

    if (Exists && (Old.st_nlink > 1 || !OwnerKept)) return RewriteInPlace(*Target, Old, New);

    if (std::rename(New.Path().c_str(), Target->c_str()) != 0) return false;
    New.Keep();
    // The new file is in place; a folder that will not sync leaves it there
    // all the same, so the answer stays yes.
    SyncFolder(FolderOf(*Target));
    return true;
}

}  // namespace nsTovrelLib
