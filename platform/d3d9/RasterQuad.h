// The one routine that puts a texture rectangle on the back buffer: every
// destination pixel whose centre falls inside the transformed rectangle
// takes its nearest texel, modulated by the colour and blended with the
// blend operation and factors. Texels outside the texture are transparent;
// a texel with alpha 0 leaves the destination alone.
//
// Opaque texels drawn as they are are copied. What pixman composites
// (normal and additive blending of pictures and of single colours, solid
// fills) goes through pixman, whose rounding may differ
// from the exact formula by one level in a channel, as does a subtraction
// at partial alpha, which is rounded the same way. Other subtractions,
// colours pixman cannot modulate by, and every other blend state are
// computed exactly (RasterRows.h). The target is X8R8G8B8: its fourth byte
// carries no colour.
#pragma once
#include <cstdint>

#include "d3d9/Direct3D9.h"
#include "d3d9/RasterPicture.h"
#include "d3d9/RasterRows.h"

struct D3DXMATRIX;

struct RasterTarget {
    uint32_t* Pixels;
    int Width;
    int Height;
    int Pitch;  // in pixels
    RECT Clip;  // the part that may be written, inside the target
};

struct RasterSource {
    const RasterPicture* Picture;
    RECT Rect;  // the rectangle drawn, in texels; may reach outside the texture
};

// Transform maps the rectangle's own space (0..w, 0..h) to the target in
// row-vector order. A transform that is not finite or flattens the
// rectangle draws nothing. Answers the number of target pixels that the
// texture's texels reach (transparent ones included).
int64_t RasterQuad(const RasterTarget& Target, const RasterSource& Source, const D3DXMATRIX& Transform, D3DCOLOR Color,
                   const RasterBlend& Blend);
