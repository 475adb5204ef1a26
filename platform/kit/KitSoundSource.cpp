/*
 * Gives KitSoundSource two bodies, bytes held in memory and a window of an open file, and chooses
 * how a name is opened. A plugged-in opener comes first; without one, a name opens as a plain
 * file, or, while a kit file reader is set, is read whole through it. Reads take an offset each
 * time and use pread, so they move no shared file position.
 */
#include "KitSoundSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "KitFileReader.h"
#include "win32/NativeFileName.h"

namespace {

class MemorySource : public KitSoundSource {
public:
    explicit MemorySource(std::vector<BYTE> Bytes) : m_Bytes(std::move(Bytes)) {}
    uint64_t Size() const override { return m_Bytes.size(); }
    size_t ReadAt(uint64_t Offset, void* Dst, size_t Count) override {
        if (Offset >= m_Bytes.size()) return 0;
        // Reads running past the end give fewer bytes, and none at or beyond the size.
        const size_t Got = std::min<uint64_t>(Count, m_Bytes.size() - Offset);
        std::memcpy(Dst, m_Bytes.data() + Offset, Got);
        return Got;
    }

private:
    std::vector<BYTE> m_Bytes;
};

class FileSource : public KitSoundSource {
public:
    FileSource(int Fd, uint64_t Offset, uint64_t Size, KitByteTransform Transform)
        : m_Fd(Fd), m_Offset(Offset), m_Size(Size), m_Transform(Transform) {}
    // The source owns Fd and closes it; copies are deleted, so it is closed once.
    ~FileSource() override { close(m_Fd); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    uint64_t Size() const override { return m_Size; }
    size_t ReadAt(uint64_t Offset, void* Dst, size_t Count) override {
        if (Offset >= m_Size) return 0;
        // Clamped to the window, so no read reaches bytes past Offset + Size.
        Count = size_t(std::min<uint64_t>(Count, m_Size - Offset));
        size_t Done = 0;
        while (Done < Count) {
            const ssize_t Got =
                pread(m_Fd, static_cast<BYTE*>(Dst) + Done, Count - Done, off_t(m_Offset + Offset + Done));
            // A read cut short by a signal is tried again; an error or the file's end stops with
            // what was read.
            if (Got < 0 && errno == EINTR) continue;
            if (Got <= 0) break;
            Done += size_t(Got);
        }
        // Transform gets no offset, only the bytes this call read.
        if (m_Transform) m_Transform(static_cast<BYTE*>(Dst), Done);
        return Done;
    }

private:
    int m_Fd;
    uint64_t m_Offset;
    uint64_t m_Size;
    KitByteTransform m_Transform;
};

// Atomic, so an opener stored on one thread is loaded whole on another.
std::atomic<KitSoundSourceOpenFunc> g_Opener{nullptr};

}  // namespace

std::unique_ptr<KitSoundSource> MakeKitMemorySource(std::vector<BYTE> Bytes) {
    return std::make_unique<MemorySource>(std::move(Bytes));
}

std::unique_ptr<KitSoundSource> MakeKitFileSource(int Fd, uint64_t Offset, uint64_t Size, KitByteTransform Transform) {
    return std::make_unique<FileSource>(Fd, Offset, Size, Transform);
}

void SetKitSoundSourceOpener(KitSoundSourceOpenFunc Opener) { g_Opener.store(Opener); }

std::unique_ptr<KitSoundSource> KitOpenSoundSource(const std::string& Name, uint64_t MaxWholeSize) {
    if (const KitSoundSourceOpenFunc Opener = g_Opener.load()) return Opener(Name);
    if (!IsKitFileReaderSet()) return KitOpenPlainSoundSource(Name);
    std::vector<BYTE> Bytes;
    // A failed read or a file over MaxWholeSize gives null, as an unopenable name does.
    if (KitReadFile(Name, Bytes) != 0 || Bytes.size() > MaxWholeSize) return nullptr;
    return MakeKitMemorySource(std::move(Bytes));
}

std::unique_ptr<KitSoundSource> KitOpenPlainSoundSource(const std::string& Name) {
    if (Name.empty()) return nullptr;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, fstat then refuses anything
    // but a regular file, and O_CLOEXEC keeps the descriptor from child processes.
    const int Fd = open(NativeFileName(Name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) return nullptr;
    struct stat St;
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || St.st_size < 0) {
        close(Fd);
        return nullptr;
    }
    return MakeKitFileSource(Fd, 0, uint64_t(St.st_size));
}
