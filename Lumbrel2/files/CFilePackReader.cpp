/*
 * Serves one named entry of a pack file through the CFileReader interface. The constructor finds
 * the pack's table of entries in a FilePackDirectory; fopen looks the entry up and opens the whole
 * pack file. It then keeps the entry's offset and size as a window and puts the stream at the
 * window's first byte. Every read, seek and position call afterwards is clipped to that window and
 * translated between window-relative and absolute positions. The table pointer refers into the
 * directory, so the directory has to outlive the reader.
 */
#include "files/CFilePackReader.h"

#include "DX9TTrace.h"
#include "foundation/Reporting.h"

#include <sys/stat.h>

namespace nsDX9T {
namespace nsFramework {
namespace nsFilePack {

namespace {
// Positions of entries handed out through long must fit in it on every
// platform the packs were made for.
constexpr uint64_t kLargestWindowEnd = 0x7FFFFFFF;
}  // namespace

// m_FileTable stays null when Directory is null or lacks the pack; that case ends in RuntimeError.
CFilePackReader::CFilePackReader(const FilePackDirectory* Directory, const std::string& PackName)
    : m_PackName(PackName) {
    if (Directory) {
        auto Found = Directory->Packs.find(PackName);
        if (Found != Directory->Packs.end()) m_FileTable = &Found->second;
    }
    if (!m_FileTable) {
        DX9TTrace("Failed : CFilePackReader::CFilePackReader Invalid FilePackName\n");
        RuntimeError(nullptr, "CFilePackReader::CFilePackReader Invalid FilePackName");
    }
}

int64_t CFilePackReader::StreamPosition() {
    // The raw stream offset, counted from the start of the pack file, not the entry.
    if (!m_File) return -1;
    return static_cast<int64_t>(::ftello(m_File));
}

// The checks run in order: reader already open, entry name unknown (a null name counts as
// unknown), write mode, window out of range, pack file missing or too short.
bool CFilePackReader::fopen(const char* Name, const char* Mode) {
    if (m_File) {
        DX9TTrace("Failed : CFilePackReader::fopen Open Data Already Exists\n");
        return false;
    }
    auto Found = Name ? m_FileTable->find(Name) : m_FileTable->end();
    if (Found == m_FileTable->end()) {
        DX9TTrace("Failed : CFilePackReader::fopen File Not Found\n");
        return false;
    }
    if (Mode && !IsReadMode(Mode)) {
        DX9TTrace("Failed : CFilePackReader::fopen Invalid File Mode\n");
        return false;
    }
    // For example, an offset of 0x7FFFFFF0 with a size of 0x20 is refused, as the offset exceeds
    // 0x7FFFFFFF − 0x20 = 0x7FFFFFDF.
    const FilePackEntry& Entry = Found->second;
    // A window reaching past the pack file (or past what positions can
    // count) is an entry the pack does not hold.
    if (Entry.Size > kLargestWindowEnd || Entry.Offset > kLargestWindowEnd - Entry.Size) {
        DX9TTrace("Failed : CFilePackReader::fopen File Not Found\n");
        return false;
    }
    // A null mode passes the mode test above but fails here, without a trace.
    if (!Mode || !OpenStream(m_PackName.c_str(), Mode)) return false;
    struct stat Info;
    // A pack file shorter than the window's end is closed again, so the reader is left closed.
    if (::fstat(fileno(m_File), &Info) != 0 || static_cast<uint64_t>(Info.st_size) < Entry.Offset + Entry.Size) {
        CFileReader::fclose();
        DX9TTrace("Failed : CFilePackReader::fopen File Not Found\n");
        return false;
    }
    m_Offset = Entry.Offset;
    m_Size = Entry.Size;
    // Puts the stream at the entry's first byte, since position 0 is relative to the window.
    fseek(0, SEEK_SET);
    return true;
}

// The entry's size, given without touching the stream.
long CFilePackReader::GetSize() { return static_cast<long>(m_Size); }

bool CFilePackReader::feof() {
    if (!m_File) return true;
    // End of file is also reported once the stream reaches the window's end, though the pack file
    // goes on.
    return std::feof(m_File) != 0 || StreamPosition() >= WindowEnd();
}

bool CFilePackReader::fgetc(char* Out) {
    if (feof()) return false;
    return CFileReader::fgetc(Out);
}

// Bytes are read one at a time so that no byte beyond the window is read. A newline ends the line
// and is overwritten by the terminator, unlike std::fgets. With Size 4 over "abcdef", a, b and c
// are read and Buffer[3] becomes 0.
bool CFilePackReader::fgets(char* Buffer, int Size) {
    if (Size < 1 || feof()) return false;
    for (int i = 0; i < Size - 1; ++i) {
        fgetc(&Buffer[i]);
        if (Buffer[i] == 0) return true;
        if (Buffer[i] == '\n') {
            Buffer[i] = 0;
            return true;
        }
        if (feof()) {
            Buffer[i + 1] = 0;
            return true;
        }
    }
    Buffer[Size - 1] = 0;
    return true;
}

size_t CFilePackReader::fread(void* Buffer, size_t Size, size_t Count) {
    if (feof() || Size == 0) return 0;
    // The bytes still inside the window. For a 10-byte entry at position 7 with Size 4, Left is 3,
    // Fit is 0, and nothing is read.
    int64_t Left = static_cast<int64_t>(m_Size) - ftell();
    if (Left <= 0) return 0;
    // Only whole elements that lie inside the window are read, and the count
    // is what the stream actually delivered.
    size_t Fit = static_cast<size_t>(Left) / Size;
    return std::fread(Buffer, Size, Count < Fit ? Count : Fit, m_File);
}

long CFilePackReader::ftell() {
    int64_t Here = StreamPosition();
    if (Here < 0) return -1;
    // Relative to the entry: an absolute offset of 130 in an entry starting at 100 gives 30.
    return static_cast<long>(Here - static_cast<int64_t>(m_Offset));
}

// Every target must fall within [Start, Start + Size]; the window's end itself is allowed. With
// Offset 100 and Size 50, SEEK_END with −10 goes to absolute 140, and SEEK_SET with 51 is refused.
bool CFilePackReader::fseek(long Offset, int Origin) {
    if (!m_File) return false;
    const int64_t Start = static_cast<int64_t>(m_Offset);
    const int64_t Size = static_cast<int64_t>(m_Size);
    int64_t Target;
    switch (Origin) {
        case SEEK_SET:
            if (Offset < 0 || Offset > Size) return false;
            Target = Start + Offset;
            break;
        case SEEK_CUR: {
            int64_t Here = StreamPosition();
            if (Here < 0) return false;
            Target = Here + Offset;
            if (Target < Start || Target > Start + Size) return false;
            break;
        }
        case SEEK_END:
            if (Offset < -Size || Offset > 0) return false;
            Target = Start + Size + Offset;
            break;
        default: return false;
    }
    return ::fseeko(m_File, Target, SEEK_SET) == 0;
}

bool CFilePackReader::fgetpos(int64_t* Position) {
    if (!CFileReader::fgetpos(Position)) return false;
    *Position -= static_cast<int64_t>(m_Offset);
    return true;
}

bool CFilePackReader::fsetpos(const int64_t* Position) {
    // A position equal to the size is accepted; it is the window's end.
    if (!m_File || !Position || *Position < 0 || static_cast<uint64_t>(*Position) > m_Size) return false;
    int64_t Absolute = static_cast<int64_t>(m_Offset) + *Position;
    return CFileReader::fsetpos(&Absolute);
}

}  // namespace nsFilePack
}  // namespace nsFramework
}  // namespace nsDX9T
