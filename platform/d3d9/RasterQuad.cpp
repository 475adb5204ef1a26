#include "d3d9/RasterQuad.h"
#include <algorithm>
#include <cmath>
#include "d3d9/D3DX9.h"

namespace {

inline unsigned Channel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// a × b / 255, rounded to nearest.
inline unsigned Mul8(unsigned a, unsigned b) {
    unsigned t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t Modulate(uint32_t texel, D3DCOLOR color) {
    if (color == 0xFFFFFFFFu) return texel;
    return (Mul8(Channel(texel, 24), Channel(color, 24)) << 24) |
           (Mul8(Channel(texel, 16), Channel(color, 16)) << 16) |
           (Mul8(Channel(texel, 8), Channel(color, 8)) << 8) | Mul8(Channel(texel, 0), Channel(color, 0));
}

// The factor of one channel, 0..255.
inline unsigned Factor(D3DBLEND f, unsigned srcA, unsigned srcC, unsigned destA, unsigned destC) {
    switch (f) {
    case D3DBLEND_ZERO: return 0;
    case D3DBLEND_ONE: return 255;
    case D3DBLEND_SRCCOLOR: return srcC;
    case D3DBLEND_INVSRCCOLOR: return 255 - srcC;
    case D3DBLEND_SRCALPHA: return srcA;
    case D3DBLEND_INVSRCALPHA: return 255 - srcA;
    case D3DBLEND_DESTALPHA: return destA;
    case D3DBLEND_INVDESTALPHA: return 255 - destA;
    case D3DBLEND_DESTCOLOR: return destC;
    case D3DBLEND_INVDESTCOLOR: return 255 - destC;
    }
    return 255;
}

// Products are kept in 0..255² and divided once, so each result is the
// ideal value rounded to nearest.
inline unsigned Combine(D3DBLENDOP op, int s, int d) {
    int v;
    switch (op) {
    case D3DBLENDOP_SUBTRACT: v = s - d; break;
    case D3DBLENDOP_REVSUBTRACT: v = d - s; break;
    case D3DBLENDOP_MIN: v = std::min(s, d); break;
    case D3DBLENDOP_MAX: v = std::max(s, d); break;
    default: v = s + d; break;
    }
    v = std::clamp(v, 0, 255 * 255);
    return unsigned(v + 127) / 255u;
}

}  // namespace

static inline bool ByChannel(D3DBLEND f) {
    return f == D3DBLEND_SRCCOLOR || f == D3DBLEND_INVSRCCOLOR || f == D3DBLEND_DESTCOLOR ||
           f == D3DBLEND_INVDESTCOLOR;
}

uint32_t BlendPixel(uint32_t src, uint32_t dest, const RasterBlend& blend) {
    const unsigned sa = Channel(src, 24);
    const unsigned da = Channel(dest, 24);
    // MIN and MAX ignore the factors.
    const bool noFactors = blend.Op == D3DBLENDOP_MIN || blend.Op == D3DBLENDOP_MAX;
    const bool byChannel = !noFactors && (ByChannel(blend.Src) || ByChannel(blend.Dest));
    unsigned fs = noFactors ? 255 : Factor(blend.Src, sa, 0, da, 0);
    unsigned fd = noFactors ? 255 : Factor(blend.Dest, sa, 0, da, 0);
    uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const unsigned sc = Channel(src, shift);
        const unsigned dc = Channel(dest, shift);
        if (byChannel) {
            fs = Factor(blend.Src, sa, sc, da, dc);
            fd = Factor(blend.Dest, sa, sc, da, dc);
        }
        out |= uint32_t(Combine(blend.Op, int(sc * fs), int(dc * fd))) << shift;
    }
    return out;
}

