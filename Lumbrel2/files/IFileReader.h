// The byte-file interface through which the player reads every picture and
// sound. Its operations follow the C stream functions one for one; a closed
// reader answers false, 0 or -1 and never touches a stream.
#pragma once
#include <cstddef>
#include <cstdint>

namespace nsDX9T {
namespace nsFile {
namespace nsFileReader {

class IFileReader {
public:
    virtual ~IFileReader() = default;

    virtual bool fopen(const char* Name, const char* Mode) = 0;
    virtual bool fclose() = 0;
    virtual bool IsOpen() = 0;
    // Length in bytes; -1 when it cannot be told.
    virtual long GetSize() = 0;
    virtual bool fgetc(char* Out) = 0;
    virtual bool fgets(char* Buffer, int Size) = 0;
    virtual size_t fread(void* Buffer, size_t Size, size_t Count) = 0;
    virtual long ftell() = 0;
    virtual bool fseek(long Offset, int Origin) = 0;
    // Positions exchanged here are plain 64-bit byte counts.
    virtual bool fgetpos(int64_t* Position) = 0;
    virtual bool fsetpos(const int64_t* Position) = 0;
    virtual bool feof() = 0;
    virtual int ferror() = 0;
};

}  // namespace nsFileReader
}  // namespace nsFile
}  // namespace nsDX9T
