/*
 * Picks the icon entry with the most colours and points Out at its bytes, noting whether they
 * start with the PNG signature.
 */
#include "IcoImage.h"

#include "ByteFields.h"

namespace {

constexpr size_t kDirectorySize = 6, kEntrySize = 16;
constexpr uint32_t kPngSignature = 0x89504E47u;

}  // namespace

bool FindIcoImage(const uint8_t* Data, size_t Size, IcoImage& Out) {
    Out = IcoImage{};
    if (!Data || Size < kDirectorySize) return false;
    const size_t Count = LoadLE16(Data + 4);
    if (Count == 0 || kDirectorySize + Count * kEntrySize > Size) return false;
    int MostColors = -1;
    uint32_t Offset = 0;
    for (size_t i = 0; i < Count; ++i) {
        const uint8_t* Entry = Data + kDirectorySize + i * kEntrySize;
        const int Colors = Entry[2] ? Entry[2] : 256;
        // The strict comparison keeps the first entry among equals.
        if (Colors > MostColors) {
            MostColors = Colors;
            Offset = LoadLE32(Entry + 12);
        }
    }
    // An offset past the data fails; the entry's own size field is not read.
    if (Offset >= Size) return false;
    Out.Data = Data + Offset;
    Out.Size = Size - Offset;
    Out.Png = Out.Size >= 8 && LoadBE32(Out.Data) == kPngSignature;
    return true;
}
