#include "BmpRleDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ByteFields.h"
#include "PictureStop.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kRle8 = 1, kRle4 = 2;
// The stop is asked at the end of each row and of the bitmap, and once in
// this many codes, so that a flood of moves or runs within a row is met too.
constexpr uint32_t kCodesPerStopQuestion = 1 << 16;

struct SurfaceFree {
    void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
};

// Where the codes are drawing: X from the left, Row from the bottom.
class RleCanvas {
public:
    RleCanvas(SDL_Surface* Surface, std::vector<uint32_t> Palette)
        : m_Surface(Surface), m_Palette(std::move(Palette)) {}

    void Put(uint8_t Index) {
        if (m_X < m_Surface->w && m_Row < m_Surface->h) RowPixels()[m_X] = ColorOf(Index);
        ++m_X;
    }
    // Count pixels of the two indices in turn; only those within the row
    // are drawn.
    void Run(int Count, uint8_t Even, uint8_t Odd) {
        const int64_t Drawn = m_Row < m_Surface->h ? std::clamp<int64_t>(m_Surface->w - m_X, 0, Count) : 0;
        if (Drawn > 0) {
            uint32_t* To = RowPixels() + m_X;
            const uint32_t Colors[2] = {ColorOf(Even), ColorOf(Odd)};
            for (int64_t i = 0; i < Drawn; ++i) To[i] = Colors[i & 1];
        }
        m_X += Count;
    }
    void EndLine() {
        m_X = 0;
        ++m_Row;
    }
    void Move(int Right, int Up) {
        m_X += Right;
        m_Row += Up;
    }
    // Every row described: past the last one, or at the end of it.
    bool AllRowsDescribed() const {
        return m_Row >= m_Surface->h || (m_Row == m_Surface->h - 1 && m_X >= m_Surface->w);
    }

private:
    uint32_t* RowPixels() const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_Surface->pixels) +
                                           size_t(m_Surface->h - 1 - m_Row) * size_t(m_Surface->pitch));
    }
    uint32_t ColorOf(uint8_t Index) const { return Index < m_Palette.size() ? m_Palette[Index] : 0xFF000000u; }

    SDL_Surface* m_Surface;
    std::vector<uint32_t> m_Palette;
    int64_t m_X = 0, m_Row = 0;
};

// Walks the codes from Data[Pos] onto Canvas: true at the end code, or at
// the end of the data with every row described.
bool DrawCodes(const uint8_t* Data, size_t Size, size_t Pos, bool Rle8, RleCanvas& Canvas) {
    for (uint32_t Codes = 1;; ++Codes) {
        if (Codes % kCodesPerStopQuestion == 0 && IsPictureDecodingStopped()) return false;
        if (Size - Pos < 2) return Canvas.AllRowsDescribed();
        const uint8_t Count = Data[Pos], Code = Data[Pos + 1];
        Pos += 2;
        if (Count != 0) {  // a run of one colour, or of two alternating
            if (Rle8) Canvas.Run(Count, Code, Code);
            else Canvas.Run(Count, Code >> 4, Code & 0x0F);
            continue;
        }
        switch (Code) {
            case 0:
                if (IsPictureDecodingStopped()) return false;
                Canvas.EndLine();
                break;
            case 1: return !IsPictureDecodingStopped();
            case 2:  // a move right and up
                if (Size - Pos < 2) return Canvas.AllRowsDescribed();
                Canvas.Move(Data[Pos], Data[Pos + 1]);
                Pos += 2;
                break;
            default: {  // Code pixels listed, padded to a 16-bit boundary
                const size_t Bytes = Rle8 ? Code : (size_t(Code) + 1) / 2;
                if (Size - Pos < Bytes) return Canvas.AllRowsDescribed();
                for (int i = 0; i < Code; ++i) {
                    const uint8_t Byte = Data[Pos + size_t(Rle8 ? i : i / 2)];
                    Canvas.Put(Rle8 ? Byte : (i % 2 ? Byte & 0x0F : Byte >> 4));
                }
                Pos += Bytes + (Bytes & 1);
                if (Pos > Size) Pos = Size;
            }
        }
    }
}

}  // namespace

bool IsRleBitmap(const uint8_t* Data, size_t Size) {
    if (!Data || Size < 34 || Data[0] != 'B' || Data[1] != 'M' || LoadLE32(Data + 14) < 40) return false;
    const uint32_t Compression = LoadLE32(Data + 30);
    return Compression == kRle8 || Compression == kRle4;
}

// The header fields were checked by ReadBmpHeader: a bottom-up bitmap of
// 8 or 4 bits, its palette and the start of its codes within the data.
SDL_Surface* DecodeRleBitmap(const uint8_t* Data, size_t Size) {
    if (!IsRleBitmap(Data, Size) || Size < kFileHeaderSize + 40) return nullptr;
    const uint32_t OffBits = LoadLE32(Data + 10), InfoSize = LoadLE32(Data + 14);
    const int32_t Width = int32_t(LoadLE32(Data + 18)), Height = int32_t(LoadLE32(Data + 22));
    const bool Rle8 = LoadLE32(Data + 30) == kRle8;
    const uint32_t MaxColors = Rle8 ? 256 : 16, Used = LoadLE32(Data + 46);
    const size_t Colors = Used && Used < MaxColors ? Used : MaxColors;
    const size_t PaletteStart = kFileHeaderSize + InfoSize;
    if (Width <= 0 || Height <= 0 || OffBits >= Size || PaletteStart > Size || (Size - PaletteStart) / 4 < Colors)
        return nullptr;
    std::vector<uint32_t> Palette(Colors);
    for (size_t i = 0; i < Colors; ++i) Palette[i] = 0xFF000000u | (LoadLE32(Data + PaletteStart + 4 * i) & 0xFFFFFFu);
    std::unique_ptr<SDL_Surface, SurfaceFree> Surface(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32,
                                                                                     SDL_PIXELFORMAT_ARGB8888));
    if (!Surface) return nullptr;
    // Pixels the codes skip are colour 0.
    const uint32_t First = Palette.front();
    for (int Y = 0; Y < Height; ++Y) {
        uint32_t* Line =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(Surface->pixels) + size_t(Y) * size_t(Surface->pitch));
        std::fill(Line, Line + Width, First);
    }
    RleCanvas Canvas(Surface.get(), std::move(Palette));
    if (!DrawCodes(Data, Size, OffBits, Rle8, Canvas)) return nullptr;
    return Surface.release();
}
