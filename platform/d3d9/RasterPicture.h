// A texture's texels as the rasteriser draws them: the straight ARGB texels,
// their premultiplied form (what pixman composites), and what is known of
// them at a glance: which rows are opaque from their start, and whether
// every visible texel is white (rendered text, drawn in a colour).
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "d3d9/Direct3D9.h"
#include "pixman/PixmanImage.h"

class RasterPicture {
public:
    // The texels stay the caller's and must not change while the picture
    // lives. With WhiteCoverage the caller knows every texel to be white (the
    // coverage of rendered text in its alpha), and only the mask is taken.
    RasterPicture(const uint32_t* Pixels, int Width, int Height, int Pitch, bool WhiteCoverage = false);
    RasterPicture(const RasterPicture&) = delete;
    RasterPicture& operator=(const RasterPicture&) = delete;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetPitch() const { return m_Pitch; }  // in pixels, for both forms
    const uint32_t* Straight() const { return m_Straight; }
    // Made on first use; the straight texels themselves when each is opaque or transparent black.
    const uint32_t* Premultiplied() const;
    // The same, made only for the texels of Rect (inside the picture) at
    // least: a draw reads no others, and a large picture is seldom drawn whole.
    const uint32_t* Premultiplied(const RECT& Rect) const;

    // Every texel of Rect (inside the picture) has alpha 255.
    bool IsOpaque(const RECT& Rect) const;
    // Every texel with alpha above 0 is white: the colour of a draw is then the colour seen.
    bool IsWhite() const { return m_White; }

    // The premultiplied texels, of which pixman reads only those of Rect.
    pixman_image_t* PremultipliedImage(const RECT& Rect) const;
    // The straight texels with their alpha taken as 255, for opaque parts.
    pixman_image_t* OpaqueImage() const;
    // The texels' alpha alone (8 bits), the mask through which white text is drawn in a colour.
    pixman_image_t* AlphaImage() const;

private:
    const uint32_t* m_Straight;
    int m_Width, m_Height, m_Pitch;
    bool m_White = true;
    bool m_PremultipliedIsStraight = true;
    std::vector<int> m_OpaqueRun;  // per row, how many texels from the left are opaque
    mutable std::unique_ptr<uint32_t[]> m_Premultiplied;
    mutable std::vector<std::pair<int, int>> m_PremultipliedSpan;  // per row, the texels [first, last) made
    mutable std::vector<uint32_t> m_Alpha;                         // rows of bytes, padded to whole words
    mutable PixmanImage m_PremultipliedImage;
    mutable PixmanImage m_OpaqueImage;
    mutable PixmanImage m_AlphaImage;
};
