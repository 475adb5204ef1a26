#include "JpegSegments.h"

#include <cstring>

#include "ByteFields.h"

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kStartOfScan = 0xDA, kEndOfImage = 0xD9;

// Markers that stand alone, without a length: the start of image, the
// restarts within coded data, and TEM.
bool StandsAlone(uint8_t Code) { return Code == 0xD8 || (Code >= 0xD0 && Code <= 0xD7) || Code == 0x01; }

// The position of the next marker's code at or after Pos, past fill bytes
// and, in coded data, past stuffed zeros and restarts; Size when none.
size_t NextMarkerCode(const uint8_t* Data, size_t Size, size_t Pos, bool InCodedData) {
    while (Pos < Size) {
        const void* Found = std::memchr(Data + Pos, kMarker, Size - Pos);
        if (!Found) return Size;
        Pos = size_t(static_cast<const uint8_t*>(Found) - Data) + 1;
        while (Pos < Size && Data[Pos] == kMarker) ++Pos;
        if (Pos >= Size) return Size;
        const uint8_t Code = Data[Pos];
        if (Code == 0x00 || (InCodedData && Code >= 0xD0 && Code <= 0xD7)) continue;
        return Pos;
    }
    return Size;
}

}  // namespace

bool JpegSegmentsFit(const uint8_t* Data, size_t Size) {
    if (!Data) return true;
    uint64_t Segments = 0;
    bool InCodedData = false;
    for (size_t Pos = NextMarkerCode(Data, Size, 0, false); Pos < Size;) {
        const uint8_t Code = Data[Pos++];
        if (Code == kEndOfImage) break;
        if (StandsAlone(Code)) {
            Pos = NextMarkerCode(Data, Size, Pos, InCodedData);
            continue;
        }
        if (++Segments > kMaxJpegSegments) return false;
        if (Pos + 2 > Size) break;
        // A length that counts itself; libjpeg judges one that does not.
        const size_t Length = LoadBE16(Data + Pos);
        if (Length < 2) break;
        Pos += Length;
        InCodedData = Code == kStartOfScan;
        Pos = NextMarkerCode(Data, Size, Pos, InCodedData);
    }
    return true;
}
