/*
 * Blends texels onto X8R8G8B8 rows as Direct3D blend states describe, rounding each channel to
 * nearest. KindOf sorts a blend into four common kinds, which byte loops handle in chunks of
 * kChunk pixels, or Other, which BlendPixel handles one pixel at a time. BlendRow and BlendFill
 * first build two arrays per chunk: m, the modulated source, and w, its alpha copied into all four
 * bytes. CombinePixels then applies one per-byte formula to the destination.
 * RevSubtractPremultipliedRow skips modulation and subtracts premultiplied bytes directly.
 */
#include "d3d9/RasterRows.h"

#include <algorithm>
#include <cstring>

namespace {

// The byte at bit offset shift: 0 is blue, 8 green, 16 red and 24 alpha.
inline unsigned Channel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// x / 255 rounded to nearest, exact for every x up to 255 × 255.
inline uint16_t Div255(uint16_t x) {
    // The sum cannot wrap, since 65025 + 128 < 65536. For example, 65025 becomes 65153, then 65153
    // + 254 = 65407, and 65407 >> 8 gives 255. An input of 127 gives 0 and 128 gives 1.
    x = uint16_t(x + 128u);
    return uint16_t((x + (x >> 8)) >> 8);
}

// With both operands at most 255, the product is at most 65025 and fits in 16 bits. A factor of
// 255 returns the other operand unchanged.
inline unsigned Mul8(unsigned a, unsigned b) { return Div255(uint16_t(a * b)); }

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
    // Any blend value not listed weighs like ONE.
    return 255;
}

// Products are kept in 0..255² and divided once, so each result is the
// ideal value rounded to nearest.
inline unsigned Combine(D3DBLENDOP op, int s, int d) {
    // s and d arrive as channel × factor products.
    int v;
    switch (op) {
        case D3DBLENDOP_SUBTRACT: v = s - d; break;
        case D3DBLENDOP_REVSUBTRACT: v = d - s; break;
        case D3DBLENDOP_MIN: v = std::min(s, d); break;
        case D3DBLENDOP_MAX: v = std::max(s, d); break;
        default: v = s + d; break;
    }
    // Subtractions below 0 clamp to 0, and sums above 255×255 saturate.
    v = std::clamp(v, 0, 255 * 255);
    // Rounds to nearest. For example, ADD with s = 255×128 and d = 0 gives (32640 + 127) / 255 =
    // 128.
    return unsigned(v + 127) / 255u;
}

// Colour factors differ from channel to channel, so BlendPixel must recompute them per channel.
inline bool ByChannel(D3DBLEND f) {
    return f == D3DBLEND_SRCCOLOR || f == D3DBLEND_INVSRCCOLOR || f == D3DBLEND_DESTCOLOR || f == D3DBLEND_INVDESTCOLOR;
}

inline uint32_t Modulate(uint32_t texel, D3DCOLOR color) {
    // Opaque white would leave every channel unchanged anyway, since Mul8(x, 255) = x, so this
    // branch only saves the work.
    if (color == 0xFFFFFFFFu) return texel;
    return (Mul8(Channel(texel, 24), Channel(color, 24)) << 24) | (Mul8(Channel(texel, 16), Channel(color, 16)) << 16) |
           (Mul8(Channel(texel, 8), Channel(color, 8)) << 8) | Mul8(Channel(texel, 0), Channel(color, 0));
}

// The rows are worked in chunks small enough to stay in the first-level cache.
constexpr int kChunk = 256;

// Per byte: m the modulated source, w its alpha in every channel, d the
// destination. Kept to 8- and 16-bit steps, so that each vector step takes
// sixteen channels.
template <RasterKind Kind>
void CombineBytes(uint8_t* __restrict d, const uint8_t* __restrict m, const uint8_t* __restrict w, int n) {
    // n counts bytes, so the alpha byte of each pixel is blended like a colour byte.
    for (int j = 0; j < n; ++j) {
        if constexpr (Kind == RasterKind::Over) {
            // The sum is at most 255×255, because the weights add to 255. With m = 200, w = 128
            // and d = 100, the result is 38300 / 255, which rounds to 150.
            d[j] = uint8_t(Div255(uint16_t(m[j] * w[j] + d[j] * (255 - w[j]))));
        } else {
            const uint16_t s = Div255(uint16_t(m[j] * w[j]));
            if constexpr (Kind == RasterKind::Add) {
                const uint16_t t = uint16_t(d[j] + s);
                // Saturates at 255 instead of wrapping.
                d[j] = uint8_t(t > 255 ? 255 : t);
            } else if constexpr (Kind == RasterKind::RevSubtract) {
                const uint8_t s8 = uint8_t(s);
                d[j] = d[j] > s8 ? uint8_t(d[j] - s8) : 0;
            } else {
                // A transparent texel would take everything away here, so it is left out.
                const uint8_t s8 = uint8_t(s);
                // Source minus destination, clamped at 0.
                d[j] = w[j] == 0 ? d[j] : s8 > d[j] ? uint8_t(s8 - d[j]) : 0;
            }
        }
    }
}

