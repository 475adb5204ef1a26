// PNG through libpng, reading from memory through a reader that fails at
// the end of the data: a chunk whose length runs past the end ends the
// decoding there, instead of libpng reading on through bytes that are not
// there.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// The picture as an ARGB8888 surface that the caller frees: palettes, grey
// and transparency expanded, 16-bit channels cut to 8, no gamma applied.
// Null for data that libpng refuses or that ends before the last row.
SDL_Surface* DecodePng(const uint8_t* Data, size_t Size);
