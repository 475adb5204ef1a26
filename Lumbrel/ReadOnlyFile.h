// A file opened for reading by the resource reader. Only regular files open
// (a folder, FIFO or device name counts as missing).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Path is native, as it lies on disk.
    bool Open(const std::string& Path);
    bool IsOpen() const { return m_Fd >= 0; }
    // The size taken when the file opened.
    uint64_t Size() const { return m_Size; }
    // False unless all Count bytes were read. They are read in pieces, and
    // Stopped (when set) is asked before each: true fails the read there, so
    // that a player being stopped does not wait for a large file or a slow
    // disk.
    bool ReadExact(void* Dst, size_t Count, bool (*Stopped)() = nullptr);
    // Up to Count bytes; fewer only at the end of the file or on an error.
    size_t ReadSome(void* Dst, size_t Count);
    bool Seek(uint64_t Offset);
    // Hands the open descriptor over (-1 when none); the object is then closed.
    int Detach();
    // False when closing failed; the file is closed either way.
    bool Close();

private:
    int m_Fd = -1;
    uint64_t m_Size = 0;
};
