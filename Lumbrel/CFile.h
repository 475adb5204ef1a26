// The resource reader: reads a picture or sound whole into memory, from the
// plain file when it exists, otherwise from a folder archive that stands in
// for one of its folders, and undoes the "KPK1" scramble.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win32/windows_types.h"

class ReadOnlyFile;

class CFile {
public:
    // Results of Read and InnerRead.
    enum {
        kReadOk = 0,
        kReadEmptyName = -1,
        kReadNotFound = 1,
        kReadNoSize = 2,
        kReadNoMemory = 3,
        kReadFailed = 4,
        kReadCloseFailed = 5,
    };
    // No resource is larger; bigger sizes are answered as no memory.
    static constexpr size_t kMaxResourceSize = size_t(512) << 20;

    // What one read may take. A resource larger than MaxSize is refused
    // before any of it is read, as no memory. The bytes are read in pieces,
    // and Stopped (when set) is asked before each: a read it stops fails.
    struct ReadBounds {
        size_t MaxSize = kMaxResourceSize;
        bool (*Stopped)() = nullptr;
    };

    CFile() = default;
    ~CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Reads Name, relative to the base folder. No buffer is left on failure.
    int Read(const std::string& Name);
    int Read(const std::string& Name, const ReadBounds& Bounds);
    int InnerRead(const std::string& Name);
    int InnerRead(const std::string& Name, const ReadBounds& Bounds);
    // Frees the bytes of the last read.
    void Release();
    // Hands over the bytes of the last read, as GetMemory and GetSize give
    // them (without the trailing 0), without copying them; the file then
    // holds none.
    std::vector<BYTE> TakeBytes();

    // The file's bytes (after the marker when scrambled), followed by a 0
    // byte; null when nothing was read.
    BYTE* GetMemory() const;
    DWORD GetSize() const;
    const std::string& GetName() const { return m_Name; }
    bool IsScrambled() const { return m_Scrambled; }
    bool IsFromArchive() const { return m_FromArchive; }

private:
    // Reads the stored bytes of a packed entry and unpacks them into m_Bytes.
    bool Unpack(ReadOnlyFile& File, uint64_t Stored, size_t Size, const ReadBounds& Bounds);

    // The bytes read and a 0 after them; empty when nothing was read.
    std::vector<BYTE> m_Bytes;
    std::string m_Name;
    bool m_Scrambled = false;
    bool m_FromArchive = false;
};
