// The resource reader: reads a picture or sound whole into memory, from the
// plain file when it exists, otherwise from a folder archive that stands in
// for one of its folders, and undoes the "KPK1" scramble.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "win32/windows_types.h"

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

    CFile() = default;
    ~CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Reads Name, relative to the base folder. No buffer is left on failure.
    int Read(const std::string& Name);
    int InnerRead(const std::string& Name);
    // Frees the bytes of the last read.
    void Release();

    // The file's bytes (after the marker when scrambled), followed by a 0
    // byte; null when nothing was read.
    BYTE* GetMemory() const;
    DWORD GetSize() const;
    const std::string& GetName() const { return m_Name; }
    bool IsScrambled() const { return m_Scrambled; }
    bool IsFromArchive() const { return m_FromArchive; }

private:
    std::unique_ptr<BYTE[]> m_Buffer;
    size_t m_Size = 0;
    std::string m_Name;
    bool m_Scrambled = false;
    bool m_FromArchive = false;
};
