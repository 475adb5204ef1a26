#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>
#include "d3d9/D3DX9.h"
#include "d3d9/RasterQuad.h"
#include "support/MixHash.h"

namespace {

// The ideal result of one channel, rounded to nearest.
unsigned Ideal(D3DBLENDOP op, unsigned s, unsigned fs, unsigned d, unsigned fd) {
    double a = s * fs / 255.0, b = d * fd / 255.0, v = 0;
    switch (op) {
        case D3DBLENDOP_ADD: v = a + b; break;
        case D3DBLENDOP_SUBTRACT: v = a - b; break;
        case D3DBLENDOP_REVSUBTRACT: v = b - a; break;
        default: break;
    }
    v = std::fmin(std::fmax(v, 0.0), 255.0);
    return unsigned(std::lround(v));
}

unsigned Ch(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int W, int H, uint32_t fill) : w(W), h(H), px(size_t(W) * H, fill) {}
    RasterTarget Target() { return RasterTarget{px.data(), w, h, w, RECT{0, 0, w, h}}; }
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

struct Picture {
    Picture(int W, int H, std::vector<uint32_t> Px) : w(W), h(H), px(std::move(Px)) {}
    int w, h;
    std::vector<uint32_t> px;
    // Prepared on first draw, as a texture prepares its texels.
    mutable std::shared_ptr<RasterPicture> prepared;
    RasterSource Source(RECT r) const {
        if (!prepared) prepared = std::make_shared<RasterPicture>(px.data(), w, h, w);
        return RasterSource{prepared.get(), r};
    }
    RasterSource Whole() const { return Source(RECT{0, 0, w, h}); }
};

// Every texel differs, so a misplaced sample shows: 0xFF, x in red, y in green.
Picture Numbered(int w, int h) {
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.px[size_t(y) * w + x] = 0xFF000000u | (uint32_t(x + 1) << 16) | uint32_t(y + 1) << 8;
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

const RasterBlend kNormal{D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
const RasterBlend kAdd{D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE};
const RasterBlend kSub{D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE};

}  // namespace

TEST(RasterQuad, EachBlendOperationMatchesTheIdealRoundedValueOnKnownPixels) {
    struct Case {
        RasterBlend blend;
        uint32_t src, dest;
    };
    const uint32_t srcs[] = {0x80FF4010u, 0xFF102030u, 0x01FFFFFFu, 0xC0808080u, 0x40F0E0D0u};
    const uint32_t dests[] = {0xFF000000u, 0xFF204060u, 0xFFFFFFFFu, 0xFF7F7F7Fu};
    const RasterBlend blends[] = {kNormal,
                                  kAdd,
                                  kSub,
                                  {D3DBLENDOP_SUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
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
    EXPECT_EQ(c.At(0, 0), 0xFF204060u);
    EXPECT_EQ(c.At(2, 0), 0xFF204060u);

    // Additive and subtractive blits brighten and darken by colour × alpha.
    Canvas add(1, 1, 0xFF808080u), sub(1, 1, 0xFF808080u);
    Picture q{1, 1, {0x80402010u}};
    RasterQuad(add.Target(), q.Whole(), Identity(), 0xFFFFFFFFu, kAdd);
    RasterQuad(sub.Target(), q.Whole(), Identity(), 0xFFFFFFFFu, kSub);
    EXPECT_EQ(Ch(add.At(0, 0), 16), 0x80u + 0x20u);
    EXPECT_EQ(Ch(sub.At(0, 0), 16), 0x80u - 0x20u);
    EXPECT_EQ(Ch(sub.At(0, 0), 0), 0x80u - 0x08u);
}

TEST(RasterQuad, TransparentTexelsAndTexelsOutsideTheTextureLeaveTheDestination) {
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
        EXPECT_EQ(drawn, 4);
    }
    {
        // Half a turn about the origin puts the picture up and left of it.
        Canvas c(6, 6, 0);
        D3DXMATRIX r, t;
        D3DXMatrixRotationZ(&r, 180.0f * 0.017453292f);
        D3DXMatrixTranslation(&t, 4, 4, 0);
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
    for (float bad : {0.0f, inf, nan, 1e30f}) {
        Canvas c(4, 4, 0);
        D3DXMATRIX s;
        D3DXMatrixScaling(&s, bad, 1, 1);
        RasterQuad(c.Target(), p.Whole(), s, 0xFFFFFFFFu, kNormal);
        if (bad != 0.0f) RasterQuad(c.Target(), p.Whole(), Move(bad, 0), 0xFFFFFFFFu, kNormal);
        if (bad == 1e30f) continue;  // huge but finite: far off the target
        for (uint32_t v : c.px) EXPECT_EQ(v, 0u) << bad;
    }
}

namespace {

// The drawing rule itself, pixel by pixel: each pixel centre mapped back into
// the rectangle, a centre within 1e-4 of a texel's edge taking that texel,
// texels outside the texture transparent, modulated, and blended unless the
// modulated alpha is 0.
void ReferenceDraw(Canvas& c, const Picture& p, RECT r, const D3DXMATRIX& m, D3DCOLOR color, RasterBlend blend,
                   std::vector<bool>& touched) {
    const double a = m.m[0][0], b = m.m[0][1], cc = m.m[1][0], d = m.m[1][1], tx = m.m[3][0], ty = m.m[3][1];
    const double det = a * d - b * cc;
    const double ia = d / det, ib = -b / det, ic = -cc / det, id = a / det;
    const double rw = r.right - r.left, rh = r.bottom - r.top, eps = 1e-4;
    touched.assign(c.px.size(), false);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double qx = x + 0.5 - tx, qy = y + 0.5 - ty;
            const double u = qx * ia + qy * ic + eps, v = qx * ib + qy * id + eps;
            if (u < 0 || v < 0 || u >= rw || v >= rh) continue;
            const int sx = r.left + int(std::floor(u)), sy = r.top + int(std::floor(v));
            if (sx < 0 || sy < 0 || sx >= p.w || sy >= p.h) continue;
            const uint32_t s = ModulateTexel(p.px[size_t(sy) * p.w + sx], color);
            if ((s >> 24) == 0) continue;
            uint32_t& out = c.px[size_t(y) * c.w + x];
            out = BlendPixel(s, out, blend);
            touched[size_t(y) * c.w + x] = true;
        }
}

Picture Noise(int w, int h, uint32_t seed, uint32_t alphaMask, uint32_t alphaSet, uint32_t colourSet = 0) {
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * h)};
    for (size_t i = 0; i < p.px.size(); ++i) {
        const uint32_t v = tovrel_test::MixHash(uint32_t(i) * 2654435761u + seed);
        p.px[i] = ((((v >> 24) & alphaMask) | alphaSet) << 24) | ((v & 0xFFFFFFu) | colourSet);
    }
    return p;
}

D3DXMATRIX Turned(float w, float h, float sx, float sy, float degree, float x, float y) {
    // As the graphics device builds it: scaled, turned about the scaled centre, placed.
    D3DXMATRIX s, to, r, back, place;
    D3DXMatrixScaling(&s, sx, sy, 1);
    D3DXMatrixTranslation(&to, -w * sx / 2, -h * sy / 2, 0);
    D3DXMatrixRotationZ(&r, degree * 0.017453292f);
    D3DXMatrixTranslation(&back, w * sx / 2, h * sy / 2, 0);
    D3DXMatrixTranslation(&place, x, y, 0);
    return s * to * r * back * place;
}

D3DXMATRIX Stretch(float sx, float sy, float x, float y) {
    D3DXMATRIX s, t;
    D3DXMatrixScaling(&s, sx, sy, 1);
    D3DXMatrixTranslation(&t, x, y, 0);
    return s * t;
}

bool IsWhiteColour(D3DCOLOR c) { return (c & 0xFFFFFFu) == 0xFFFFFFu; }

}  // namespace

// Every way through the rasteriser against the rule: pictures opaque, with
// soft alpha (transparent texels keeping a colour), opaque but for a soft
// edge, and white text; colours white, translucent and tinted; each blend;
// shifts, fractional shifts, scales, a flip, turns and single stretched
// texels; source rectangles inside and reaching outside the texture. Pixels the rule leaves alone stay
// bit-identical; drawn ones match in colour, exactly where nothing goes
// through pixman and within one level where pixman composites (or, for a
// subtraction at partial alpha, rounds as pixman would).
TEST(RasterQuad, EveryPathFollowsThePixelRule) {
    const Picture opaque = Noise(7, 5, 1, 0, 0xFF), soft = Noise(7, 5, 2, 0xFF, 0),
                  text = Noise(7, 5, 3, 0xFF, 0, 0xFFFFFF);
    const Picture texel = Picture(1, 1, {0xFFFFFFFFu}), tinted = Picture(1, 1, {0xC0336699u});
    // Opaque but for a soft last row and column: a draw of the opaque part
    // alone may skip the texels' alpha, one that reaches the edge may not.
    Picture edged = Noise(7, 5, 4, 0, 0xFF);
    for (int i = 0; i < 7 * 5; ++i)
        if (i % 7 == 6 || i / 7 == 4) edged.px[size_t(i)] = (edged.px[size_t(i)] & 0xFFFFFFu) | uint32_t(i * 7) << 24;
    struct Shape {
        const char* what;
        const Picture& picture;
        RECT rect;
        D3DXMATRIX m;
    };
    const Shape shapes[] = {
        {"opaque shifted", opaque, {0, 0, 7, 5}, Move(3, 2)},
        {"soft shifted", soft, {0, 0, 7, 5}, Move(3, 2)},
        {"text shifted", text, {0, 0, 7, 5}, Move(3, 2)},
        {"soft partly off the target", soft, {0, 0, 7, 5}, Move(-3, 19)},
        {"soft beyond the texture", soft, {-2, -1, 10, 7}, Move(4, 3)},
        {"soft fraction", soft, {1, 1, 6, 4}, Move(2.5f, 1.25f)},
        {"opaque scaled twice", opaque, {0, 0, 7, 5}, Stretch(2, 2, 1, 1)},
        {"soft scaled unevenly", soft, {0, 0, 7, 5}, Stretch(1.5f, 0.5f, 2.25f, 3)},
        {"text flipped", text, {0, 0, 7, 5}, Stretch(-2, 1, 20, 2)},
        {"soft beyond the texture, scaled", soft, {-2, -1, 10, 7}, Stretch(1.5f, 2, 0, 0)},
        {"edged, its opaque part shifted", edged, {0, 0, 6, 4}, Move(3, 2)},
        {"edged, to its soft edge shifted", edged, {1, 0, 7, 4}, Move(3, 2)},
        {"edged, its opaque part scaled", edged, {0, 0, 6, 4}, Stretch(1.5f, 2, 1, 1)},
        {"edged, to its soft corner scaled", edged, {2, 2, 7, 5}, Stretch(2, 1.5f, 1, 1)},
        {"opaque turned 30", opaque, {0, 0, 7, 5}, Turned(7, 5, 2, 2, 30, 4, 3)},
        {"soft turned 90", soft, {0, 0, 7, 5}, Turned(7, 5, 1, 1, 90, 6, 6)},
        {"text turned 200", text, {0, 0, 7, 5}, Turned(7, 5, 1.5f, 1.5f, 200, 6, 4)},
        {"soft beyond the texture, turned", soft, {-2, -1, 10, 7}, Turned(12, 8, 1, 1, 45, 4, 2)},
        {"white texel stretched", texel, {0, 0, 1, 1}, Stretch(13, 7, 2, 3)},
        {"tinted texel stretched past the edge", tinted, {0, 0, 1, 1}, Stretch(30, 30, 10, -4)},
        {"white texel stretched and turned", texel, {0, 0, 1, 1}, Turned(1, 1, 13, 7, 30, 5, 6)},
        {"tinted texel stretched and turned a quarter", tinted, {0, 0, 1, 1}, Turned(1, 1, 12, 4, 90, 6, 8)},
    };
    const D3DCOLOR colours[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF40C080u, 0x60FF8020u};
    const RasterBlend blends[] = {kNormal,
                                  kAdd,
                                  kSub,
                                  {D3DBLENDOP_SUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                  {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
                                  {D3DBLENDOP_MAX, D3DBLEND_ONE, D3DBLEND_ONE}};
    for (const Shape& shape : shapes)
        for (D3DCOLOR colour : colours)
            for (const RasterBlend& blend : blends) {
                Canvas base(26, 22, 0);
                for (size_t i = 0; i < base.px.size(); ++i)
                    base.px[i] = 0xFF000000u | (tovrel_test::MixHash(uint32_t(i)) & 0xFFFFFFu);
                Canvas ours = base, want = base;
                std::vector<bool> touched;
                RasterQuad(ours.Target(), shape.picture.Source(shape.rect), shape.m, colour, blend);
                ReferenceDraw(want, shape.picture, shape.rect, shape.m, colour, blend, touched);
                // pixman composites single colours of any tint, pictures of white ones or white text.
                const RasterKind kind = KindOf(blend);
                const bool fill = shape.rect.right - shape.rect.left == 1 && shape.rect.bottom - shape.rect.top == 1;
                const bool exact =
                    kind == RasterKind::Other || kind == RasterKind::Subtract ||
                    (kind == RasterKind::RevSubtract && (colour >> 24) == 0xFF) ||
                    (!fill && !IsWhiteColour(colour) && !shape.picture.Source(shape.rect).Picture->IsWhite());
                const int tolerance = exact ? 0 : 1;
                int wrong = 0;
                for (size_t i = 0; i < base.px.size() && wrong < 3; ++i) {
                    bool ok = true;
                    if (!touched[i]) ok = ours.px[i] == base.px[i];
                    for (int shift : {0, 8, 16})
                        ok = ok && std::abs(int(Ch(ours.px[i], shift)) - int(Ch(want.px[i], shift))) <= tolerance;
                    if (ok) continue;
                    ++wrong;
                    ADD_FAILURE() << shape.what << ", colour " << std::hex << colour << ", op " << blend.Op << " src "
                                  << blend.Src << " dest " << blend.Dest << ": pixel " << std::dec << i % 26 << ","
                                  << i / 26 << (touched[i] ? " drawn" : " untouched") << std::hex << " got "
                                  << ours.px[i] << " want " << want.px[i] << " was " << base.px[i];
                }
            }
}

// The loops of the blends pixman lacks give BlendPixel's result on every
// channel, also the alpha one; a transparent texel changes nothing.
TEST(RasterQuad, RowsAreExactlyBlendPixel) {
    const RasterBlend blends[] = {kNormal, kAdd, kSub, {D3DBLENDOP_SUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
    const D3DCOLOR colours[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF40C080u, 0x01FFFFFFu, 0xC0102030u};
    const int n = 700;  // more than one chunk of the loops
    std::vector<uint32_t> texels(n), dest(n);
    for (int i = 0; i < n; ++i) {
        texels[i] = tovrel_test::MixHash(uint32_t(i) + 77);
        if (i % 5 == 0) texels[i] &= 0x00FFFFFFu;  // transparent, with a colour
        dest[i] = tovrel_test::MixHash(uint32_t(i) + 991);
    }
    for (const RasterBlend& blend : blends)
        for (D3DCOLOR colour : colours) {
            std::vector<uint32_t> row = dest, fill = dest;
            BlendRow(row.data(), texels.data(), n, colour, blend);
            BlendFill(fill.data(), texels[3], n, colour, blend);
            for (int i = 0; i < n; ++i) {
                const uint32_t s = ModulateTexel(texels[i], colour);
                const uint32_t want = (s >> 24) ? BlendPixel(s, dest[i], blend) : dest[i];
                ASSERT_EQ(row[i], want) << std::hex << "op " << blend.Op << " colour " << colour << " texel "
                                        << texels[i] << " dest " << dest[i];
                const uint32_t f = ModulateTexel(texels[3], colour);
                ASSERT_EQ(fill[i], (f >> 24) ? BlendPixel(f, dest[i], blend) : dest[i]);
            }
        }
    // Subtracting premultiplied texels at full alpha is the exact subtraction.
    std::vector<uint32_t> premultiplied(n), row = dest;
    for (int i = 0; i < n; ++i) premultiplied[i] = PremultiplyArgb(texels[i]);
    RevSubtractPremultipliedRow(row.data(), premultiplied.data(), n, 255);
    for (int i = 0; i < n; ++i)
        for (int shift : {0, 8, 16})
            ASSERT_EQ(Ch(row[i], shift), Ch((texels[i] >> 24) ? BlendPixel(texels[i], dest[i], kSub) : dest[i], shift));
}

TEST(RasterPicture, KnowsOpaqueRowsWhiteTextAndWhenPremultiplyingChangesNothing) {
    // Row 0 opaque; row 1 opaque up to its last texel; row 2 transparent black.
    const std::vector<uint32_t> px = {
        0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFF405060u, 0xFF708090u, 0x00000000u, 0, 0, 0};
    RasterPicture keyed(px.data(), 3, 3, 3);
    EXPECT_TRUE(keyed.IsOpaque(RECT{0, 0, 3, 1}));
    EXPECT_TRUE(keyed.IsOpaque(RECT{1, 0, 2, 2}));
    EXPECT_FALSE(keyed.IsOpaque(RECT{0, 0, 3, 2}));
    EXPECT_FALSE(keyed.IsOpaque(RECT{0, 2, 1, 3}));
    EXPECT_FALSE(keyed.IsWhite());
    EXPECT_EQ(keyed.Premultiplied(), keyed.Straight());  // opaque or transparent black only

    const std::vector<uint32_t> glyphs = {0x00FFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu, 0x00123456u};
    RasterPicture text(glyphs.data(), 2, 2, 2);
    EXPECT_TRUE(text.IsWhite());  // a transparent texel's colour does not count
    ASSERT_NE(text.Premultiplied(), text.Straight());
    EXPECT_EQ(text.Premultiplied()[0], 0u);
    EXPECT_EQ(text.Premultiplied()[1], 0x80808080u);
    EXPECT_EQ(text.Premultiplied()[3], 0u);

    const std::vector<uint32_t> grey = {0xFFFFFFFFu, 0xFFFEFFFFu};
    EXPECT_FALSE(RasterPicture(grey.data(), 2, 1, 2).IsWhite());
}

// A large picture is seldom drawn whole: its premultiplied form is made for
// what each draw reads, and grows with the draws, to the same pixels as a
// picture premultiplied whole at once.
TEST(RasterPicture, PremultipliesWhatEachDrawReadsToTheSamePixelsAsAWholeOne) {
    const Picture soft = Noise(9, 6, 5, 0xFF, 0);
    const RasterPicture whole(soft.px.data(), 9, 6, 9);
    whole.Premultiplied();
    const RasterPicture grown(soft.px.data(), 9, 6, 9);
    struct Draw {
        const char* what;
        RECT rect;
        D3DXMATRIX m;
    };
    // Each beside, across or around what the ones before it read.
    const Draw draws[] = {
        {"inner part shifted", {3, 2, 6, 4}, Move(1, 1)},
        {"left of it", {0, 2, 3, 3}, Move(2, 5)},
        {"across and below", {2, 1, 8, 5}, Move(4, 0)},
        {"scaled, to the right edge", {5, 0, 9, 6}, Stretch(1.5f, 2, 1, 1)},
        {"turned over a corner", {0, 3, 4, 6}, Turned(4, 3, 1, 1, 30, 6, 5)},
        {"whole, beyond the texture", {-1, -1, 10, 7}, Move(3, 2)},
    };
    for (const Draw& d : draws)
        for (const RasterBlend& blend : {kNormal, kAdd, kSub}) {
            Canvas ours(20, 16, 0xFF204060u), want = ours;
            RasterQuad(ours.Target(), RasterSource{&grown, d.rect}, d.m, 0xFFFFFFFFu, blend);
            RasterQuad(want.Target(), RasterSource{&whole, d.rect}, d.m, 0xFFFFFFFFu, blend);
            EXPECT_EQ(ours.px, want.px) << d.what << ", op " << blend.Op << " dest " << blend.Dest;
        }
    for (int i = 0; i < 9 * 6; ++i) EXPECT_EQ(grown.Premultiplied()[i], whole.Premultiplied()[i]) << i;
}