// Views each pixel as four bytes. Because w holds the same alpha in all four bytes of a pixel,
// every byte gets that pixel's weight. Other is not handled here; callers send it elsewhere.
void CombinePixels(RasterKind kind, uint32_t* d, const uint32_t* m, const uint32_t* w, int n) {
    auto* db = reinterpret_cast<uint8_t*>(d);
    const auto* mb = reinterpret_cast<const uint8_t*>(m);
    const auto* wb = reinterpret_cast<const uint8_t*>(w);
    switch (kind) {
        case RasterKind::Over: CombineBytes<RasterKind::Over>(db, mb, wb, 4 * n); break;
        case RasterKind::Add: CombineBytes<RasterKind::Add>(db, mb, wb, 4 * n); break;
        case RasterKind::Subtract: CombineBytes<RasterKind::Subtract>(db, mb, wb, 4 * n); break;
        case RasterKind::RevSubtract: CombineBytes<RasterKind::RevSubtract>(db, mb, wb, 4 * n); break;
        case RasterKind::Other: break;
    }
}

void RevSubtractScaledBytes(uint8_t* __restrict d, const uint8_t* __restrict p, uint16_t a, int n) {
    for (int j = 0; j < n; ++j) {
        // Scales each premultiplied byte by the alpha and rounds before subtracting. This is the
        // extra rounding at partial alpha.
        const uint8_t s = uint8_t(Div255(uint16_t(p[j] * a)));
        d[j] = d[j] > s ? uint8_t(d[j] - s) : 0;
    }
}

void RevSubtractWholeBytes(uint8_t* __restrict d, const uint8_t* __restrict p, int n) {
    // At full alpha the bytes are subtracted as they are, clamped at 0.
    for (int j = 0; j < n; ++j) d[j] = d[j] > p[j] ? uint8_t(d[j] - p[j]) : 0;
}

void ModulateBytes(uint8_t* __restrict m, const uint8_t* __restrict s, const uint8_t* __restrict c, int n) {
    // c repeats the colour for every pixel, so byte j meets the matching colour channel, alpha
    // included.
    for (int j = 0; j < n; ++j) m[j] = uint8_t(Div255(uint16_t(s[j] * c[j])));
}

// The colour is white with alpha a: only the texels' alpha changes.
void ScaleAlphas(uint32_t* __restrict m, uint32_t* __restrict w, const uint32_t* __restrict s, unsigned a, int n) {
    for (int i = 0; i < n; ++i) {
        // The colour channels pass unchanged. An alpha of 200 with a = 128 gives 25600 / 255,
        // which rounds to 100.
        const uint32_t alpha = Div255(uint16_t(uint16_t(s[i] >> 24) * uint16_t(a)));
        const uint32_t pair = alpha | alpha << 8;
        m[i] = (s[i] & 0xFFFFFFu) | alpha << 24;
        // Copies the alpha into all four bytes, the same as multiplying by 0x01010101.
        w[i] = pair | pair << 16;
    }
}

void SpreadAlphas(uint32_t* __restrict w, const uint32_t* __restrict m, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t alpha = m[i] >> 24, pair = alpha | alpha << 8;
        w[i] = pair | pair << 16;
    }
}

void OtherRow(uint32_t* d, const uint32_t* s, int n, D3DCOLOR color, const RasterBlend& blend) {
    for (int i = 0; i < n; ++i) {
        // A transparent modulated texel is skipped, so it leaves its pixel alone.
        const uint32_t m = Modulate(s[i], color);
        if (m >> 24) d[i] = BlendPixel(m, d[i], blend);
    }
}

}  // namespace

uint32_t ModulateTexel(uint32_t Texel, D3DCOLOR Color) { return Modulate(Texel, Color); }

