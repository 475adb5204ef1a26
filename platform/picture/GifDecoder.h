// GIF: the first image of the file, as its own size, decoded here rather
// than by SDL_image, whose GIF reader corrupts memory on some damaged files.
// The transparent colour of the image's graphic control block gets alpha 0.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// An ARGB8888 surface that the caller frees; null for data that is not a
// GIF with an image. Codes that end early leave the rest of the image in
// colour 0, as viewers show a file cut short; a code that cannot be right
// ends the image there too.
SDL_Surface* DecodeGif(const uint8_t* Data, size_t Size);
