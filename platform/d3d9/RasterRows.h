// The blends that pixman lacks, written out per kind: each channel of a
// pixel is combined once and rounded to nearest, exactly as BlendPixel does,
// in plain loops over bytes that the compiler turns into vector code.
#pragma once
#include <cstdint>

#include "d3d9/Direct3D9.h"

struct RasterBlend {
    D3DBLENDOP Op;
    D3DBLEND Src;
    D3DBLEND Dest;
};

// The blend states the players draw with; Other is any further combination.
enum class RasterKind {
    Over,         // ADD, SRCALPHA, INVSRCALPHA
    Add,          // ADD, SRCALPHA, ONE
    Subtract,     // SUBTRACT, SRCALPHA, ONE: source minus destination
    RevSubtract,  // REVSUBTRACT, SRCALPHA, ONE: destination minus source
    Other,
};

RasterKind KindOf(const RasterBlend& Blend);

// One pixel: Src (already modulated) over Dest, as the blend states say.
uint32_t BlendPixel(uint32_t Src, uint32_t Dest, const RasterBlend& Blend);

// The texel multiplied channel by channel by Color, rounded to nearest.
uint32_t ModulateTexel(uint32_t Texel, D3DCOLOR Color);

// Count texels, each modulated by Color, blended onto Dest. Texels whose
// modulated alpha is 0 leave their pixel as it is.
void BlendRow(uint32_t* Dest, const uint32_t* Texels, int Count, D3DCOLOR Color, const RasterBlend& Blend);
// Destination minus premultiplied texels scaled by Alpha (REVSUBTRACT,
// SRCALPHA, ONE with a white colour): at alpha 255 the exact result, below
// it rounded once more, as pixman rounds its masks.
void RevSubtractPremultipliedRow(uint32_t* Dest, const uint32_t* Premultiplied, int Count, unsigned Alpha);
// The same with one texel for every pixel.
void BlendFill(uint32_t* Dest, uint32_t Texel, int Count, D3DCOLOR Color, const RasterBlend& Blend);
