/*
 * Reads the 18-byte TGA header into TgaFields and checks each field against what its image type
 * allows. For a size within the limits, it also checks that the file is long enough for the pixel
 * data. A picture whose size is beyond the limits still gives its size and returns true without
 * that length check.
 */
#include "ByteFields.h"
#include "PictureHeader.h"
#include "PictureLimits.h"
#include "TgaFields.h"

namespace {

constexpr size_t kTgaHeaderSize = 18;
// An RLE packet repeats or lists at most this many pixels.
constexpr int64_t kTgaPacketPixels = 128;

// Only called after ValidFields, so 9 to 11 are the packed forms of types 1 to 3.
bool IsRle(uint8_t ImageType) { return ImageType >= 9; }

bool ValidFields(const TgaFields& F) {
    const uint8_t Kind = F.ImageType & 7;  // 1 colour-mapped, 2 true colour, 3 grey
    // Only bit 3 may join the kind. Type 10 gives kind 2 and passes, type 4 gives kind 4 and
    // fails, and type 17 gives kind 1 but keeps bit 4, so it fails.
    if ((F.ImageType & ~uint8_t(8)) != Kind || Kind < 1 || Kind > 3) return false;
    if (F.ColorMapType > 1 || (Kind == 1 && F.ColorMapType != 1)) return false;
    // A picture without a map must have the first index, length and entry size all zero.
    if (F.ColorMapType == 0 && !F.ColorMapSpecEmpty) return false;
    if (F.ColorMapType == 1) {
        if (F.ColorMapLength == 0) return false;
        switch (F.ColorMapEntryBits) {
            case 15:
            case 16:
            case 24:
            case 32: break;
            default: return false;
        }
    }
    switch (Kind) {
        case 1:
        case 3:
            if (F.PixelBits != 8 && F.PixelBits != 16) return false;
            break;
        default:
            if (F.PixelBits != 15 && F.PixelBits != 16 && F.PixelBits != 24 && F.PixelBits != 32) return false;
    }
    // Interleaving (bits 6 and 7) was never used; alpha has at most 8 bits.
    if ((F.Descriptor & 0xC0) != 0 || (F.Descriptor & 0x0F) > 8) return false;
    return F.Width > 0 && F.Height > 0;
}

}  // namespace

bool ReadTgaFields(const uint8_t* Data, size_t Size, TgaFields& Out) {
    if (!Data || Size < kTgaHeaderSize) return false;
    Out.IdLength = Data[0];
    Out.ColorMapType = Data[1];
    Out.ImageType = Data[2];
    Out.ColorMapLength = LoadLE16(Data + 5);
    Out.ColorMapEntryBits = Data[7];
    Out.Width = LoadLE16(Data + 12);
    Out.Height = LoadLE16(Data + 14);
    Out.PixelBits = Data[16];
    Out.Descriptor = Data[17];
    // Bytes 3 to 7 are the map's first index, length and entry size.
    Out.ColorMapSpecEmpty = (Data[3] | Data[4] | Data[5] | Data[6] | Data[7]) == 0;
    return true;
}

bool TgaFieldsValid(const uint8_t* Data, size_t Size) {
    TgaFields F;
    return ReadTgaFields(Data, Size, F) && ValidFields(F);
}

bool ReadTgaHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    TgaFields F;
    if (!ReadTgaFields(Data, Size, F) || !ValidFields(F)) return false;
    Out.Width = F.Width;
    Out.Height = F.Height;
    if (!PictureSizeFits(F.Width, F.Height)) return true;
    // Bits round up to whole bytes: 15 bits take 2, 24 take 3.
    const int64_t PixelBytes = (F.PixelBits + 7) / 8;
    int64_t Offset = int64_t(kTgaHeaderSize) + F.IdLength;
    // The colour map lies between the ID field and the pixels, each entry rounded to whole bytes:
    // 256 entries of 24 bits add 768.
    if (F.ColorMapType == 1) Offset += int64_t(F.ColorMapLength) * ((F.ColorMapEntryBits + 7) / 8);
    const int64_t Pixels = int64_t(F.Width) * F.Height;
    // Raw pixels must all be there; packed ones need at least one packet
    // header and one pixel for every 128 pixels.
    const int64_t Needed = IsRle(F.ImageType) ? (Pixels + kTgaPacketPixels - 1) / kTgaPacketPixels * (1 + PixelBytes)
                                              : Pixels * PixelBytes;
    return Offset + Needed <= int64_t(Size);
}
