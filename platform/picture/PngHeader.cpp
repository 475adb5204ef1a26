#include <algorithm>
#include <cstring>

#include "ByteFields.h"
#include "PictureHeader.h"
#include "PictureLimits.h"
#include "PngChunk.h"

namespace {

constexpr size_t kHeaderEnd = 8 + 8 + 13;
// Deflate makes at most 1032 bytes of each byte it reads: a match of 258
// bytes in two bits.
constexpr uint64_t kMaxInflation = 1032;

// The bytes of the pixel chunks that the data holds, from the chunk after
// the header to the end chunk, the end of the data, or a chunk that runs
// past it.
uint64_t PixelChunkBytes(const uint8_t* Data, size_t Size) {
    uint64_t Bytes = 0;
    PngChunk Chunk;
    for (uint64_t Start = kHeaderEnd + 4; ReadPngChunk(Data, Size, Start, Chunk); Start = Chunk.End()) {
        const uint64_t There = std::min<uint64_t>(Chunk.Length, Size - Chunk.DataStart());
        if (std::memcmp(Chunk.Type, "IDAT", 4) == 0) Bytes += There;
        if (There < Chunk.Length || std::memcmp(Chunk.Type, "IEND", 4) == 0) break;
    }
    return Bytes;
}

}  // namespace

// The signature and a well-formed IHDR chunk, which must come first; for a
// size within the limits, pixel chunks that can hold its pixels.
bool ReadPngHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    if (!Data || Size < kHeaderEnd || std::memcmp(Data, "\x89PNG\r\n\x1A\n", 8) != 0) return false;
    if (LoadBE32(Data + 8) != 13 || std::memcmp(Data + 12, "IHDR", 4) != 0) return false;
    const uint32_t Width = LoadBE32(Data + 16), Height = LoadBE32(Data + 20);
    const uint8_t Depth = Data[24], ColorType = Data[25];
    if (Width == 0 || Height == 0 || Width > 0x7FFFFFFFu || Height > 0x7FFFFFFFu) return false;
    bool DepthFits;
    int Channels = 1;
    switch (ColorType) {
        case 0: DepthFits = Depth == 1 || Depth == 2 || Depth == 4 || Depth == 8 || Depth == 16; break;
        case 3: DepthFits = Depth == 1 || Depth == 2 || Depth == 4 || Depth == 8; break;
        case 2:
        case 4:
        case 6:
            DepthFits = Depth == 8 || Depth == 16;
            Channels = ColorType == 2 ? 3 : ColorType == 4 ? 2 : 4;
            break;
        default: DepthFits = false;
    }
    if (!DepthFits || Data[26] != 0 || Data[27] != 0 || Data[28] > 1) return false;
    Out.Width = Width;
    Out.Height = Height;
    if (!PictureSizeFits(Width, Height)) return true;
    // The samples alone, without the filter bytes of the rows.
    const uint64_t PixelBytes = (uint64_t(Width) * Height * Channels * Depth + 7) / 8;
    return PixelChunkBytes(Data, Size) * kMaxInflation >= PixelBytes;
}
