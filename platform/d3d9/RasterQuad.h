// The one routine that puts a texture rectangle on the back buffer: every
// destination pixel whose centre falls inside the transformed rectangle
// takes its nearest texel, modulated by the colour and blended with the
// blend operation and factors. Texels outside the texture are transparent;
// a texel with alpha 0 leaves the destination alone.
#pragma once
#include <cstdint>
#include "d3d9/Direct3D9.h"

struct D3DXMATRIX;

struct RasterTarget {
    uint32_t* Pixels;
    int Width;
    int Height;
    int Pitch;  // in pixels
    RECT Clip;  // the part that may be written, inside the target
};

struct RasterSource {
    const uint32_t* Pixels;
    int Width;
    int Height;
    int Pitch;  // in pixels
    RECT Rect;  // the rectangle drawn, in texels; may reach outside the texture
};

struct RasterBlend {
    D3DBLENDOP Op;
    D3DBLEND Src;
    D3DBLEND Dest;
};

// Transform maps the rectangle's own space (0..w, 0..h) to the target in
// row-vector order. A transform that is not finite or flattens the
// rectangle draws nothing. Answers the number of pixels written.
int64_t RasterQuad(const RasterTarget& Target, const RasterSource& Source, const D3DXMATRIX& Transform,
                   D3DCOLOR Color, const RasterBlend& Blend);

// One pixel: Src (already modulated) over Dest, as the blend states say.
uint32_t BlendPixel(uint32_t Src, uint32_t Dest, const RasterBlend& Blend);
