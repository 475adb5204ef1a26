// A loose file read through the C stream functions.
#pragma once
#include "files/IFileReader.h"

#include <cstdio>

namespace nsDX9T {
namespace nsFile {
namespace nsFileReader {

class CFileReader : public IFileReader {
public:
    CFileReader() = default;
    ~CFileReader() override;
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    bool fopen(const char* Name, const char* Mode) override;
    bool fclose() override;
    bool IsOpen() override;
    long GetSize() override;
    bool fgetc(char* Out) override;
    bool fgets(char* Buffer, int Size) override;
    size_t fread(void* Buffer, size_t Size, size_t Count) override;
    long ftell() override;
    bool fseek(long Offset, int Origin) override;
    bool fgetpos(int64_t* Position) override;
    bool fsetpos(const int64_t* Position) override;
    bool feof() override;
    int ferror() override;

protected:
    // Only "r" modes without "+" as the second character are accepted.
    static bool IsReadMode(const char* Mode);
    // Opens Name (mapped to the local file system) into m_File; anything but
    // a regular file is refused, as a folder cannot be opened as a file.
    bool OpenStream(const char* Name, const char* Mode);

    FILE* m_File = nullptr;
};

}  // namespace nsFileReader
}  // namespace nsFile
}  // namespace nsDX9T
