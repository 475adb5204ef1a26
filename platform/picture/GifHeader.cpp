#include <algorithm>
#include <cstring>

#include "ByteFields.h"
#include "PictureHeader.h"
#include "PictureLimits.h"

namespace {

constexpr size_t kScreenDescriptorEnd = 13;
constexpr size_t kImageDescriptorSize = 9;
constexpr uint8_t kExtension = 0x21, kImage = 0x2C;
constexpr uint8_t kColorTableFlag = 0x80;
// Codes of at most 12 bits leave room for a first code size of 11.
constexpr uint8_t kMaxFirstCodeBits = 11;
// A code stands for at most as many pixels as its table has codes.
constexpr uint64_t kMaxPixelsPerCode = 4096;
// The data blocks (of extensions and of the first image's codes) that the
// decoder may have to take one by one before the image is decoded. The
// largest picture file holds fewer than half a million blocks of 255 bytes:
// no picture needs more, and each costs the decoder a call or two, so a
// flood of tiny blocks is refused before it costs more than a picture.
constexpr uint64_t kMaxDataBlocks = uint64_t(1) << 20;

size_t ColorTableBytes(uint8_t Flags) { return (Flags & kColorTableFlag) ? size_t(3) << ((Flags & 7) + 1) : 0; }

// The bytes of the chain of data blocks from Data[Pos], to its terminator,
// the end of the data, or a block that runs past it; Blocks counts them.
uint64_t ChainBytes(const uint8_t* Data, size_t Size, size_t Pos, uint64_t& Blocks) {
    uint64_t Bytes = 0;
    while (Pos < Size) {
        const size_t Length = Data[Pos++];
        if (Length == 0) break;
        const size_t There = std::min(Length, Size - Pos);
        Bytes += There;
        Pos += There;
        ++Blocks;
    }
    return Bytes;
}

}  // namespace

// The blocks before the first image are walked to that image's descriptor;
// its size and place count as well as the screen's, since the decoder may
// allocate for either. For a size within the limits, the image's data must
// hold codes enough for its pixels.
bool ReadGifHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    if (!Data || Size < kScreenDescriptorEnd ||
        (std::memcmp(Data, "GIF87a", 6) != 0 && std::memcmp(Data, "GIF89a", 6) != 0))
        return false;
    const int64_t ScreenWidth = LoadLE16(Data + 6), ScreenHeight = LoadLE16(Data + 8);
    size_t Pos = kScreenDescriptorEnd + ColorTableBytes(Data[10]);
    uint64_t Blocks = 0;
    while (Pos < Size) {
        const uint8_t Block = Data[Pos++];
        if (Block == kExtension) {
            ++Pos;  // the label
            while (true) {
                if (Pos >= Size || Blocks > kMaxDataBlocks) return false;
                const uint8_t Length = Data[Pos++];
                if (Length == 0) break;
                Pos += Length;
                ++Blocks;
            }
        } else if (Block == kImage) {
            if (Pos + kImageDescriptorSize > Size) return false;
            const int64_t Left = LoadLE16(Data + Pos), Top = LoadLE16(Data + Pos + 2);
            const int64_t Width = LoadLE16(Data + Pos + 4), Height = LoadLE16(Data + Pos + 6);
            Pos += kImageDescriptorSize + ColorTableBytes(Data[Pos + 8]);
            // The first code size and at least the length of a data block.
            if (Width == 0 || Height == 0 || Pos + 2 > Size || Data[Pos] > kMaxFirstCodeBits) return false;
            Out.Width = std::max(ScreenWidth, Left + Width);
            Out.Height = std::max(ScreenHeight, Top + Height);
            if (!PictureSizeFits(Out.Width, Out.Height)) return true;
            // Each code takes at least one bit more than the first code size.
            const uint64_t Codes = ChainBytes(Data, Size, Pos + 1, Blocks) * 8 / (uint64_t(Data[Pos]) + 1);
            return Codes * kMaxPixelsPerCode >= uint64_t(Width * Height) && Blocks <= kMaxDataBlocks;
        } else {
            return false;  // the trailer, or no block at all, before any image
        }
    }
    return false;
}
