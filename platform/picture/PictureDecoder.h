// Decoding a picture file held in memory: its type is told from its bytes,
// its header checked against the limits before any decoder allocates for it
// (the memory counted with the copy the caller will make of it), and only
// then is the decoder of that type called.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "PictureLimits.h"
#include "PictureType.h"

struct SDL_Surface;

struct SurfaceDeleter {
    void operator()(SDL_Surface* Surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

enum class PictureDecodeResult {
    Decoded,
    Unknown,   // no type of Allowed matches the bytes
    TooLarge,  // a side beyond the limit, or more memory than a picture may take
    Broken,    // a bad header, data the header does not fit, or the decoder failed
};

struct DecodedPicture {
    PictureDecodeResult Result = PictureDecodeResult::Unknown;
    PictureType Type = PictureType::Unknown;
    SurfacePtr Surface;  // ARGB8888; set only when Decoded
};

DecodedPicture DecodePicture(const uint8_t* Data, size_t Size, PictureTypes Allowed, const PictureTarget& Target = {});
