/*
 * Decodes the first image of a GIF into an ARGB8888 surface. DecodeGif reads the global palette
 * and walks the extension blocks, noting the transparent index of any graphic control block. At
 * the first image descriptor it reads the local palette and joins the data blocks with JoinBlocks.
 * Unpack then turns those LZW codes into one colour index per pixel, and the indices are mapped
 * through the palette into surface rows, undoing interlacing.
 */
#include "GifDecoder.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "ByteFields.h"

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

struct Palette {
    uint32_t Colors[256] = {};
    int Count = 0;
};

size_t ReadPalette(const uint8_t* Data, size_t Size, size_t Pos, uint8_t Flags, Palette& Out) {
    if (!(Flags & 0x80)) return Pos;
    // The low three flag bits give the table size: 0 gives 2 colours, 7 gives 256.
    Out.Count = 2 << (Flags & 7);
    // Size + 1 marks a table that runs past the data, so the caller's later Pos >= Size tests
    // fail.
    if (Pos + size_t(Out.Count) * 3 > Size) return Size + 1;
    for (int i = 0; i < Out.Count; ++i, Pos += 3)
        Out.Colors[i] = 0xFF000000u | (uint32_t(Data[Pos]) << 16) | (uint32_t(Data[Pos + 1]) << 8) | Data[Pos + 2];
    return Pos;
}

// The bytes of a chain of data blocks, up to its terminator or the end.
size_t JoinBlocks(const uint8_t* Data, size_t Size, size_t Pos, std::vector<uint8_t>* Out) {
    while (Pos < Size) {
        const size_t Length = Data[Pos++];
        if (Length == 0) break;
        // A block cut short by the end of the data contributes only the bytes that are there.
        const size_t Take = Length <= Size - Pos ? Length : Size - Pos;
        if (Out) Out->insert(Out->end(), Data + Pos, Data + Pos + Take);
        Pos += Take;
    }
    return Pos;
}

// LZW codes, least significant bit first, into Pixels colour indices.
void Unpack(const std::vector<uint8_t>& Codes, int FirstBits, std::vector<uint8_t>& Pixels) {
    // With FirstBits 8, Clear is 256, End is 257, the first new code is 258, and codes start at 9
    // bits.
    const int Clear = 1 << FirstBits, End = Clear + 1;
    uint16_t Prefix[kTableSize];
    uint8_t Suffix[kTableSize], First[kTableSize];
    uint8_t Stack[kTableSize + 1];  // a longest string and the byte after it
    for (int i = 0; i < Clear; ++i) {
        Prefix[i] = 0;
        Suffix[i] = First[i] = uint8_t(i);
    }
    int Bits = FirstBits + 1, Next = End + 1, Previous = -1;
    size_t Out = 0, BitPos = 0;
    const size_t TotalBits = Codes.size() * 8;
    while (Out < Pixels.size() && BitPos + size_t(Bits) <= TotalBits) {
        int Code = 0;
        for (int b = 0; b < Bits; ++b, ++BitPos) Code |= ((Codes[BitPos >> 3] >> (BitPos & 7)) & 1) << b;
        if (Code == Clear) {
            Bits = FirstBits + 1;
            Next = End + 1;
            Previous = -1;
            continue;
        }
        if (Code == End) break;
        int Top = 0, Walk;
        // After a clear, the first code must be a literal, and it adds no table entry.
        if (Previous < 0) {
            if (Code >= Clear) break;
            Walk = Code;
        } else if (Code < Next) {
            Walk = Code;
        } else if (Code == Next && Next < kTableSize) {
            Stack[Top++] = First[Previous];
            Walk = Previous;
        } else {
            break;  // a code not yet made
        }
        // The string of Walk, last byte first.
        const int Head = First[Walk];
        while (Walk >= Clear && Top < kTableSize) {
            Stack[Top++] = Suffix[Walk];
            Walk = Prefix[Walk];
        }
        Stack[Top++] = uint8_t(Walk);
        while (Top > 0 && Out < Pixels.size()) Pixels[Out++] = Stack[--Top];
        if (Previous >= 0 && Next < kTableSize) {
            Prefix[Next] = uint16_t(Previous);
            Suffix[Next] = uint8_t(Head);
            First[Next] = First[Previous];
            ++Next;
            // Code width grows once Next reaches the width's limit, for example from 9 to 10 bits
            // at 512, up to 12 bits. A full table gets no more entries until a clear.
            if (Next == (1 << Bits) && Bits < kMaxCodeBits) ++Bits;
        }
        Previous = Code;
    }
}

}  // namespace

