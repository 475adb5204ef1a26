#include <cstring>

#include "ByteFields.h"
#include "PictureHeader.h"

// The signature and a well-formed IHDR chunk, which must come first.
bool ReadPngHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    constexpr size_t kHeaderEnd = 8 + 8 + 13;
    if (!Data || Size < kHeaderEnd || std::memcmp(Data, "\x89PNG\r\n\x1A\n", 8) != 0) return false;
    if (LoadBE32(Data + 8) != 13 || std::memcmp(Data + 12, "IHDR", 4) != 0) return false;
    const uint32_t Width = LoadBE32(Data + 16), Height = LoadBE32(Data + 20);
    const uint8_t Depth = Data[24], ColorType = Data[25];
    if (Width == 0 || Height == 0 || Width > 0x7FFFFFFFu || Height > 0x7FFFFFFFu) return false;
    bool DepthFits;
    switch (ColorType) {
        case 0: DepthFits = Depth == 1 || Depth == 2 || Depth == 4 || Depth == 8 || Depth == 16; break;
        case 3: DepthFits = Depth == 1 || Depth == 2 || Depth == 4 || Depth == 8; break;
        case 2: case 4: case 6: DepthFits = Depth == 8 || Depth == 16; break;
        default: DepthFits = false;
    }
    if (!DepthFits || Data[26] != 0 || Data[27] != 0 || Data[28] > 1) return false;
    Out.Width = Width;
    Out.Height = Height;
    return true;
}
