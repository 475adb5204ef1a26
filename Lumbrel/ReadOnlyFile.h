// A file opened for reading by the resource reader. Only regular files open
// (a folder, FIFO or device name counts as missing), and a name component
// that is missing exactly is matched without regard to ASCII case, as the
// content's authors' file systems did.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Pieces are the native (UTF-8) names from the root down.
    bool Open(const std::vector<std::string>& Pieces);
    bool IsOpen() const { return m_Fd >= 0; }
    // The size taken when the file opened.
    uint64_t Size() const { return m_Size; }
    // False unless all Count bytes were read.
    bool ReadExact(void* Dst, size_t Count);
    // Up to Count bytes; fewer only at the end of the file or on an error.
    size_t ReadSome(void* Dst, size_t Count);
    bool Seek(uint64_t Offset);
    // False when closing failed; the file is closed either way.
    bool Close();

    // The path that names the pieces on disk: each piece as it is, or the
    // one entry of its folder that matches it without regard to ASCII case.
    static std::optional<std::string> Resolve(const std::vector<std::string>& Pieces);

private:
    int m_Fd = -1;
    uint64_t m_Size = 0;
};
