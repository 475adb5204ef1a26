/*
 * Draws one source rectangle of a picture onto the target through a 2×2 transform plus offset, and
 * returns the number of target pixels it covers. RasterQuad rejects empty, invisible, non-finite
 * or flat input, inverts the matrix into a Mapping and limits the texel range to the part of the
 * rectangle inside the picture. It then clips the box around the transformed corners to the target
 * and hands that box to one of four drawers, picked by how simple the transform is. The scaled and
 * turned drawers gather texels into a per-thread scratch block before compositing it.
 */
#include "d3d9/RasterQuad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "d3d9/D3DX9.h"
#include "d3d9/RasterComposite.h"
#include "d3d9/RasterMapping.h"

namespace {

using namespace raster;

// A block of gathered texels, kept between draws.
uint32_t* Scratch(size_t size) {
    // Each thread has its own buffer, which only ever grows; a caller must be done with the block
    // before anything on the same thread asks for more, since a resize moves it.
    thread_local std::vector<uint32_t> scratch;
    if (scratch.size() < size) scratch.resize(size);
    return scratch.data();
}

// A one-texel source gives every covered pixel the same colour. A modulated alpha of 0 draws
// nothing and reports 0 pixels.
int64_t DrawFill(const Drawing& d, const Mapping& m, const RECT& box, bool unturned, uint32_t texel) {
    const uint32_t modulated = ModulateTexel(texel, d.color);
    if ((modulated >> 24) == 0) return 0;
    if (unturned) {
        // Without a turn the covered pixels form one rectangle, the product of a run of columns
        // and a run of rows.
        const AxisRun cols = AxisPixels(m.tx, m.ia, m.ul, m.ur, box.left, box.right);
        const AxisRun rows = AxisPixels(m.ty, m.id, m.vl, m.vr, box.top, box.bottom);
        const RECT r{cols.first, rows.first, cols.last, rows.last};
        FillRectangle(d, r, modulated);
        return int64_t(r.right - r.left) * (r.bottom - r.top);
    }
    int64_t covered = 0;
    for (int py = box.top; py < box.bottom; ++py) {
        const auto [first, last] = RowSpan(m, py, box.left, box.right);
        if (first >= last) continue;
        // The texel is already modulated, so the colour passed is opaque white, which Modulate
        // returns unchanged.
        BlendFill(d.target.Pixels + int64_t(py) * d.target.Pitch + first, modulated, last - first, 0xFFFFFFFFu,
                  d.blend);
        covered += last - first;
    }
    return covered;
}

// Scale 1, no turn: texels map to pixels one by one, straight from the picture.
int64_t DrawShifted(const Drawing& d, const Mapping& m, const RECT& box, const RECT& src) {
    // Pixel x takes texel column src.left + x + ox. For example, with ox = -10, pixel 12 reads
    // column src.left + 2.
    const int64_t ox = int64_t(std::floor(0.5 - m.tx + kEdge)), oy = int64_t(std::floor(0.5 - m.ty + kEdge));
    // Intersects the box with the pixels whose texel offset lies inside the mapped texel range.
    RECT dest{LONG(std::max<int64_t>(box.left, m.ul - ox)), LONG(std::max<int64_t>(box.top, m.vl - oy)),
              LONG(std::min<int64_t>(box.right, m.ur - ox)), LONG(std::min<int64_t>(box.bottom, m.vr - oy))};
    if (dest.left >= dest.right || dest.top >= dest.bottom) return 0;
    const int sx = int(src.left + dest.left + ox), sy = int(src.top + dest.top + oy);
    const int w = int(dest.right - dest.left), h = int(dest.bottom - dest.top);
    // The opaque test covers exactly the w×h texels that are read from (sx, sy).
    const Path path = ChoosePath(d, GainsWhenOpaque(d) && d.picture.IsOpaque(RECT{sx, sy, sx + w, sy + h}), false);
    const int pitch = d.picture.GetPitch();
    Composite(d, path, dest, TexelsFor(d, path) + int64_t(sy) * pitch + sx, pitch, PictureImage(d, path), sx, sy);
    return int64_t(w) * h;
}

// Scaled without a turn: each row and each column takes one texel row and
// column, so rows that take the same texel row are copies.
int64_t DrawScaled(const Drawing& d, const Mapping& m, const RECT& box, const RECT& src) {
    const AxisRun cols = AxisPixels(m.tx, m.ia, m.ul, m.ur, box.left, box.right);
    const AxisRun rows = AxisPixels(m.ty, m.id, m.vl, m.vr, box.top, box.bottom);
    const int w = cols.last - cols.first, h = rows.last - rows.first;
    if (w <= 0 || h <= 0) return 0;
    // The index tables are reused between calls. They hold picture coordinates, since src.left and
    // src.top are passed in, which is why the reads below add no source offset.
    thread_local std::vector<int> colTexel, rowTexel;
    AxisTexels(m.tx, m.ia, src.left, m.ul, m.ur, cols, colTexel);
    AxisTexels(m.ty, m.id, src.top, m.vl, m.vr, rows, rowTexel);
    bool opaque = false;
    if (GainsWhenOpaque(d)) {
        const auto [minX, maxX] = std::minmax_element(colTexel.begin(), colTexel.end());
        const auto [minY, maxY] = std::minmax_element(rowTexel.begin(), rowTexel.end());
        // The smallest and largest indices bound every texel read; the +1 makes the right and
        // bottom edges exclusive.
        opaque = d.picture.IsOpaque(RECT{*minX, *minY, *maxX + 1, *maxY + 1});
    }
    const Path path = ChoosePath(d, opaque, true);
    const uint32_t* texels = TexelsFor(d, path);
    const int pitch = d.picture.GetPitch();
    // The block is row-major with w texels per row and matches the output rectangle one to one.
    uint32_t* block = Scratch(size_t(w) * size_t(h));
    for (int r = 0; r < h; ++r) {
        uint32_t* out = block + size_t(r) * size_t(w);
        // When a texel row is scaled up, neighbouring output rows read the same texel row. At
        // scale 3, one row is gathered and the next two are copied from it.
        if (r > 0 && rowTexel[size_t(r)] == rowTexel[size_t(r - 1)]) {
            std::memcpy(out, out - w, size_t(w) * 4);
            continue;
        }
        const uint32_t* in = texels + int64_t(rowTexel[size_t(r)]) * pitch;
        for (int i = 0; i < w; ++i) out[i] = in[colTexel[size_t(i)]];
    }
    CompositeBlock(d, path, RECT{cols.first, rows.first, cols.last, rows.last}, block);
    return int64_t(w) * h;
}

// Turned: each row's span of covered pixels, gathered texel by texel.
int64_t DrawTurned(const Drawing& d, const Mapping& m, const RECT& box, const RECT& src) {
    thread_local std::vector<std::pair<int, int>> spans;
    spans.clear();
    // The bounds start inverted so that the first non-empty span sets them. Because rows ascend,
    // bottom ends just past the last covered row.
    int top = box.bottom, bottom = box.top, left = box.right, right = box.left;
    for (int py = box.top; py < box.bottom; ++py) {
        const auto span = RowSpan(m, py, box.left, box.right);
        spans.push_back(span);
        if (span.first >= span.second) continue;
        top = std::min(top, py);
        bottom = py + 1;
        left = std::min(left, span.first);
        right = std::max(right, span.second);
    }
    // No row crosses the quad inside the box.
    if (top >= bottom) return 0;
    const Path path = ChoosePath(d, false, true);
    const int pitch = d.picture.GetPitch();
    // The origin is the source rectangle's top-left corner, so GatherSpan indexes texels relative
    // to the rectangle.
    const uint32_t* origin = TexelsFor(d, path) + int64_t(src.top) * pitch + src.left;
    int64_t covered = 0;
    if (path == Path::Rows || path == Path::Subtraction) {
        // One row sized to the widest span serves every span in turn.
        uint32_t* row = Scratch(size_t(right - left));
        for (int py = top; py < bottom; ++py) {
            const auto [first, last] = spans[size_t(py - box.top)];
            if (first >= last) continue;
            GatherSpan(m, origin, pitch, py, first, last, row);
            Composite(d, path, RECT{first, py, last, py + 1}, row, last - first, nullptr, 0, 0);
            covered += last - first;
        }
        return covered;
    }
    // pixman takes the whole block at once; pixels outside the spans stay transparent.
    const int w = right - left;
    uint32_t* block = Scratch(size_t(w) * size_t(bottom - top));
    for (int py = top; py < bottom; ++py) {
        uint32_t* out = block + size_t(py - top) * size_t(w);
        const auto [first, last] = spans[size_t(py - box.top)];
        if (first >= last) {
            std::fill_n(out, w, 0u);
            continue;
        }
        std::fill(out, out + (first - left), 0u);
        GatherSpan(m, origin, pitch, py, first, last, out + (first - left));
        std::fill(out + (last - left), out + w, 0u);
        covered += last - first;
    }
    CompositeBlock(d, path, RECT{left, top, right, bottom}, block);
    return covered;
}

}  // namespace