SDL_Surface* DecodeGif(const uint8_t* Data, size_t Size) {
    if (!Data || Size < 13 || (std::memcmp(Data, "GIF87a", 6) != 0 && std::memcmp(Data, "GIF89a", 6) != 0))
        return nullptr;
    Palette Global, Local;
    size_t Pos = ReadPalette(Data, Size, 13, Data[10], Global);
    int Transparent = -1;
    while (Pos < Size) {
        const uint8_t Block = Data[Pos++];
        if (Block == 0x21) {
            if (Pos >= Size) return nullptr;
            const uint8_t Label = Data[Pos++];
            // Graphic control: flags, delay, transparent index.
            if (Label == 0xF9 && Pos + 5 <= Size && Data[Pos] >= 4)
                Transparent = (Data[Pos + 1] & 1) ? Data[Pos + 4] : -1;
            Pos = JoinBlocks(Data, Size, Pos, nullptr);
            continue;
        }
        if (Block != 0x2C || Pos + 9 > Size) return nullptr;
        const int Width = LoadLE16(Data + Pos + 4), Height = LoadLE16(Data + Pos + 6);
        const uint8_t Flags = Data[Pos + 8];
        Pos = ReadPalette(Data, Size, Pos + 9, Flags, Local);
        const Palette& Colors = (Flags & 0x80) ? Local : Global;
        if (Width == 0 || Height == 0 || Pos >= Size || Colors.Count == 0) return nullptr;
        const int FirstBits = Data[Pos++];
        if (FirstBits < 1 || FirstBits > kMaxCodeBits - 1) return nullptr;
        std::vector<uint8_t> Codes;
        JoinBlocks(Data, Size, Pos, &Codes);
        // Indices start at 0, so pixels the codes never reach show palette colour 0.
        std::vector<uint8_t> Indices(size_t(Width) * size_t(Height), 0);
        Unpack(Codes, FirstBits, Indices);

        SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!Surface) return nullptr;
        // Interlaced rows come in four passes: every 8th from 0, every 8th
        // from 4, every 4th from 2, every 2nd from 1.
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        const bool Interlaced = Flags & 0x40;
        // Row counts decoded rows in order, while Y is where each one goes. With a Height of 10,
        // the interlaced passes place rows at 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
        // 9.
        int Row = 0;
        for (int Pass = 0; Pass < (Interlaced ? 4 : 1); ++Pass) {
            for (int Y = Interlaced ? kStart[Pass] : 0; Y < Height; Y += Interlaced ? kStep[Pass] : 1, ++Row) {
                const uint8_t* From = Indices.data() + size_t(Row) * size_t(Width);
                uint32_t* To = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(Surface->pixels) +
                                                           size_t(Y) * size_t(Surface->pitch));
                for (int X = 0; X < Width; ++X) {
                    const int Index = From[X];
                    // An index past the palette becomes opaque black; the transparent index keeps
                    // its colour with alpha 0.
                    const uint32_t Color = Index < Colors.Count ? Colors.Colors[Index] : 0xFF000000u;
                    To[X] = Index == Transparent ? (Color & 0x00FFFFFFu) : Color;
                }
            }
        }
        return Surface;
    }
    return nullptr;
}
