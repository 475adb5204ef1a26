// Where the target's pixel centres land among a transformed rectangle's
// texels, and which pixels of a row or an axis take a texel at all.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace raster {

// A pixel centre this far before a texel's edge already takes that texel,
// so that quarter turns stay on the pixel grid despite the float rounding
// of sine and cosine.
inline constexpr double kEdge = 1e-4;

struct Mapping {
    // The inverse of the transform's 2 × 2 part, and its translation.
    double ia, ib, ic, id, tx, ty;
    // The rectangle's texels that lie in the texture, in rectangle space:
    // only these are drawn, the others being transparent.
    int64_t ul, ur, vl, vr;

    double U(int px, int py) const { return (px + 0.5 - tx) * ia + (py + 0.5 - ty) * ic + kEdge; }
    double V(int px, int py) const { return (px + 0.5 - tx) * ib + (py + 0.5 - ty) * id + kEdge; }
    bool Inside(int px, int py) const {
        const double u = U(px, py), v = V(px, py);
        return u >= double(ul) && u < double(ur) && v >= double(vl) && v < double(vr);
    }
};

// The pixels [first, last) of row py within [x0, x1) whose centres land
// inside; first == last when none do.
std::pair<int, int> RowSpan(const Mapping& Map, int py, int x0, int x1);

// One axis of an unturned mapping, t(p) = (p + 0.5 - Origin) × Scale: the
// pixels [first, last) of [p0, p1) that land on texels Low..High-1.
struct AxisRun {
    int first = 0, last = 0;
};
AxisRun AxisPixels(double Origin, double Scale, int64_t Low, int64_t High, int p0, int p1);
// The texel of each pixel of the run, plus Offset.
void AxisTexels(double Origin, double Scale, int64_t Offset, int64_t Low, int64_t High, AxisRun Run,
                std::vector<int>& Out);

// The texels of the span [first, last) of row py; Origin is the texel at
// the rectangle's corner, Pitch in pixels.
void GatherSpan(const Mapping& Map, const uint32_t* Origin, int Pitch, int py, int first, int last, uint32_t* Out);

}  // namespace raster
