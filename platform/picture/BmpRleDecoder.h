// RLE8 and RLE4 bitmaps, decoded here rather than by SDL, whose reader
// refuses a bitmap that lacks its end code even when every row is there.
// The run codes describe the rows from the bottom up: runs of one colour,
// listed pixels, line ends, moves, and the end of the bitmap. Pixels that
// the codes skip (moves, short rows, an early end) take colour 0 of the
// palette; pixels beyond a row's end are dropped.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// Whether the data is a bitmap (its header checked by ReadBmpHeader) whose
// pixels are RLE8 or RLE4 codes.
bool IsRleBitmap(const uint8_t* Data, size_t Size);

// The bitmap as an ARGB8888 surface that the caller frees. Its codes end
// with the end code, or with the data once the last row is described (as
// other readers take such files); null when the data ends before that, in
// the middle of a code or before the last row, or when the player is being
// stopped.
SDL_Surface* DecodeRleBitmap(const uint8_t* Data, size_t Size);