int64_t RasterQuad(const RasterTarget& target, const RasterSource& source, const D3DXMATRIX& m, D3DCOLOR color,
                   const RasterBlend& blend) {
    const int64_t rw = int64_t(source.Rect.right) - source.Rect.left;
    const int64_t rh = int64_t(source.Rect.bottom) - source.Rect.top;
    if (rw <= 0 || rh <= 0 || Channel(color, 24) == 0) return 0;
    const double a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1], tx = m.m[3][0], ty = m.m[3][1];
    for (double v : {a, b, c, d, tx, ty})
        if (!std::isfinite(v)) return 0;
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return 0;

    RECT clip = target.Clip;
    clip.left = std::max<LONG>(clip.left, 0);
    clip.top = std::max<LONG>(clip.top, 0);
    clip.right = std::min<LONG>(clip.right, target.Width);
    clip.bottom = std::min<LONG>(clip.bottom, target.Height);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return 0;

    // Bounding box of the four corners, clipped before any pixel is visited.
    double xs[4], ys[4];
    const double cx[4] = {0, double(rw), 0, double(rw)};
    const double cy[4] = {0, 0, double(rh), double(rh)};
    for (int i = 0; i < 4; ++i) {
        xs[i] = cx[i] * a + cy[i] * c + tx;
        ys[i] = cx[i] * b + cy[i] * d + ty;
    }
    double minX = std::floor(*std::min_element(xs, xs + 4)), maxX = std::ceil(*std::max_element(xs, xs + 4));
    double minY = std::floor(*std::min_element(ys, ys + 4)), maxY = std::ceil(*std::max_element(ys, ys + 4));
    int x0 = int(std::max<double>(minX, clip.left)), x1 = int(std::min<double>(maxX, clip.right));
    int y0 = int(std::max<double>(minY, clip.top)), y1 = int(std::min<double>(maxY, clip.bottom));
    if (x0 >= x1 || y0 >= y1) return 0;

    auto texelAt = [&](int64_t u, int64_t v) -> uint32_t {
        int64_t sx = source.Rect.left + u, sy = source.Rect.top + v;
        if (sx < 0 || sy < 0 || sx >= source.Width || sy >= source.Height) return 0;
        return source.Pixels[sy * source.Pitch + sx];
    };
    const bool plainAlpha =
        blend.Op == D3DBLENDOP_ADD && blend.Src == D3DBLEND_SRCALPHA && blend.Dest == D3DBLEND_INVSRCALPHA;
    int64_t written = 0;
    auto put = [&](uint32_t* dst, uint32_t texel) {
        uint32_t s = Modulate(texel, color);
        if ((s >> 24) == 0) return;
        *dst = (plainAlpha && (s >> 24) == 0xFF) ? s : BlendPixel(s, *dst, blend);
        ++written;
    };

    // Scale 1 and angle 0 at whole pixels: texels map to pixels one by one.
    if (a == 1.0 && d == 1.0 && b == 0.0 && c == 0.0 && tx == std::floor(tx) && ty == std::floor(ty)) {
        const int64_t ox = int64_t(tx), oy = int64_t(ty);
        int64_t px0 = std::max<int64_t>(x0, ox), px1 = std::min<int64_t>(x1, ox + rw);
        int64_t py0 = std::max<int64_t>(y0, oy), py1 = std::min<int64_t>(y1, oy + rh);
        for (int64_t py = py0; py < py1; ++py) {
            uint32_t* row = target.Pixels + py * target.Pitch;
            for (int64_t px = px0; px < px1; ++px) put(row + px, texelAt(px - ox, py - oy));
        }
        return written;
    }

    // Inverse mapping of each pixel centre; a small tolerance keeps quarter
    // turns on the pixel grid despite float rounding of sin and cos.
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    const double eps = 1e-4;
    for (int py = y0; py < y1; ++py) {
        uint32_t* row = target.Pixels + int64_t(py) * target.Pitch;
        const double qy = py + 0.5 - ty;
        const double qx0 = x0 + 0.5 - tx;
        double u = qx0 * ia + qy * ic, v = qx0 * ib + qy * id;
        for (int px = x0; px < x1; ++px, u += ia, v += ib) {
            if (u < -eps || v < -eps || u >= rw - eps || v >= rh - eps) continue;
            int64_t iu = std::clamp<int64_t>(int64_t(std::floor(u + eps)), 0, rw - 1);
            int64_t iv = std::clamp<int64_t>(int64_t(std::floor(v + eps)), 0, rh - 1);
            put(row + px, texelAt(iu, iv));
        }
    }
    return written;
}