int64_t RasterQuad(const RasterTarget& target, const RasterSource& source, const D3DXMATRIX& m, D3DCOLOR color,
                   const RasterBlend& blend) {
    // Without a picture or target pixels there is nothing to draw.
    if (!source.Picture || !target.Pixels) return 0;
    const RasterPicture& picture = *source.Picture;
    const RECT& src = source.Rect;
    // The widths are computed in 64 bits, so extreme LONG edges cannot overflow the subtraction.
    const int64_t rw = int64_t(src.right) - src.left;
    const int64_t rh = int64_t(src.bottom) - src.top;
    // A colour alpha of 0 makes every modulated texel transparent.
    if (rw <= 0 || rh <= 0 || (color >> 24) == 0) return 0;
    // In row-vector order, a target point is (u·a + v·c + tx, u·b + v·d + ty), as the corner loop
    // below computes.
    const double a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1], tx = m.m[3][0], ty = m.m[3][1];
    for (double v : {a, b, c, d, tx, ty})
        if (!std::isfinite(v)) return 0;
    const double det = a * d - b * c;
    // A determinant near 0 flattens the rectangle, and the inverse would not be finite.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return 0;

    // The clip is also clamped to the target's own size, so it is never trusted to lie inside it.
    RECT clip = target.Clip;
    clip.left = std::max<LONG>(clip.left, 0);
    clip.top = std::max<LONG>(clip.top, 0);
    clip.right = std::min<LONG>(clip.right, target.Width);
    clip.bottom = std::min<LONG>(clip.bottom, target.Height);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return 0;

    // These first four entries are the inverse matrix, which maps a pixel back into rectangle
    // space. For a = d = 2 and b = c = 0, det is 4 and the inverse is 0.5 on the diagonal.
    const Mapping map{d / det,
                      -b / det,
                      -c / det,
                      a / det,
                      tx,
                      ty,
                      std::max<int64_t>(0, -int64_t(src.left)),
                      std::min<int64_t>(rw, int64_t(picture.GetWidth()) - src.left),
                      std::max<int64_t>(0, -int64_t(src.top)),
                      std::min<int64_t>(rh, int64_t(picture.GetHeight()) - src.top)};
    // No texel of the rectangle lies inside the picture.
    if (map.ul >= map.ur || map.vl >= map.vr) return 0;

    // Bounding box of the drawn texels' corners, clipped before any pixel is visited.
    double xs[4], ys[4];
    // The corners of the limited texel range are used, so the transparent parts outside the
    // picture are never visited.
    const double cu[4] = {double(map.ul), double(map.ur), double(map.ul), double(map.ur)};
    const double cv[4] = {double(map.vl), double(map.vl), double(map.vr), double(map.vr)};
    for (int i = 0; i < 4; ++i) {
        xs[i] = cu[i] * a + cv[i] * c + tx;
        ys[i] = cu[i] * b + cv[i] * d + ty;
    }
    const double minX = std::floor(*std::min_element(xs, xs + 4)), maxX = std::ceil(*std::max_element(xs, xs + 4));
    const double minY = std::floor(*std::min_element(ys, ys + 4)), maxY = std::ceil(*std::max_element(ys, ys + 4));
    // Compared as doubles first: a quad far off the target has corners beyond any integer.
    const double boxLeft = std::max<double>(minX, clip.left), boxRight = std::min<double>(maxX, clip.right);
    const double boxTop = std::max<double>(minY, clip.top), boxBottom = std::min<double>(maxY, clip.bottom);
    if (!(boxLeft < boxRight && boxTop < boxBottom)) return 0;
    // Both bounds are now inside the clip, so the casts fit.
    const RECT box{LONG(boxLeft), LONG(boxTop), LONG(boxRight), LONG(boxBottom)};

    // The drawn texels in picture coordinates.
    const RECT texels{LONG(src.left + map.ul), LONG(src.top + map.vl), LONG(src.left + map.ur), LONG(src.top + map.vr)};
    const Drawing drawing{target, picture, color, blend, KindOf(blend), texels};
    // Exact zeros only: a shear of any size, however tiny, takes the turned path.
    const bool unturned = b == 0.0 && c == 0.0;
    // The single texel lies inside the picture here. With rw = 1, the range test above passes only
    // when 0 ≤ src.left < width, and likewise for the rows.
    if (rw == 1 && rh == 1)
        return DrawFill(drawing, map, box, unturned,
                        picture.Straight()[int64_t(src.top) * picture.GetPitch() + src.left]);
    // Unit scale copies texels one to one; any other scale, such as 1.0000001, goes to DrawScaled.
    if (unturned && a == 1.0 && d == 1.0) return DrawShifted(drawing, map, box, src);
    if (unturned) return DrawScaled(drawing, map, box, src);
    return DrawTurned(drawing, map, box, src);
}
