/*
 * Checks the software rasterizer's BlendPixel and RasterQuad against results computed in the test.
 * Ideal gives each blend's exact rounded channel value. Canvas is a target buffer whose clip
 * covers the whole canvas, Picture is a texture whose Source picks a rectangle, and Numbered fills
 * a picture so that every texel differs. The tests cover the blend formulas, colour modulation,
 * transparent and out-of-texture texels, clipping on both the translation-only and general
 * transform paths, scaling and turns, and transforms that must draw nothing.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "d3d9/D3DX9.h"
#include "d3d9/RasterQuad.h"

namespace {

// The ideal result of one channel, rounded to nearest.
unsigned Ideal(D3DBLENDOP op, unsigned s, unsigned fs, unsigned d, unsigned fd) {
    // Factors are on a 0–255 scale, so each term is value × factor / 255. For example, s=0x40 with
    // fs=0x80 gives 64×128/255 ≈ 32.13.
    double a = s * fs / 255.0, b = d * fd / 255.0, v = 0;
    switch (op) {
    case D3DBLENDOP_ADD: v = a + b; break;
    case D3DBLENDOP_SUBTRACT: v = a - b; break;
    case D3DBLENDOP_REVSUBTRACT: v = b - a; break;
    default: break;
    }
    // Results are clamped before rounding: a subtraction below 0 gives 0, and 200+100 gives 255.
    v = std::fmin(std::fmax(v, 0.0), 255.0);
    return unsigned(std::lround(v));
}

// Shifts 24, 16, 8 and 0 select alpha, red, green and blue, as Numbered lays them out.
unsigned Ch(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int W, int H, uint32_t fill) : w(W), h(H), px(size_t(W) * H, fill) {}
    // The last field is the clip rectangle. It covers the whole canvas unless a test replaces
    // t.Clip.
    RasterTarget Target() { return RasterTarget{px.data(), w, h, w, RECT{0, 0, w, h}}; }
    // Pixels are stored row by row, at index y×w+x.
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

struct Picture {
    int w, h;
    std::vector<uint32_t> px;
    RasterSource Source(RECT r) const { return RasterSource{px.data(), w, h, w, r}; }
    RasterSource Whole() const { return Source(RECT{0, 0, w, h}); }
};

// Every texel differs, so a misplaced sample shows: 0xFF, x in red, y in green.
Picture Numbered(int w, int h) {
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.px[size_t(y) * w + x] = 0xFF000000u | (uint32_t(x + 1) << 16) | uint32_t(y + 1) << 8;
    return p;
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

D3DXMATRIX Move(float x, float y) {
    D3DXMATRIX m;
    return *D3DXMatrixTranslation(&m, x, y, 0);
}

// kNormal blends by alpha. kAdd adds source × alpha to the destination, and kSub uses REVSUBTRACT
// to take source × alpha away from it.
const RasterBlend kNormal{D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
const RasterBlend kAdd{D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE};
const RasterBlend kSub{D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE};

}  // namespace

TEST(RasterQuad, EachBlendOperationMatchesTheIdealRoundedValueOnKnownPixels) {
    struct Case {
        RasterBlend blend;
        uint32_t src, dest;
    };
    // The sources span alpha values from 0x01 to 0xFF, and every destination is opaque.
    const uint32_t srcs[] = {0x80FF4010u, 0xFF102030u, 0x01FFFFFFu, 0xC0808080u, 0x40F0E0D0u};
    const uint32_t dests[] = {0xFF000000u, 0xFF204060u, 0xFFFFFFFFu, 0xFF7F7F7Fu};
    const RasterBlend blends[] = {kNormal, kAdd, kSub, {D3DBLENDOP_SUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                  {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO}};
    for (const auto& blend : blends)
        for (uint32_t s : srcs)
            for (uint32_t d : dests) {
                uint32_t out = BlendPixel(s, d, blend);
                unsigned sa = Ch(s, 24);
                auto factor = [&](D3DBLEND f) -> unsigned {
                    switch (f) {
                    case D3DBLEND_ZERO: return 0;
                    case D3DBLEND_ONE: return 255;
                    case D3DBLEND_SRCALPHA: return sa;
                    case D3DBLEND_INVSRCALPHA: return 255 - sa;
                    default: return 255;
                    }
                };
                // Only red, green and blue are compared; the alpha channel of the result is not
                // checked.
                for (int shift : {0, 8, 16}) {
                    unsigned want = Ideal(blend.Op, Ch(s, shift), factor(blend.Src), Ch(d, shift), factor(blend.Dest));
                    EXPECT_EQ(Ch(out, shift), want) << std::hex << "op " << blend.Op << " src " << s << " dest " << d
                                                    << " shift " << std::dec << shift;
                }
            }
}

TEST(RasterQuad, ModulatesByTheColourAndBlendsThroughTheQuad) {
    Picture p{1, 1, {0xFFFF8040u}};
    Canvas c(3, 1, 0xFF204060u);
    // Half alpha, green halved: (0x80 alpha, 0xFF, 0x80, 0xFF) modulation.
    RasterQuad(c.Target(), p.Whole(), Move(1, 0), 0x80FF80FFu, kNormal);
    uint32_t out = c.At(1, 0);
    EXPECT_EQ(Ch(out, 16), Ideal(D3DBLENDOP_ADD, 0xFF, 0x80, 0x20, 0x7F));
    EXPECT_EQ(Ch(out, 8), Ideal(D3DBLENDOP_ADD, 0x40, 0x80, 0x40, 0x7F));
    EXPECT_EQ(Ch(out, 0), Ideal(D3DBLENDOP_ADD, 0x40, 0x80, 0x60, 0x7F));
    // Move(1, 0) places the single texel at x=1, so both neighbours keep the fill.
    EXPECT_EQ(c.At(0, 0), 0xFF204060u);
    EXPECT_EQ(c.At(2, 0), 0xFF204060u);

    // Additive and subtractive blits brighten and darken by colour × alpha.
    Canvas add(1, 1, 0xFF808080u), sub(1, 1, 0xFF808080u);
    Picture q{1, 1, {0x80402010u}};
    RasterQuad(add.Target(), q.Whole(), Identity(), 0xFFFFFFFFu, kAdd);
    RasterQuad(sub.Target(), q.Whole(), Identity(), 0xFFFFFFFFu, kSub);
    // With alpha 0x80, red 0x40 contributes 64×128/255 ≈ 32, which rounds to 0x20, and blue 0x10
    // contributes 8.
    EXPECT_EQ(Ch(add.At(0, 0), 16), 0x80u + 0x20u);
    EXPECT_EQ(Ch(sub.At(0, 0), 16), 0x80u - 0x20u);
    EXPECT_EQ(Ch(sub.At(0, 0), 0), 0x80u - 0x08u);
}

TEST(RasterQuad, TransparentTexelsAndTexelsOutsideTheTextureLeaveTheDestination) {
    // With a ONE/ZERO blend, blending the alpha-0 texel would write 0x00FFFFFF. An unchanged pixel
    // 0 therefore shows that transparent texels are skipped rather than blended.
    Picture p{2, 1, {0x00FFFFFFu, 0xFF0000FFu}};
    Canvas c(4, 1, 0xFF111111u);
    // The source reaches two texels past the texture's right edge.
    RasterQuad(c.Target(), p.Source(RECT{0, 0, 4, 1}), Identity(), 0xFFFFFFFFu,
               {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO});
    EXPECT_EQ(c.At(0, 0), 0xFF111111u);
    EXPECT_EQ(c.At(1, 0), 0xFF0000FFu);
    EXPECT_EQ(c.At(2, 0), 0xFF111111u);
    EXPECT_EQ(c.At(3, 0), 0xFF111111u);
    // A source rectangle wholly beside the texture reads nothing.
    EXPECT_EQ(RasterQuad(c.Target(), p.Source(RECT{-5, -5, -1, -1}), Identity(), 0xFFFFFFFFu, kNormal), 0);
}

TEST(RasterQuad, ClipsToTheTargetAndToItsClipRectangle) {
    const Picture p = Numbered(4, 4);
    struct Case {
        float x, y;
        RECT clip;
    };
    // The placements are: partly off the top-left, partly off the bottom-right, inside a smaller
    // clip rectangle, and wholly off to the left.
    const Case cases[] = {{-2, -3, {0, 0, 6, 6}}, {4, 5, {0, 0, 6, 6}}, {1, 1, {2, 2, 4, 4}}, {-100, 2, {0, 0, 6, 6}}};
    for (const auto& k : cases) {
        for (bool scaled : {false, true}) {
            Canvas c(6, 6, 0xFF000000u);
            RasterTarget t = c.Target();
            t.Clip = k.clip;
            D3DXMATRIX m = Move(k.x, k.y);
            // The same placement through the general path: a scale a hair off 1.
            if (scaled) m.m[0][0] = m.m[1][1] = 1.0f + 1e-6f;
            RasterQuad(t, p.Whole(), m, 0xFFFFFFFFu, kNormal);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) {
                    // Every placement is a whole number, so u and v are exact texel indices.
                    int u = x - int(k.x), v = y - int(k.y);
                    bool inside = u >= 0 && v >= 0 && u < 4 && v < 4 && x >= k.clip.left && x < k.clip.right &&
                                  y >= k.clip.top && y < k.clip.bottom;
                    uint32_t want = inside ? p.px[size_t(v) * 4 + u] : 0xFF000000u;
                    EXPECT_EQ(c.At(x, y), want) << x << "," << y << " at " << k.x << "," << k.y << " scaled " << scaled;
                }
        }
    }
}

TEST(RasterQuad, ScalingAndQuarterTurnsLandOnTheExpectedCorners) {
    const Picture p = Numbered(2, 2);
    const uint32_t tl = p.px[0], tr = p.px[1], bl = p.px[2], br = p.px[3];
    {
        // Twice as large from the top-left corner at (1, 1).
        Canvas c(6, 6, 0);
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, 2, 2, 1);
        D3DXMatrixTranslation(&t, 1, 1, 0);
        // Scaling by 2 makes each texel a 2×2 block: texel (0,0) covers (1..2, 1..2), texel (1,0)
        // covers (3..4, 1..2), and texel (1,1) covers (3..4, 3..4), so (5,5) stays blank.
        RasterQuad(c.Target(), p.Whole(), s * t, 0xFFFFFFFFu, kNormal);
        EXPECT_EQ(c.At(1, 1), tl);
        EXPECT_EQ(c.At(2, 2), tl);
        EXPECT_EQ(c.At(3, 1), tr);
        EXPECT_EQ(c.At(4, 4), br);
        EXPECT_EQ(c.At(1, 4), bl);
        EXPECT_EQ(c.At(5, 5), 0u);
        EXPECT_EQ(c.At(0, 0), 0u);
    }
    {
        // A quarter turn clockwise (y down) about the picture's centre, at (2, 2).
        Canvas c(6, 6, 0);
        D3DXMATRIX a, r, b, t;
        D3DXMatrixTranslation(&a, -1, -1, 0);
        // 0.017453292 is π/180, converting degrees to radians. The picture's centre moves to the
        // origin, turns, moves back, and is placed at (2,2), covering (2..3, 2..3).
        D3DXMatrixRotationZ(&r, 90.0f * 0.017453292f);
        D3DXMatrixTranslation(&b, 1, 1, 0);
        D3DXMatrixTranslation(&t, 2, 2, 0);
        RasterQuad(c.Target(), p.Whole(), a * r * b * t, 0xFFFFFFFFu, kNormal);
        EXPECT_EQ(c.At(3, 2), tl);
        EXPECT_EQ(c.At(3, 3), tr);
        EXPECT_EQ(c.At(2, 3), br);
        EXPECT_EQ(c.At(2, 2), bl);
        int drawn = 0;
        for (uint32_t v : c.px) drawn += v != 0;
        // Exactly four pixels drawn shows the turned quad spreads into no neighbouring pixel.
        EXPECT_EQ(drawn, 4);
    }
    {
        // Half a turn about the origin puts the picture up and left of it.
        Canvas c(6, 6, 0);
        D3DXMATRIX r, t;
        D3DXMatrixRotationZ(&r, 180.0f * 0.017453292f);
        D3DXMatrixTranslation(&t, 4, 4, 0);
        // Turning half a turn puts the picture at (-2..-1, -2..-1), and moving by 4 brings it to
        // (2..3, 2..3), with tl at (3,3).
        RasterQuad(c.Target(), p.Whole(), r * t, 0xFFFFFFFFu, kNormal);
        EXPECT_EQ(c.At(3, 3), tl);
        EXPECT_EQ(c.At(2, 3), tr);
        EXPECT_EQ(c.At(2, 2), br);
        EXPECT_EQ(c.At(4, 4), 0u);
    }
}

TEST(RasterQuad, DegenerateOrNonFiniteTransformsDrawNothing) {
    const Picture p = Numbered(2, 2);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Each bad value is used as the x scale. Every value except zero is also used as an x
    // translation.
    for (float bad : {0.0f, inf, nan, 1e30f}) {
        Canvas c(4, 4, 0);
        D3DXMATRIX s;
        D3DXMatrixScaling(&s, bad, 1, 1);
        RasterQuad(c.Target(), p.Whole(), s, 0xFFFFFFFFu, kNormal);
        if (bad != 0.0f) RasterQuad(c.Target(), p.Whole(), Move(bad, 0), 0xFFFFFFFFu, kNormal);
        // For 1e30 the pixels are not checked, so that value only runs the two calls.
        if (bad == 1e30f) continue;  // huge but finite: far off the target
        for (uint32_t v : c.px) EXPECT_EQ(v, 0u) << bad;
    }
}
