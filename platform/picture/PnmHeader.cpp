#include "PictureHeader.h"
#include "PictureLimits.h"

namespace {

// A decimal number after white space and comments; false past the end, for
// no digit, or for a value beyond 31 bits.
bool ReadNumber(const uint8_t* Data, size_t Size, size_t& Pos, int64_t& Value) {
    while (Pos < Size) {
        if (IsPnmSpace(Data[Pos])) {
            ++Pos;
        } else if (Data[Pos] == '#') {
            while (Pos < Size && Data[Pos] != '\n' && Data[Pos] != '\r') ++Pos;
        } else {
            break;
        }
    }
    Value = 0;
    const size_t Start = Pos;
    while (Pos < Size && Data[Pos] >= '0' && Data[Pos] <= '9') {
        Value = Value * 10 + (Data[Pos++] - '0');
        if (Value > 0x7FFFFFFF) return false;
    }
    return Pos > Start;
}

}  // namespace

bool ReadPnmHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    if (!Data || Size < 3 || Data[0] != 'P' || Data[1] < '1' || Data[1] > '6') return false;
    const int Kind = Data[1] - '0';
    const bool Bitmap = Kind == 1 || Kind == 4, Ascii = Kind <= 3;
    size_t Pos = 2;
    int64_t Width, Height, MaxValue = 1;
    if (!ReadNumber(Data, Size, Pos, Width) || !ReadNumber(Data, Size, Pos, Height)) return false;
    if (!Bitmap && (!ReadNumber(Data, Size, Pos, MaxValue) || MaxValue < 1 || MaxValue > 65535)) return false;
    // One white-space byte ends the header.
    if (Pos >= Size || !IsPnmSpace(Data[Pos])) return false;
    ++Pos;
    if (Width <= 0 || Height <= 0) return false;
    Out.Width = Width;
    Out.Height = Height;
    if (!PictureSizeFits(Width, Height)) return true;
    // The samples must all be there: in the text forms each takes a digit
    // and (but for bits) a separator; in the binary forms one or two bytes.
    const int64_t Samples = Width * Height * (Kind == 3 || Kind == 6 ? 3 : 1);
    int64_t Needed;
    if (Kind == 4) Needed = (Width + 7) / 8 * Height;
    else if (Ascii) Needed = Bitmap ? Samples : Samples * 2 - 1;
    else Needed = Samples * (MaxValue > 255 ? 2 : 1);
    return Needed <= int64_t(Size - Pos);
}
