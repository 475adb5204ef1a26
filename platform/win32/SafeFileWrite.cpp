#include "SafeFileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "NativeFileName.h"

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;
// Room for the endings below within the longest file name.
constexpr size_t kMaxOwnBase = 200;
// What a write puts beside its file: temporaries end in six characters
// that mkostemp picks, the copy of the old contents in a fixed word.
constexpr const char kTemporaryMark[] = ".tovrel-";
constexpr const char kRollbackEnding[] = ".tovrel-old";
constexpr size_t kRandomPart = 6;

std::string FolderOf(const std::string& Path) {
    const size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos) return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string BaseNameOf(const std::string& Path) {
    const size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// The file's name as the names beside it begin; a long one is cut and
// given a hash of the whole, so that two long names keep apart.
std::string OwnBase(const std::string& Path) {
    const std::string Base = BaseNameOf(Path);
    if (Base.size() <= kMaxOwnBase) return Base;
    uint64_t Hash = 14695981039346656037ull;
    for (unsigned char Byte : Base) Hash = (Hash ^ Byte) * 1099511628211ull;
    char Suffix[18];
    std::snprintf(Suffix, sizeof Suffix, "~%016llx", static_cast<unsigned long long>(Hash));
    return Base.substr(0, kMaxOwnBase - (sizeof Suffix - 1)) + Suffix;
}

std::string RollbackPathOf(const std::string& Target) {
    return FolderOf(Target) + "/" + OwnBase(Target) + kRollbackEnding;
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

std::optional<std::string> TargetOf(const char* FileName) {
    if (!FileName) return std::nullopt;
    return FollowLinks(NativeFileName(FileName));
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

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int Fd) : m_Fd(Fd) {}
    ~Descriptor() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_Fd; }
    // The close's own answer, which can report a failed write.
    bool Close() {
        const int Fd = m_Fd;
        m_Fd = -1;
        return ::close(Fd) == 0;
    }

private:
    int m_Fd;
};

// A file of a fresh name beside Target, removed again unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& Target) {
        std::string Template = FolderOf(Target) + "/" + OwnBase(Target) + kTemporaryMark + "XXXXXX";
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
    // Under another name now: the file stays, open until destruction.
    bool RenameTo(const std::string& Path) {
        if (std::rename(m_Path.c_str(), Path.c_str()) != 0) return false;
        m_Kept = true;
        m_Path = Path;
        return true;
    }

private:
    int m_Fd = -1;
    std::string m_Path;
    bool m_Kept = false;
};

bool IsTemporaryName(const std::string& Name, const std::string& Prefix) {
    if (Name.size() != Prefix.size() + kRandomPart || Name.compare(0, Prefix.size(), Prefix) != 0) return false;
    for (size_t i = Prefix.size(); i < Name.size(); ++i) {
        const char C = Name[i];
        if (!((C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'))) return false;
    }
    return true;
}

// Temporary files that killed writes of Target left beside it.
void RemoveLeftTemporaries(const std::string& Target) {
    const std::string Folder = FolderOf(Target);
    DIR* Listing = ::opendir(Folder.c_str());
    if (!Listing) return;
    const std::string Prefix = OwnBase(Target) + kTemporaryMark;
    while (const dirent* Entry = ::readdir(Listing)) {
        const std::string Path = Folder + "/" + Entry->d_name;
        struct stat Info;
        if (IsTemporaryName(Entry->d_name, Prefix) && ::lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode))
            ::unlink(Path.c_str());
    }
    ::closedir(Listing);
}

// The copy of the old contents that a killed in-place rewrite of Target
// left goes back into it, and then away. A copy without its file has
// nothing to go back to.
bool PutRollbackBack(const std::string& Target) {
    const std::string Rollback = RollbackPathOf(Target);
    struct stat Info;
    if (::lstat(Rollback.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) return true;
    Descriptor Copy(::open(Rollback.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (Copy.Get() < 0) return false;
    Descriptor File(::open(Target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (File.Get() < 0) {
        if (errno != ENOENT) return false;
    } else if (::fstat(File.Get(), &Info) != 0 || !S_ISREG(Info.st_mode) || !CopyContents(Copy.Get(), File.Get()) ||
               !File.Close()) {
        return false;
    }
    return ::unlink(Rollback.c_str()) == 0;
}

// A file with other hard links cannot be replaced by a rename without
// cutting them off (nor one of another owner without taking it from him),
// so its contents are rewritten. A copy of the old contents is put on disk
// first, under its fixed name only once it is whole: a failed rewrite is
// undone from it, and after a kill or a power cut the next reader or writer
// puts it back.
bool RewriteInPlace(const std::string& Target, const struct stat& Old, TemporaryFile& New) {
    const std::string Folder = FolderOf(Target);
    Descriptor File(::open(Target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (File.Get() < 0) return false;
    struct stat Now;
    if (::fstat(File.Get(), &Now) != 0 || !SameFile(Now, Old)) return false;
    TemporaryFile Copy(Target);
    const std::string Rollback = RollbackPathOf(Target);
    if (!Copy.IsMade() || !CopyContents(File.Get(), Copy.Fd()) || !Copy.RenameTo(Rollback)) return false;
    if (!SyncFolder(Folder)) {
        ::unlink(Rollback.c_str());
        return false;
    }
    const bool Rewritten = CopyContents(New.Fd(), File.Get());
    const bool Restored = Rewritten || CopyContents(Copy.Fd(), File.Get());
    const bool Closed = File.Close();
    // Until the old contents are back on disk, their copy is all there is.
    if (Restored) ::unlink(Rollback.c_str());
    return Rewritten && Closed;
}

}  // namespace

bool RollBackInterruptedWrite(const char* FileName) {
    const std::optional<std::string> Target = TargetOf(FileName);
    return !Target || PutRollbackBack(*Target);
}

bool WriteFileSafely(const char* FileName,
                     const std::function<bool(const std::string& TemporaryPath)>& WriteTemporary) {
    const std::optional<std::string> Target = TargetOf(FileName);
    if (!Target || !PutRollbackBack(*Target)) return false;
    RemoveLeftTemporaries(*Target);
    struct stat Old;
    const bool Exists = ::stat(Target->c_str(), &Old) == 0;
    if (Exists && (!S_ISREG(Old.st_mode) || ::faccessat(AT_FDCWD, Target->c_str(), W_OK, AT_EACCESS) != 0))
        return false;

    // Beside the target, so that the rename stays on one file system.
    TemporaryFile New(*Target);
    if (!New.IsMade()) return false;
    if (!WriteTemporary(New.Path()) || !New.IsStillThere()) return false;

    // A file of another owner that this user may write keeps its owner only
    // when it is rewritten in place.
    const bool OwnerKept = !Exists || (Old.st_uid == ::geteuid() && Old.st_gid == ::getegid()) ||
                           ::fchown(New.Fd(), Old.st_uid, Old.st_gid) == 0;
    const mode_t Mode = Exists ? (Old.st_mode & 07777) : NewFileMode();
    if (::fchmod(New.Fd(), Mode) != 0 || ::fsync(New.Fd()) != 0) return false;

    if (Exists && (Old.st_nlink > 1 || !OwnerKept)) return RewriteInPlace(*Target, Old, New);

    if (!New.RenameTo(*Target)) return false;
    // The new file is in place; a folder that will not sync leaves it there
    // all the same, so the answer stays yes.
    SyncFolder(FolderOf(*Target));
    return true;
}
