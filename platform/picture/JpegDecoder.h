// JPEG through libjpeg, within bounds of libjpeg's own: the header is read
// by libjpeg, so that its size is checked before anything is decoded, the
// memory of the decoder's working buffers is capped, and the scans of a
// progressive picture are limited in number and in the blocks they pass over.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// The picture as an ARGB8888 surface that the caller frees, its size the
// one ReadJpegHeader read; libjpeg's working buffers (a progressive
// picture's coefficients) take at most WorkBytes. Null for data that libjpeg
// refuses or a picture that needs more than the bounds allow.
SDL_Surface* DecodeJpeg(const uint8_t* Data, size_t Size, int64_t WorkBytes);
