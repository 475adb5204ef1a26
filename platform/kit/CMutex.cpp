/*
 * Implements the single-instance guard with a lock file and a socket. The guard name is hashed
 * into a lock file name in the lock folder, and the process that takes an exclusive flock on that
 * file binds an abstract Unix socket named from a hash of the lock path. A later process that
 * finds the lock held connects to that socket and sends a raise line, and the holder's
 * TakeRaiseRequest accepts and discards such connections. g_Lock guards the folder setting and the
 * list of listening sockets shared by the process's guards.
 */
#include "CMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "win32/ModulePath.h"

namespace {

std::mutex g_Lock;
std::string g_LockFolder;
std::vector<int> g_Listeners;  // of the guards that this process holds

uint64_t Fnv1a64(const std::string& Text) {
    // For each byte, XOR and then multiply by the 64-bit FNV-1a prime, starting from its offset
    // basis; the same text always gives the same 16-hex-digit suffix.
    uint64_t Hash = 1469598103934665603ull;
    for (unsigned char c : Text) {
        Hash ^= c;
        Hash *= 1099511628211ull;
    }
    return Hash;
}

bool IsFolder(const char* Path) {
    struct stat Info;
    return Path && *Path && stat(Path, &Info) == 0 && S_ISDIR(Info.st_mode);
}

std::string LockFolder() {
    {
        std::lock_guard<std::mutex> Guard(g_Lock);
        // A folder set by SetLockFolder wins; otherwise XDG_RUNTIME_DIR, then ~/.cache (made with
        // mode 0700 if missing), then /tmp, each taken only if it is an existing folder.
        if (!g_LockFolder.empty()) return g_LockFolder;
    }
    if (const char* Runtime = std::getenv("XDG_RUNTIME_DIR"); IsFolder(Runtime)) return Runtime;
    if (const char* Home = std::getenv("HOME"); IsFolder(Home)) {
        std::string Cache = std::string(Home) + "/.cache";
        if (IsFolder(Cache.c_str()) || mkdir(Cache.c_str(), 0700) == 0) return Cache;
    }
    return "/tmp";
}

// The raise channel is an abstract socket: nothing on disk, gone with the
// process that bound it.
sockaddr_un ChannelAddress(const std::string& LockPath, socklen_t& Length) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    char Name[64];
    int Size =
        std::snprintf(Name, sizeof Name, "kit-mutex-%016llx", static_cast<unsigned long long>(Fnv1a64(LockPath)));
    // sun_path[0] stays zero from value-initialisation, which makes the address abstract; the name
    // follows it without a terminator, so Length counts 1 plus 26 characters (10 for the prefix,
    // 16 hex digits).
    std::memcpy(Address.sun_path + 1, Name, size_t(Size));
    Length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(Size));
    return Address;
}

void AskHolderToRaise(const std::string& LockPath) {
    int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0) return;
    socklen_t Length;
    sockaddr_un Address = ChannelAddress(LockPath, Length);
    if (connect(Socket, reinterpret_cast<sockaddr*>(&Address), Length) == 0) {
        static const char kRequest[] = "raise\n";
        ssize_t Ignored = send(Socket, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
        (void)Ignored;
    }
    close(Socket);
}

int Listen(const std::string& LockPath) {
    int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Socket < 0) return -1;
    socklen_t Length;
    sockaddr_un Address = ChannelAddress(LockPath, Length);
    if (bind(Socket, reinterpret_cast<sockaddr*>(&Address), Length) != 0 || listen(Socket, 8) != 0) {
        close(Socket);
        return -1;
    }
    return Socket;
}

}  // namespace

CMutex::CMutex(const char* Name) {
    m_Name = (Name && *Name) ? Name : GetProgramFilePath();
    for (char& c : m_Name)
        if (c == '\\') c = '?';
    char File[64];
    std::snprintf(File, sizeof File, "/kit-mutex-%016llx.lock", static_cast<unsigned long long>(Fnv1a64(m_Name)));
    std::string LockPath = LockFolder() + File;

    m_LockFile = open(LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_LockFile < 0) return;  // no guard to be had: run as the first
    if (flock(m_LockFile, LOCK_EX | LOCK_NB) != 0) {
        const int Error = errno;
        close(m_LockFile);
        m_LockFile = -1;
        // Only EWOULDBLOCK means another process holds the lock; any other flock failure leaves
        // m_First true, so the program runs as the first.
        if (Error == EWOULDBLOCK) {
            m_First = false;
            AskHolderToRaise(LockPath);
        }
        return;
    }
    m_Listener = Listen(LockPath);
    // Without a listener the guard is still held, but later instances cannot reach it to raise
    // this one.
    if (m_Listener < 0) return;
    std::lock_guard<std::mutex> Guard(g_Lock);
    g_Listeners.push_back(m_Listener);
}

CMutex::~CMutex() {
    if (m_Listener >= 0) {
        {
            std::lock_guard<std::mutex> Guard(g_Lock);
            std::erase(g_Listeners, m_Listener);
        }
        close(m_Listener);
    }
    // The lock file stays: removing it would let a third instance lock a new
    // file while a second still holds the old one.
    if (m_LockFile >= 0) close(m_LockFile);
}

bool CMutex::TakeRaiseRequest() {
    std::lock_guard<std::mutex> Guard(g_Lock);
    bool Asked = false;
    for (int Listener : g_Listeners) {
        for (;;) {
            // On these non-blocking listeners accept4 fails once no connection is waiting, which
            // ends the loop; each accepted connection counts as a request and is closed unread.
            int Peer = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (Peer < 0) break;
            Asked = true;
            close(Peer);
        }
    }
    return Asked;
}

void CMutex::SetLockFolder(const std::string& Folder) {
    std::lock_guard<std::mutex> Guard(g_Lock);
    g_LockFolder = Folder;
}
