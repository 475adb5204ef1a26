#include "ByteFields.h"
#include "PictureHeader.h"

namespace {

bool IsFrameMarker(uint8_t M) {
    // SOF0 to SOF15, but for the table and extension markers in their range.
    return M >= 0xC0 && M <= 0xCF && M != 0xC4 && M != 0xC8 && M != 0xCC;
}

bool IsStandalone(uint8_t M) { return M == 0x01 || (M >= 0xD0 && M <= 0xD7); }

}  // namespace

// The segments after the start of image are skipped to the first frame
// header. As the decoder does, stray bytes between segments are passed over.
bool ReadJpegHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    if (!Data || Size < 4 || Data[0] != 0xFF || Data[1] != 0xD8) return false;
    size_t Pos = 2;
    while (true) {
        while (Pos < Size && Data[Pos] != 0xFF) ++Pos;
        while (Pos < Size && Data[Pos] == 0xFF) ++Pos;
        if (Pos >= Size) return false;
        const uint8_t Marker = Data[Pos++];
        if (IsStandalone(Marker)) continue;
        // A second start, the end or a scan before any frame: no picture.
        if (Marker == 0xD8 || Marker == 0xD9 || Marker == 0xDA || Pos + 2 > Size) return false;
        const size_t Length = LoadBE16(Data + Pos);
        if (Length < 2 || Pos + Length > Size) return false;
        if (IsFrameMarker(Marker)) {
            const size_t Components = Length >= 8 ? Data[Pos + 7] : 0;
            if (Components == 0 || Length < 8 + 3 * Components) return false;
            Out.Height = LoadBE16(Data + Pos + 3);
            Out.Width = LoadBE16(Data + Pos + 5);
            // A height given only after the first scan is not taken.
            return Out.Width > 0 && Out.Height > 0;
        }
        Pos += Length;
    }
}
