/*
 * Wraps one C stream for reading. fopen checks the mode, maps the name to a local path and accepts
 * only regular files; the other calls pass through to the matching C function while a stream is
 * open. They answer false, 0 or −1 on a closed reader. Positions are plain byte offsets taken with
 * ftello and fseeko. OpenStream and IsReadMode are shared with the pack reader, which opens its
 * pack file through them.
 */
#include "files/CFileReader.h"

#include "DX9TTrace.h"
#include "win32/NativeFileName.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace nsDX9T {
namespace nsFile {
namespace nsFileReader {

CFileReader::~CFileReader() {
    if (m_File) std::fclose(m_File);
}

// Only the first character is tested for 'r' and only the second for '+'. "rb" passes, "w" and
// "r+" fail, and an empty mode passes here.
bool CFileReader::IsReadMode(const char* Mode) {
    size_t Length = std::strlen(Mode);
    if (Length >= 1 && Mode[0] != 'r') return false;
    if (Length >= 2 && Mode[1] == '+') return false;
    return true;
}

bool CFileReader::OpenStream(const char* Name, const char* Mode) {
    std::string Path = ::NativeFileName(Name);
    FILE* File = std::fopen(Path.c_str(), Mode);
    if (!File) return false;
    struct stat Info;
    // A directory can open as a stream on some systems; fstat catches it and the stream is closed
    // again.
    if (::fstat(fileno(File), &Info) != 0 || !S_ISREG(Info.st_mode)) {
        std::fclose(File);
        return false;
    }
    m_File = File;
    return true;
}

bool CFileReader::fopen(const char* Name, const char* Mode) {
    if (m_File) {
        DX9TTrace("Failed : CFileReader::fopen Open Data Already Exists\n");
        return false;
    }
    // A null mode skips this test and is refused just below, without a trace.
    if (Mode && !IsReadMode(Mode)) {
        DX9TTrace("Failed : CFileReader::fopen Invalid File Mode\n");
        return false;
    }
    if (!Name || !Mode) return false;
    return OpenStream(Name, Mode);
}

bool CFileReader::fclose() {
    if (!m_File) return true;
    // The stream is gone even when closing it reported an error.
    bool Closed = std::fclose(m_File) == 0;
    m_File = nullptr;
    return Closed;
}

bool CFileReader::IsOpen() { return m_File != nullptr; }

long CFileReader::GetSize() {
    if (!m_File) return -1;
    // Saves the position, seeks to the end to measure, and seeks back, through the virtual ftell
    // and fseek. Any failure before the measurement gives −1; the result of seeking back is not
    // checked.
    long Here = ftell();
    if (Here < 0 || !fseek(0, SEEK_END)) return -1;
    long Size = ftell();
    fseek(Here, SEEK_SET);
    return Size;
}

bool CFileReader::fgetc(char* Out) {
    if (!m_File) return false;
    int Byte = std::fgetc(m_File);
    *Out = static_cast<char>(Byte & 0xFF);
    return Byte != EOF;
}

bool CFileReader::fgets(char* Buffer, int Size) {
    if (!m_File || Size < 1) return false;
    return std::fgets(Buffer, Size, m_File) != nullptr;
}

size_t CFileReader::fread(void* Buffer, size_t Size, size_t Count) {
    if (!m_File) return 0;
    return std::fread(Buffer, Size, Count, m_File);
}

long CFileReader::ftell() {
    if (!m_File) return -1;
    // ftello is used so that files past 2 GiB can report an offset where off_t is 64 bits; the
    // value is then narrowed to long.
    return static_cast<long>(::ftello(m_File));
}

bool CFileReader::fseek(long Offset, int Origin) {
    if (!m_File) return false;
    return ::fseeko(m_File, Offset, Origin) == 0;
}

bool CFileReader::fgetpos(int64_t* Position) {
    if (!m_File || !Position) return false;
    // ftello rather than std::fgetpos, so that the position is a plain byte count as IFileReader
    // requires.
    off_t Here = ::ftello(m_File);
    if (Here < 0) return false;
    *Position = Here;
    return true;
}

bool CFileReader::fsetpos(const int64_t* Position) {
    if (!m_File || !Position || *Position < 0) return false;
    return ::fseeko(m_File, *Position, SEEK_SET) == 0;
}

bool CFileReader::feof() {
    if (!m_File) return true;
    return std::feof(m_File) != 0;
}

int CFileReader::ferror() {
    // A closed reader reports no error.
    if (!m_File) return 0;
    return std::ferror(m_File);
}

}  // namespace nsFileReader
}  // namespace nsFile
}  // namespace nsDX9T
