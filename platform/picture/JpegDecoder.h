// JPEG through libjpeg, within bounds of libjpeg's own: the header is read
// by libjpeg, so that its size is checked before anything is decoded; the
// bytes come through a source that ends the decoding at a stop and fails a
// file cut short (JpegSource.h); the memory of the decoder's working buffers
// is capped at what the picture's frame needs, and the scans of a
// progressive picture must follow the order that the format sets.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// The picture as an ARGB8888 surface that the caller frees, its size the
// one ReadJpegHeader read; libjpeg's working buffers take at most what a
// legal file of that frame needs. Null for data that libjpeg refuses, that
// ends before the picture's end (its end-of-image marker, where libjpeg
// reads up to it), or whose scans bring a coefficient in twice or refine it
// out of turn.
SDL_Surface* DecodeJpeg(const uint8_t* Data, size_t Size);
