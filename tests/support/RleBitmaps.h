// Valid RLE8 and RLE4 bitmaps whose codes leave pixels undescribed, as tools
// write them for pictures with empty areas: moves, line ends before a row is
// full, and an end of bitmap before the last row. Every decoder leaves those
// pixels at colour 0 of the palette, kUndescribed here.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/PictureBytes.h"

namespace tovrel_test {

struct RleBitmap {
    const char* Name;
    std::string Bytes;
    int Width, Height;
    std::vector<uint32_t> Pixels;  // 0xRRGGBB, top row first
};

namespace rle_detail {

inline constexpr uint32_t kUndescribed = 0x204060;
inline const std::vector<uint32_t> kColors = {kUndescribed, 0xFF0000, 0x00FF00, 0x0000FF};

// The bitmap of these run codes (Bits 8: RLE8, 4: RLE4), as they are; Rows
// are its palette indices, top row first.
inline RleBitmap Make(const char* Name, int Bits, const std::string& Codes, const std::vector<std::string>& Rows) {
    using namespace picture_bytes;
    const int Width = int(Rows.front().size()), Height = int(Rows.size());
    std::string Bytes =
        BmpHeaders(Width, Height, Bits, Bits == 8 ? 1 : 2, uint32_t(kColors.size()), uint32_t(Codes.size()));
    Palette(Bytes, kColors);
    std::vector<uint32_t> Pixels;
    for (const std::string& Row : Rows)
        for (char Index : Row) Pixels.push_back(kColors[size_t(Index - '0')]);
    return {Name, Bytes + Codes, Width, Height, Pixels};
}

inline std::string Codes(std::initializer_list<int> Bytes) {
    std::string Out;
    for (int Byte : Bytes) Out.push_back(char(Byte));
    return Out;
}

}  // namespace rle_detail

inline std::vector<RleBitmap> RleBitmapsWithSkips() {
    using rle_detail::Codes;
    using rle_detail::Make;
    // Codes run from the bottom row up: a run (count, colour), or 0 and an
    // escape: 0 end of line, 1 end of bitmap, 2 a move (right, up), 3 and
    // more that many pixels listed, padded to 16 bits.
    const std::vector<std::string> SkipsRows = {"000000", "123000", "000022", "110000"};
    return {
        Make("RLE8: a move up and right, a short row, an end before the last row", 8,
             Codes({2, 1, 0, 2, 2, 1, 2, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}), SkipsRows),
        Make("RLE4: the same pixels", 4, Codes({2, 0x11, 0, 2, 2, 1, 2, 0x22, 0, 0, 0, 3, 0x12, 0x30, 0, 1}),
             SkipsRows),
        Make("RLE8: a move over two rows first", 8, Codes({0, 2, 3, 2, 3, 1, 0, 0, 6, 2, 0, 1}),
             {"222222", "000111", "000000", "000000"}),
        Make("RLE4: odd runs, a move within a row, an empty row", 4,
             Codes({3, 0x12, 0, 2, 1, 0, 1, 0x30, 0, 0, 0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 0, 1}),
             {"00000", "00000", "12312", "12103"}),
        Make("RLE8: an end at once", 8, Codes({0, 1}), {"000", "000"}),
    };
}

}  // namespace tovrel_test
