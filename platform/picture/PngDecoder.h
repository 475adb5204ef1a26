// PNG through libpng, reading from memory through a reader that fails at
// the end of the data: a chunk whose length runs past the end ends the
// decoding there, instead of libpng reading on through bytes that are not
// there. Chunks that make no pixels are passed over, neither inflated nor
// kept, and nothing after the last row is read: a picture costs what its
// pixels and its bytes do, whatever its chunks hold.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// The picture as an ARGB8888 surface that the caller frees: palettes, grey
// and transparency expanded, 16-bit channels cut to 8, no gamma applied.
// Null for data that libpng refuses, that ends before the last row, or whose
// pixel chunk holding the last row is cut short or damaged.
SDL_Surface* DecodePng(const uint8_t* Data, size_t Size);
