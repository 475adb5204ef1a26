/*
 * Checks the headers of BMP and ICO data and reports the picture size through Out, returning false
 * for anything malformed. When the size passes PictureSizeFits, the data must also hold enough
 * bytes for the uncompressed rows. Run-length bitmaps are left to their decoder. A size beyond the
 * limits still returns true with Out filled. An icon is measured across every entry, with PNG
 * entries going through ReadPngHeader.
 */
#include "ByteFields.h"
#include "PictureHeader.h"
#include "PictureLimits.h"

namespace {

// The file header that precedes the info header; it holds OffBits at byte 10.
constexpr size_t kFileHeaderSize = 14;

// Bytes of one padded row of Width pixels of Bits bits.
uint64_t RowBytes(int64_t Width, uint32_t Bits) { return ((uint64_t(Width) * Bits + 31) / 32) * 4; }

}  // namespace

bool ReadBmpHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    // 26 bytes cover the file header plus a 12-byte core info header, enough to read InfoSize and
    // every field of the core branch.
    if (!Data || Size < 26 || Data[0] != 'B' || Data[1] != 'M') return false;
    const uint32_t OffBits = LoadLE32(Data + 10);
    const uint32_t InfoSize = LoadLE32(Data + 14);
    int64_t Width, Height;
    uint32_t Bits, Compression = 0, ColorsUsed = 0;
    size_t PaletteEntry = 4;
    // A 12-byte core header has 16-bit width and height and 3-byte palette entries; info headers
    // of 40 to 124 bytes have 32-bit signed fields.
    if (InfoSize == 12) {
        Width = LoadLE16(Data + 18);
        Height = int16_t(LoadLE16(Data + 20));
        Bits = LoadLE16(Data + 24);
        PaletteEntry = 3;
    } else if (InfoSize >= 40 && InfoSize <= 124) {
        if (Size < kFileHeaderSize + InfoSize) return false;
        Width = int32_t(LoadLE32(Data + 18));
        Height = int32_t(LoadLE32(Data + 22));
        Bits = LoadLE16(Data + 28);
        Compression = LoadLE32(Data + 30);
        ColorsUsed = LoadLE32(Data + 46);
    } else {
        return false;
    }
    if (kFileHeaderSize + InfoSize > Size) return false;
    // A negative height marks rows stored top-down; Rows is its magnitude.
    const int64_t Rows = Height < 0 ? -Height : Height;
    if (Width <= 0 || Rows <= 0) return false;
    switch (Bits) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default: return false;
    }
    switch (Compression) {
        case 0: break;
        case 1:
            // Run-length codes are accepted only for bottom-up bitmaps, RLE8 with 8 bits and RLE4
            // with 4.
            if (Bits != 8 || Height < 0) return false;
            break;
        case 2:
            if (Bits != 4 || Height < 0) return false;
            break;
        case 3:
            if (Bits != 16 && Bits != 32) return false;
            break;
        default: return false;
    }
    // Bitfields with a 40-byte info header are followed by 12 bytes of masks.
    size_t HeaderEnd = kFileHeaderSize + InfoSize + (Compression == 3 && InfoSize == 40 ? 12 : 0);
    if (Bits <= 8) {
        const uint64_t MaxColors = uint64_t(1) << Bits;
        if (ColorsUsed > MaxColors) return false;
        // A ColorsUsed of 0 means the full palette: 8 bits with a 40-byte header gives 256 x 4 =
        // 1024 bytes, so HeaderEnd = 14 + 40 + 1024 = 1078.
        HeaderEnd += size_t(ColorsUsed ? ColorsUsed : MaxColors) * PaletteEntry;
    }
    if (HeaderEnd > Size || OffBits < kFileHeaderSize + InfoSize || OffBits >= Size) return false;
    // The size is known from here on; the pixel data is checked only for a
    // picture that the limits let through.
    Out.Width = Width;
    Out.Height = Rows;
    if (!PictureSizeFits(Width, Rows)) return true;
    // Run codes may describe any number of pixels in any number of bytes;
    // the decoder follows them to their end (BmpRleDecoder.h).
    if (Compression == 1 || Compression == 2) return true;
    // Rows are padded to 4 bytes: a width of 3 at 24 bits takes (72 + 31) / 32 = 3 words, so 12
    // bytes a row.
    return RowBytes(Width, Bits) * uint64_t(Rows) <= Size - OffBits;
}

bool ReadIcoHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    constexpr size_t kDirectorySize = 6, kEntrySize = 16, kInfoSize = 40;
    // The directory starts with a zero word followed by type 1.
    if (!Data || Size < kDirectorySize || LoadLE16(Data) != 0 || LoadLE16(Data + 2) != 1) return false;
    const size_t Count = LoadLE16(Data + 4);
    if (Count == 0 || kDirectorySize + Count * kEntrySize > Size) return false;
    PictureSize Largest;
    for (size_t i = 0; i < Count; ++i) {
        const uint8_t* Entry = Data + kDirectorySize + i * kEntrySize;
        const uint32_t Offset = LoadLE32(Entry + 12);
        if (Offset >= Size) return false;
        const uint8_t* Image = Data + Offset;
        const size_t Left = Size - Offset;
        PictureSize Each;
        if (Left >= 8 && LoadBE32(Image) == 0x89504E47u) {
            if (!ReadPngHeader(Image, Left, Each)) return false;
        } else {
            // A bitmap without file header, twice as tall as the icon: its
            // colours, then the transparency mask.
            if (Left < kInfoSize || LoadLE32(Image) != kInfoSize) return false;
            const int64_t Width = int32_t(LoadLE32(Image + 4));
            const int64_t Height = int32_t(LoadLE32(Image + 8)) / 2;
            const uint32_t Bits = LoadLE16(Image + 14);
            const uint32_t Compression = LoadLE32(Image + 16);
            const uint32_t ColorsUsed = LoadLE32(Image + 32);
            if (Width <= 0 || Height <= 0 || Compression != 0) return false;
            switch (Bits) {
                case 1:
                case 4:
                case 8:
                case 24:
                case 32: break;
                default: return false;
            }
            uint64_t Needed = kInfoSize;
            if (Bits <= 8) {
                const uint64_t MaxColors = uint64_t(1) << Bits;
                if (ColorsUsed > MaxColors) return false;
                Needed += (ColorsUsed ? ColorsUsed : MaxColors) * 4;
            }
            Each.Width = Width;
            Each.Height = Height;
            // The colour rows are checked against the bytes left only when the size is within the
            // limits.
            if (PictureSizeFits(Width, Height) && Needed + RowBytes(Width, Bits) * uint64_t(Height) > Left)
                return false;
        }
        // Width and height are maximised separately, so Out may pair the widest entry's width with
        // another entry's height.
        if (Each.Width > Largest.Width) Largest.Width = Each.Width;
        if (Each.Height > Largest.Height) Largest.Height = Each.Height;
    }
    Out = Largest;
    return true;
}
