// How a block of texels, already sampled, reaches the target: copied row by
// row, through pixman where pixman composites it, else through the loops of
// RasterRows.
#pragma once
#include <cstdint>

#include "d3d9/Direct3D9.h"
#include "d3d9/RasterPicture.h"
#include "d3d9/RasterRows.h"
#include "pixman/PixmanImage.h"

struct RasterTarget;

namespace raster {

enum class Path {
    Copy,          // opaque texels replace the pixels
    Pixman,        // pixman's OVER or ADD of premultiplied texels, the colour's alpha as mask
    PixmanOpaque,  // pixman's OVER of opaque texels read without their alpha, the colour's alpha as mask
    PixmanMasked,  // pixman's OVER or ADD of the colour through white texels' alpha
    Subtraction,   // premultiplied texels taken from the pixels, scaled by the colour's alpha
    Rows,          // the exact loops
};

struct Drawing {
    const RasterTarget& target;
    const RasterPicture& picture;
    D3DCOLOR color;
    RasterBlend blend;
    RasterKind kind;
    RECT texels;  // the picture's texels the draw may read
};

// Whether opaque texels would take a quicker path (a copy, or a blend that
// needs no alpha of theirs), so that it pays to ask.
bool GainsWhenOpaque(const Drawing& Draw);
// Opaque: every texel of the block has alpha 255. Gathered: the block is
// sampled into a scratch buffer rather than read from the picture.
Path ChoosePath(const Drawing& Draw, bool Opaque, bool Gathered);
// The texel form the path reads: premultiplied or straight.
const uint32_t* TexelsFor(const Drawing& Draw, Path Path);
// The picture as the path reads it through pixman (null for the loops).
pixman_image_t* PictureImage(const Drawing& Draw, Path Path);

// Blends a block laid out like the target rectangle Dest onto it: its rows
// start at Texels, Pitch pixels apart, in the path's form, and are the part
// of Image (when the path uses pixman) at (X, Y).
void Composite(const Drawing& Draw, Path Path, const RECT& Dest, const uint32_t* Texels, int Pitch,
               pixman_image_t* Image, int X, int Y);
// The same for a block of gathered texels, Dest's width to a row.
void CompositeBlock(const Drawing& Draw, Path Path, const RECT& Dest, const uint32_t* Block);

// Rect (clipped) filled with one modulated texel.
void FillRectangle(const Drawing& Draw, const RECT& Rect, uint32_t Modulated);

}  // namespace raster
