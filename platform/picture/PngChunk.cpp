/*
 * Walks the chunks from past the signature to the one whose data holds a position, and checks its
 * CRC.
 */
#include "PngChunk.h"

#include <zlib.h>

#include "ByteFields.h"

namespace {

constexpr uint64_t kSignatureBytes = 8;

}  // namespace

bool ReadPngChunk(const uint8_t* Data, size_t Size, uint64_t Start, PngChunk& Out) {
    // Start > Size is tested first, so Size - Start cannot wrap.
    if (Start > Size || Size - Start < 8) return false;
    Out.Start = Start;
    Out.Length = LoadBE32(Data + Start);
    Out.Type = Data + Start + 4;
    return true;
}

bool PngChunkAtIsWhole(const uint8_t* Data, size_t Size, uint64_t Position) {
    PngChunk Chunk;
    for (uint64_t Start = kSignatureBytes; ReadPngChunk(Data, Size, Start, Chunk) && Chunk.DataStart() <= Position;
         Start = Chunk.End()) {
        // A chunk at 8 with Length 13 has data 16 to 29 and End 33, and Position 29 still belongs
        // to it.
        if (Position > Chunk.DataEnd()) continue;
        if (Chunk.End() > Size) return false;
        // The CRC covers the type and the data, which is Length + 4 bytes.
        const uLong Check = crc32_z(crc32(0, nullptr, 0), Chunk.Type, size_t(Chunk.Length) + 4);
        return Check == LoadBE32(Data + Chunk.DataEnd());
    }
    return true;
}
