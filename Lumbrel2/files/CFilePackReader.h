// One entry of a pack file read as if it were a file of its own: every read,
// seek and position is confined to the entry's window and counted from its
// first byte.
#pragma once
#include "files/CFileReader.h"
#include "files/FilePackDirectory.h"

#include <string>

namespace nsDX9T {
namespace nsFramework {
namespace nsFilePack {

class CFilePackReader : public nsFile::nsFileReader::CFileReader {
public:
    // A pack name that the directory lacks stops the program.
    CFilePackReader(const FilePackDirectory* Directory, const std::string& PackName);

    bool fopen(const char* Name, const char* Mode) override;
    long GetSize() override;
    bool fgetc(char* Out) override;
    bool fgets(char* Buffer, int Size) override;
    size_t fread(void* Buffer, size_t Size, size_t Count) override;
    long ftell() override;
    bool fseek(long Offset, int Origin) override;
    bool fgetpos(int64_t* Position) override;
    bool fsetpos(const int64_t* Position) override;
    bool feof() override;

private:
    // The stream's absolute position; -1 when closed or unknown.
    int64_t StreamPosition();
    int64_t WindowEnd() const { return static_cast<int64_t>(m_Offset + m_Size); }

    std::string m_PackName;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;
    const FilePackFileTable* m_FileTable = nullptr;
};

}  // namespace nsFilePack
}  // namespace nsFramework
}  // namespace nsDX9T