RasterKind KindOf(const RasterBlend& b) {
    // Every kind other than Other needs SRCALPHA as the source factor. MIN and MAX with SRCALPHA
    // and ONE fall through to Other.
    if (b.Src != D3DBLEND_SRCALPHA) return RasterKind::Other;
    if (b.Op == D3DBLENDOP_ADD && b.Dest == D3DBLEND_INVSRCALPHA) return RasterKind::Over;
    if (b.Dest != D3DBLEND_ONE) return RasterKind::Other;
    switch (b.Op) {
        case D3DBLENDOP_ADD: return RasterKind::Add;
        case D3DBLENDOP_SUBTRACT: return RasterKind::Subtract;
        case D3DBLENDOP_REVSUBTRACT: return RasterKind::RevSubtract;
        default: return RasterKind::Other;
    }
}

uint32_t BlendPixel(uint32_t src, uint32_t dest, const RasterBlend& blend) {
    const unsigned sa = Channel(src, 24);
    const unsigned da = Channel(dest, 24);
    // MIN and MAX ignore the factors.
    const bool noFactors = blend.Op == D3DBLENDOP_MIN || blend.Op == D3DBLENDOP_MAX;
    // Without colour factors the weights do not depend on the channel and are computed once. The
    // colour arguments are 0 because alpha and constant factors never read them.
    const bool byChannel = !noFactors && (ByChannel(blend.Src) || ByChannel(blend.Dest));
    unsigned fs = noFactors ? 255 : Factor(blend.Src, sa, 0, da, 0);
    unsigned fd = noFactors ? 255 : Factor(blend.Dest, sa, 0, da, 0);
    uint32_t out = 0;
    // The four shifts cover blue, green, red and alpha, so the alpha byte is blended with the same
    // factors.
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

void BlendRow(uint32_t* dest, const uint32_t* texels, int count, D3DCOLOR color, const RasterBlend& blend) {
    const RasterKind kind = KindOf(blend);
    if (kind == RasterKind::Other) return OtherRow(dest, texels, count, color, blend);
    // Three cases. A coloured tint needs full modulation. White with partial alpha only scales
    // alphas. Opaque white uses the texels as they are and builds only w.
    const bool whiteColour = (color & 0xFFFFFFu) == 0xFFFFFFu;
    const unsigned alpha = color >> 24;
    uint32_t m[kChunk], w[kChunk], c[kChunk];
    // The colour array stays the same across chunks, so it is filled once.
    if (!whiteColour) std::fill_n(c, kChunk, uint32_t(color));
    for (int done = 0; done < count; done += kChunk) {
        // The last chunk may be shorter than kChunk.
        const int n = std::min(kChunk, count - done);
        const uint32_t* s = texels + done;
        const uint32_t* modulated = s;
        if (!whiteColour) {
            ModulateBytes(reinterpret_cast<uint8_t*>(m), reinterpret_cast<const uint8_t*>(s),
                          reinterpret_cast<const uint8_t*>(c), 4 * n);
            SpreadAlphas(w, m, n);
            modulated = m;
        } else if (alpha != 0xFF) {
            ScaleAlphas(m, w, s, alpha, n);
            modulated = m;
        } else {
            SpreadAlphas(w, s, n);
        }
        CombinePixels(kind, dest + done, modulated, w, n);
    }
}

void RevSubtractPremultipliedRow(uint32_t* dest, const uint32_t* premultiplied, int count, unsigned alpha) {
    auto* d = reinterpret_cast<uint8_t*>(dest);
    const auto* p = reinterpret_cast<const uint8_t*>(premultiplied);
    // Alpha 255 or more skips scaling and gives the exact difference.
    if (alpha >= 0xFF) RevSubtractWholeBytes(d, p, 4 * count);
    else RevSubtractScaledBytes(d, p, uint16_t(alpha), 4 * count);
}

void BlendFill(uint32_t* dest, uint32_t texel, int count, D3DCOLOR color, const RasterBlend& blend) {
    const uint32_t modulated = Modulate(texel, color);
    // Nothing is blended when the modulated alpha is 0.
    if ((modulated >> 24) == 0) return;
    const RasterKind kind = KindOf(blend);
    if (kind == RasterKind::Other) {
        for (int i = 0; i < count; ++i) dest[i] = BlendPixel(modulated, dest[i], blend);
        return;
    }
    uint32_t m[kChunk], w[kChunk];
    // The constant arrays are filled once; each call reads only the first n entries.
    std::fill_n(m, kChunk, modulated);
    std::fill_n(w, kChunk, (modulated >> 24) * 0x01010101u);
    for (int done = 0; done < count; done += kChunk)
        CombinePixels(kind, dest + done, m, w, std::min(kChunk, count - done));
}
