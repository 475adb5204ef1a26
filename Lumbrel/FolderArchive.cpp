/*
 * Locates a named entry in a folder archive. It reads the 12-byte header (an 8-byte magic, then a
 * little-endian count) and scans fixed-size records in chunks of 256, folding each record's name
 * before it compares. The magic chooses both the record size and the width of the name field. On a
 * match it decodes the entry's offset and sizes and leaves the file positioned at the entry's
 * data.
 */
#include "FolderArchive.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "PathHelpers.h"
#include "ReadOnlyFile.h"

namespace {

DWORD ReadU32(const unsigned char* P) {
    // Byte 0 is the lowest, so the bytes 01 02 00 00 read as 0x0201, which is 513.
    return DWORD(P[0]) | (DWORD(P[1]) << 8) | (DWORD(P[2]) << 16) | (DWORD(P[3]) << 24);
}

// Records read from the file at a time.
constexpr size_t kRecordsPerChunk = 256;

}  // namespace

int FolderArchiveKind(const char (&Magic)[8]) {
    if (std::memcmp(Magic, "kesspack", 8) == 0) return 1;
    if (std::memcmp(Magic, "kesspkEx", 8) == 0) return 2;
    if (std::memcmp(Magic, "kesspkDx", 8) == 0) return 3;
    return 0;
}

bool FindArchiveEntry(ReadOnlyFile& File, const std::string& FoldedName, ArchiveEntry& Out) {
    unsigned char Header[kFolderArchiveHeaderSize] = {};
    if (!File.Seek(0) || !File.ReadExact(Header, sizeof Header)) return false;
    FolderArchive Archive{};
    std::memcpy(Archive.Magic, Header, 8);
    Archive.Count = int32_t(ReadU32(Header + 8));
    const int Kind = FolderArchiveKind(Archive.Magic);
    if (Kind == 0) return false;

    // The offset and size fields start right after the fixed name field: at byte 32, or at byte
    // 256 for kesspkDx.
    const size_t NameSize = Kind == 3 ? 256 : 32;
    const size_t RecordSize = Kind == 1 ? kKesspackEntrySize : Kind == 2 ? kKesspkExEntrySize : kKesspkDxEntrySize;
    std::vector<unsigned char> Chunk(RecordSize * kRecordsPerChunk);
    int64_t Left = Archive.Count;  // a negative count holds no records
    while (Left > 0) {
        // The last chunk may be partial; a count of 300 reads 256 records, then 44.
        const size_t Want = size_t(std::min<int64_t>(Left, kRecordsPerChunk));
        // The division drops a trailing partial record, so a file that ends mid-record yields only
        // its whole records.
        const size_t Got = File.ReadSome(Chunk.data(), Want * RecordSize) / RecordSize;
        for (size_t I = 0; I < Got; ++I) {
            const unsigned char* Record = Chunk.data() + I * RecordSize;
            const char* Name = reinterpret_cast<const char*>(Record);
            // strnlen stops at the field's width, so a name that fills its whole field without a
            // terminator stays bounded.
            std::string Folded(Name, strnlen(Name, NameSize));
            FoldCase(Folded);
            if (Folded != FoldedName) continue;
            const unsigned char* Fields = Record + NameSize;
            Out.Kind = Kind;
            Out.Offset = ReadU32(Fields);
            Out.Size = ReadU32(Fields + 4);
            // kesspack records carry only one size, so both sizes are equal and IsPacked answers
            // false.
            Out.StoredSize = Kind == 1 ? Out.Size : ReadU32(Fields + 8);
            // Offsets are below 2^31; anything else cannot be sought to.
            return Out.Offset < 0x80000000u && File.Seek(Out.Offset);
        }
        // A short read means the file ends before Count records, and the name was not among the
        // records read.
        if (Got < Want) return false;
        Left -= int64_t(Want);
    }
    return false;
}
