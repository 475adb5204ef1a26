// GIF through giflib: the first image of the file, at its place on the
// file's logical screen (grown to hold the image where it reaches beyond
// it), the rest of the screen transparent black. giflib
// reads from memory through a reader that fails at the end of the data, and
// is asked for that image line by line, never for the whole file. The
// transparent colour of the image's graphic control block gets alpha 0.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// An ARGB8888 surface that the caller frees; null for data that is not a
// GIF with an image, an image without colours, or codes that giflib refuses
// or that end before the last row.
SDL_Surface* DecodeGif(const uint8_t* Data, size_t Size);
