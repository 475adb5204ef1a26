// JPEG through libjpeg, within bounds of libjpeg's own: the size read from
// the frame header is checked before anything is decoded, the memory of the
// decoder's working buffers is capped, and the scans of a progressive
// picture are limited in number and in the blocks they pass over.
#pragma once
#include <cstddef>
#include <cstdint>

#include "PictureLimits.h"

struct SDL_Surface;

// The picture as an ARGB8888 surface that the caller frees; null for data
// that libjpeg refuses, a size beyond the limits (sides at most MaxSide),
// or a picture that needs more than the bounds allow.
SDL_Surface* DecodeJpeg(const uint8_t* Data, size_t Size, int64_t MaxSide = kMaxPictureSide);
