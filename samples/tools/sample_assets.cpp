// Draws the sample game's pictures and synthesises its sounds, so that the
// repository carries no binary files. Everything is computed, nothing is
// random: the same build writes the same bytes.
//   sample_assets FOLDER
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1 as doubles. Values outside that range are only clamped when Surface
// writes bytes.
struct Colour {
    double r, g, b;
};

// A linear blend: t=0 gives a and t=1 gives b, e.g. black to white at t=0.25 gives grey 0.25. t is
// not clamped, so values past 1 extrapolate.
Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// An RGBA canvas with straight alpha; shapes blend by their coverage of a
// pixel, which keeps their edges smooth.
class Canvas {
public:
    // Pixels start as transparent black (alpha 0), so the first opaque blend sets a pixel's colour
    // outright.
    Canvas(int w, int h) : m_W(w), m_H(h), m_Px(size_t(w) * h) {}
    int W() const { return m_W; }
    int H() const { return m_H; }

    // Source-over compositing with straight alpha. The new alpha is a + old·(1−a), and the colour
    // is the alpha-weighted mean divided by it. For example, white at a=0.5 over opaque black
    // gives alpha 1 and colour 0.5. Pixels off the canvas and zero coverage are ignored.
    void Blend(int x, int y, Colour c, double a) {
        if (x < 0 || y < 0 || x >= m_W || y >= m_H || a <= 0) return;
        Px& p = m_Px[size_t(y) * m_W + x];
        a = std::min(a, 1.0);
        const double out = a + p.a * (1 - a);
        // With both alphas zero the division would be by zero, so the pixel is left as it is.
        if (out <= 0) return;
        p.c.r = (c.r * a + p.c.r * p.a * (1 - a)) / out;
        p.c.g = (c.g * a + p.c.g * p.a * (1 - a)) / out;
        p.c.b = (c.b * a + p.c.b * p.a * (1 - a)) / out;
        p.a = out;
    }

    // Coverage(x, y) of the pixel centre, 0 outside, 1 inside.
    template <class F>
    void Fill(int x0, int y0, int x1, int y1, Colour c, double a, F Coverage) {
        // Clips the box to the canvas, so Coverage runs only for real pixels; x1 and y1 are
        // exclusive.
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, m_W), y1 = std::min(y1, m_H);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Blend(x, y, c, a * Coverage(x + 0.5, y + 0.5));
    }

    // The normalised distance d is 1 on the rim. (1−d)·r/soft+0.5 turns it into a coverage ramp
    // about soft pixels wide, measured along the smaller radius. For example, with rx=ry=10 and
    // soft=1, a centre 10 px out gets 0.5. The box is padded by soft plus a pixel, so the ramp is
    // not cut.
    void Ellipse(double cx, double cy, double rx, double ry, Colour c, double a = 1, double soft = 1) {
        const double r = std::min(rx, ry);
        Fill(int(cx - rx - soft - 1), int(cy - ry - soft - 1), int(cx + rx + soft + 2), int(cy + ry + soft + 2), c, a,
             [&](double x, double y) {
                 const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
                 return Clamp01((1 - d) * r / soft + 0.5);
             });
    }

    // Coverage per axis is the distance to the nearer edge plus 0.5, clamped. A centre exactly on
    // an edge gets 0.5 and one half a pixel inside gets 1. The two axes multiply, which softens
    // the corners.
    void Rect(double l, double t, double r, double b, Colour c, double a = 1) {
        Fill(int(l) - 1, int(t) - 1, int(r) + 2, int(b) + 2, c, a, [&](double x, double y) {
            return Clamp01(std::min(x - l, r - x) + 0.5) * Clamp01(std::min(y - t, b - y) + 0.5);
        });
    }

    // A shape that spans rows Top..Bottom, from Left(y) to Right(y).
    template <class L, class R>
    void Span(double top, double bottom, Colour c, double a, L Left, R Right) {
        // The fill runs across the full width, and Left and Right are evaluated at each pixel
        // centre, so the edges can follow any curve.
        Fill(0, int(top) - 1, m_W, int(bottom) + 2, c, a, [&](double x, double y) {
            return Clamp01(std::min(x - Left(y), Right(y) - x) + 0.5) * Clamp01(std::min(y - top, bottom - y) + 0.5);
        });
    }

    // The pixels, opaque; where the canvas is mostly empty, Key. With Keyed
    // the picture is RGBA and the key has alpha 0: the desktop player keys
    // its colour and drops the alpha, the Direct3D 9 player keys only the
    // whole ARGB value 0x0000FF00. Without, it is 24-bit RGB.
    SDL_Surface* Surface(Colour key, bool keyed) const {
        const int bytes = keyed ? 4 : 3;
        // RGBA32 and RGB24 name the byte order in memory (R, G, B, then A), which is the order the
        // loop below writes.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_W, m_H, bytes * 8,
                                                        keyed ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
        // On failure this returns nullptr, and SavePicture then reports SDL_GetError.
        if (!s) return nullptr;
        for (int y = 0; y < m_H; ++y) {
            // Rows are addressed through pitch, which can be wider than width times bytes per
            // pixel.
            auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
            for (int x = 0; x < m_W; ++x) {
                const Px& p = m_Px[size_t(y) * m_W + x];
                // Keyed pictures get hard edges: a blend with the key colour
                // would leave a green fringe around them.
                const bool inside = p.a >= 0.5;
                // The key also replaces thin pixels in unkeyed pictures. The two scenes paint
                // every pixel opaque first, so the key never shows in them.
                const Colour c = inside ? p.c : key;
                uint8_t* out = row + x * bytes;
                // Clamp01 catches colours pushed past 0..1, and lround rounds to the nearest byte,
                // e.g. 0.5 gives 127.5, which becomes 128.
                out[0] = uint8_t(std::lround(Clamp01(c.r) * 255));
                out[1] = uint8_t(std::lround(Clamp01(c.g) * 255));
                out[2] = uint8_t(std::lround(Clamp01(c.b) * 255));
                if (keyed) out[3] = inside ? 255 : 0;
            }
        }
        return s;
    }

private:
    // Straight alpha: c is not multiplied by a.
    struct Px {
        Colour c{0, 0, 0};
        double a = 0;
    };
    int m_W, m_H;
    std::vector<Px> m_Px;
};

// Byte channels become 0..1, e.g. 255 gives 1.0 and 128 gives about 0.502.
Colour Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Small deterministic noise for texture.
double Hash(int x, int y) {
    // Mixes the coordinates into a 32-bit integer, folds it to 16 bits and scales it to 0..1. The
    // same (x, y) always gives the same value, so the output does not vary between runs.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Four overlapping puffs at 0.85, with offsets and radii scaled by s. Where two overlap, the alpha
// compounds to 0.85+0.15·0.85 ≈ 0.98.
void Cloud(Canvas& c, double x, double y, double s) {
    const Colour white = Rgb(255, 255, 255);
    c.Ellipse(x, y, 60 * s, 22 * s, white, 0.85, 6);
    c.Ellipse(x - 35 * s, y + 4 * s, 38 * s, 18 * s, white, 0.85, 6);
    c.Ellipse(x + 30 * s, y - 12 * s, 40 * s, 24 * s, white, 0.85, 6);
    c.Ellipse(x + 60 * s, y + 6 * s, 34 * s, 16 * s, white, 0.85, 6);
}

void CherryTree(Canvas& c, double x, double ground, double s) {
    const Colour bark = Rgb(96, 68, 52);
    // The trunk tapers: at its top (ground−150s) the half width is 9s, and it grows by 0.03 px per
    // row downwards. At s=1 that is 4.5 px more at the ground.
    c.Span(
        ground - 150 * s, ground + 4, bark, 1, [&](double y) { return x - 9 * s - (y - ground + 150 * s) * 0.03; },
        [&](double y) { return x + 9 * s + (y - ground + 150 * s) * 0.03; });
    const Colour pinks[3] = {Rgb(246, 190, 205), Rgb(252, 214, 224), Rgb(236, 168, 188)};
    for (int i = 0; i < 14; ++i) {
        // Each clump turns 2.39996 rad further around the crown and sits 18, 32, 46, 60 or 74
        // units out. The offsets are stretched 1.5 wide and 0.8 tall, so the 14 clumps form an
        // oval 170s above the ground.
        const double a = i * 2.39996, d = 18 + (i % 5) * 14;
        c.Ellipse(x + std::cos(a) * d * 1.5 * s, ground - 170 * s + std::sin(a) * d * 0.8 * s, 42 * s, 34 * s,
                  pinks[i % 3], 0.95, 3);
    }
}

void Park(Canvas& c) {
    const int W = c.W(), H = c.H();
    const double horizon = 330;
    // Sky: deep blue above, pale near the hills.
    for (int y = 0; y < H; ++y) {
        // pow(y/horizon, 1.3) is 0 at the top and 1 at the horizon. Below the horizon it passes 1
        // and Mix extrapolates; Surface clamps whatever the hills do not cover.
        const Colour sky = Mix(Rgb(70, 130, 215), Rgb(205, 228, 246), std::pow(y / horizon, 1.3));
        for (int x = 0; x < W; ++x) c.Blend(x, y, sky, 1);
    }
    // The sun with its glow.
    for (int i = 6; i >= 1; --i) c.Ellipse(620, 110, 48 + i * 22, 48 + i * 22, Rgb(255, 246, 210), 0.07, 20);
    // The glow rings above run from radius 180 down to 70, each at alpha 0.07 with a 20 px soft
    // rim, so they pile up towards the centre. This disc is opaque with a crisp 1.5 px rim.
    c.Ellipse(620, 110, 46, 46, Rgb(255, 250, 228), 1, 1.5);
    Cloud(c, 170, 90, 1.1);
    Cloud(c, 420, 170, 0.7);
    Cloud(c, 730, 230, 0.6);
    // Far hills, then near ones.
    auto hills = [&](double base, double amp, double f, double ph, Colour col) {
        // Coverage is 1 below the wavy crest and ramps over one pixel at it. Everything down to
        // the bottom edge of the canvas is filled.
        c.Fill(0, int(base - amp - 2), W, H, col, 1, [&](double x, double y) {
            const double top =
                base - amp * (0.6 + 0.4 * std::sin(x * f + ph)) - amp * 0.25 * std::sin(x * f * 2.7 + ph);
            return Clamp01(y - top + 0.5);
        });
    };
    // The far hills come first in a bluish haze. The nearer green hills sit 25 px lower and
    // overlap them.
    hills(horizon, 55, 0.006, 1.0, Rgb(150, 182, 200));
    hills(horizon + 25, 40, 0.009, 2.2, Rgb(118, 168, 120));
    // The lawn, darker towards the viewer, with a little texture.
    for (int y = int(horizon + 30); y < H; ++y) {
        // t runs from 0 at the lawn's top (horizon+30 = 360) to 239/240 ≈ 0.996 on the last row.
        const double t = (y - horizon - 30) / (H - horizon - 30);
        for (int x = 0; x < W; ++x) {
            const Colour g = Mix(Rgb(132, 190, 96), Rgb(78, 142, 62), t);
            // Hash adds up to 18% of a darker green per pixel, giving a fixed speckle.
            c.Blend(x, y, Mix(g, Rgb(60, 110, 50), Hash(x, y) * 0.18), 1);
        }
    }
    // Repaints the lawn's top edge as a 4 px sine wave in the lawn's top colour, so it does not
    // meet the hills in a straight line.
    c.Fill(0, int(horizon + 20), W, int(horizon + 40), Rgb(132, 190, 96), 1, [&](double x, double y) {
        const double top = horizon + 30 + 4 * std::sin(x * 0.02);
        return Clamp01(y - top + 0.5);
    });
    // A path that winds to the hills.
    const double pathTop = horizon + 32;
    // With t from 0 at the top to 1 at the bottom, the path is 20 px wide around x=430 at the top
    // and 20+380=400 px wide at the bottom. The shared sine term bends both edges the same way, so
    // the path winds without changing width.
    c.Span(
        pathTop, H, Rgb(226, 206, 168), 1,
        [&](double y) {
            const double t = (y - pathTop) / (H - pathTop);
            return 430 - 10 - t * 230 + 40 * std::sin(t * 3.0);
        },
        [&](double y) {
            const double t = (y - pathTop) / (H - pathTop);
            return 430 + 10 + t * 150 + 40 * std::sin(t * 3.0);
        });
    // Cherry trees, far to near, and fallen petals.
    CherryTree(c, 250, horizon + 40, 0.55);
    // Trees with smaller scale stand higher on the lawn, so painting in this order also paints
    // back to front.
    CherryTree(c, 610, horizon + 45, 0.6);
    CherryTree(c, 90, horizon + 110, 1.0);
    CherryTree(c, 720, horizon + 150, 1.15);
    for (int i = 0; i < 90; ++i) {
        // Hash with a fixed second argument gives petal i a repeatable place: x across the width
        // and y from horizon+60 to the bottom.
        const double x = Hash(i, 7) * W, y = horizon + 60 + Hash(i, 11) * (H - horizon - 60);
        c.Ellipse(x, y, 3, 2, Rgb(250, 205, 218), 0.9, 1);
    }
    // A bench beside the path.
    const Colour wood = Rgb(150, 98, 62);
    // The seat, then the backrest, then two legs under the ends of the seat.
    c.Rect(520, 430, 640, 442, wood);
    c.Rect(520, 405, 640, 415, wood);
    c.Rect(528, 442, 536, 470, Rgb(70, 70, 76));
    c.Rect(624, 442, 632, 470, Rgb(70, 70, 76));
}

void Room(Canvas& c) {
    const int W = c.W(), H = c.H();
    const double floorTop = 440;
    // Wall with soft stripes, lighter towards the window.
    for (int y = 0; y < floorTop; ++y)
        for (int x = 0; x < W; ++x) {
            // The cosine has a 40 px period, which makes the stripes; the 0.6 factor keeps them
            // faint.
            const double stripe = 0.5 + 0.5 * std::cos(x * 2 * kPi / 40);
            Colour wall = Mix(Rgb(236, 222, 196), Rgb(226, 208, 180), stripe * 0.6);
            // Lightens the wall within 500 px of (300, 200), near the window, up to halfway
            // towards the pale colour at that point. Beyond 500 px the factor clamps to 0.
            wall = Mix(wall, Rgb(250, 240, 222), Clamp01(1 - std::hypot(x - 300, y - 200) / 500) * 0.5);
            c.Blend(x, y, wall, 1);
        }
    // Wooden floor boards.
    for (int y = int(floorTop); y < H; ++y) {
        // Each board is 26 rows tall. Each board shifts the grain's phase by 1.7, every second
        // board mixes 0.2 further towards the darker wood, and each board's first row is a dark
        // seam.
        const int board = (y - int(floorTop)) / 26;
        for (int x = 0; x < W; ++x) {
            const double grain = 0.5 + 0.5 * std::sin(x * 0.05 + board * 1.7 + std::sin(x * 0.013) * 2);
            Colour wood = Mix(Rgb(170, 116, 74), Rgb(150, 98, 60), grain * 0.5 + (board % 2) * 0.2);
            if ((y - int(floorTop)) % 26 == 0) wood = Rgb(112, 72, 44);
            c.Blend(x, y, wood, 1);
        }
    }
    // A skirting board over the last 14 rows of wall.
    c.Rect(0, floorTop - 14, W, floorTop, Rgb(246, 238, 226));
    // The window: morning sky and a cherry branch outside.
    const double wl = 170, wt = 70, wr = 430, wb = 330;
    // The pane is painted straight over the wall, blue at the top fading to pale. The sun, cloud
    // and blossom go on before the frame, so the frame covers their edges.
    for (int y = int(wt); y < int(wb); ++y)
        for (int x = int(wl); x < int(wr); ++x)
            c.Blend(x, y, Mix(Rgb(120, 175, 235), Rgb(214, 234, 250), (y - wt) / (wb - wt)), 1);
    c.Ellipse(380, 120, 26, 26, Rgb(255, 250, 226), 1, 1.5);
    c.Ellipse(250, 150, 40, 14, Rgb(255, 255, 255), 0.8, 5);
    // Eight blossom puffs along the bottom of the pane, raised by 0, 12 or 24 px in turn and
    // alternating two pinks.
    for (int i = 0; i < 8; ++i)
        c.Ellipse(200 + i * 16, 300 - (i % 3) * 12, 22, 16, i % 2 ? Rgb(246, 190, 205) : Rgb(252, 214, 224), 0.95, 2);
    const Colour frame = Rgb(250, 248, 244);
    // The frame: top, a 16 px sill, left and right sides, then the vertical and horizontal bars
    // through the centre.
    c.Rect(wl - 12, wt - 12, wr + 12, wt, frame);
    c.Rect(wl - 12, wb, wr + 12, wb + 16, frame);
    c.Rect(wl - 12, wt, wl, wb, frame);
    c.Rect(wr, wt, wr + 12, wb, frame);
    c.Rect((wl + wr) / 2 - 5, wt, (wl + wr) / 2 + 5, wb, frame);
    c.Rect(wl, (wt + wb) / 2 - 4, wr, (wt + wb) / 2 + 4, frame);
    // Curtains.
    const Colour curtain = Rgb(226, 150, 140);
    // The left curtain has a fixed outer edge at 120. Its inner edge bows from 185 in to 160 at
    // mid-height by a half sine over its 330 rows; the right curtain mirrors it.
    c.Span(
        40, 370, curtain, 1, [](double) { return 120.0; },
        [&](double y) { return 185 - 25 * std::sin((y - 40) / 330 * kPi); });
    c.Span(
        40, 370, curtain, 1, [&](double y) { return 415 + 25 * std::sin((y - 40) / 330 * kPi); },
        [](double) { return 480.0; });
    // The curtain rod, drawn over the curtains' tops.
    c.Rect(110, 32, 490, 42, Rgb(150, 110, 80));
    // A shelf with books, a plant, and a low table.
    c.Rect(560, 170, 760, 182, Rgb(150, 100, 64));
    const Colour books[5] = {Rgb(70, 110, 160), Rgb(180, 80, 70), Rgb(90, 140, 90), Rgb(210, 170, 80),
                             Rgb(120, 90, 140)};
    for (int i = 0; i < 9; ++i) {
        // Book heights come from 50 + (i·37 mod 23), i.e. 50 to 72; e.g. i=1 gives 64. All books
        // stand on the shelf's top at y=170.
        const double h = 50 + (i * 37 % 23);
        c.Rect(572 + i * 18, 170 - h, 586 + i * 18, 170, books[i % 5]);
    }
    // A plant pot standing on the floor line, with seven leaves in a ring above it.
    c.Rect(660, 370, 700, 440, Rgb(190, 110, 80));
    for (int i = 0; i < 7; ++i)
        c.Ellipse(680 + std::cos(i * 0.9) * 24, 350 + std::sin(i * 0.9) * 14 - 10, 18, 10, Rgb(80, 150, 80), 1, 1.5);
    c.Rect(300, 470, 560, 488, Rgb(130, 84, 52));
    c.Rect(315, 488, 330, 540, Rgb(110, 70, 44));
    c.Rect(530, 488, 545, 540, Rgb(110, 70, 44));
}

// A girl in a spring dress, standing; the rest of the picture is the key.
void Girl(Canvas& c) {
    // Painted back to front: back hair, dress, hands, sleeves, neck, collar, face, fringe, then
    // details. Each shape covers the ones before it.
    const double cx = c.W() / 2.0;
    const Colour hair = Rgb(92, 56, 44), hairLight = Rgb(128, 80, 60);
    const Colour skin = Rgb(252, 226, 206), dress = Rgb(150, 196, 232), dressDark = Rgb(118, 164, 210);
    const Colour white = Rgb(255, 255, 255);
    // Hair behind, long to the waist.
    c.Span(
        70, 330, hair, 1, [&](double y) { return cx - 88 - (y - 70) * 0.08; },
        [&](double y) { return cx + 88 + (y - 70) * 0.08; });
    // Rounds off the bottom edge of the hair at the waist.
    c.Ellipse(cx, 330, 108, 18, hair, 1, 1);
    // Dress: a skirt that widens, the bodice and the sleeves.
    c.Span(
        250, 560, dress, 1, [&](double y) { return cx - 62 - (y - 250) * 0.28; },
        [&](double y) { return cx + 62 + (y - 250) * 0.28; });
    // The skirt's darker lower tier and a white band across it share the same edge lines, so the
    // band follows the tier's flare.
    c.Span(
        420, 560, dressDark, 1, [&](double y) { return cx - 110 - (y - 420) * 0.2; },
        [&](double y) { return cx + 110 + (y - 420) * 0.2; });
    c.Span(
        428, 436, white, 0.9, [&](double y) { return cx - 110 - (y - 420) * 0.2; },
        [&](double y) { return cx + 110 + (y - 420) * 0.2; });
    // The sleeves: each runs from the shoulder at row 225 and widens outwards towards the hands.
    c.Span(
        225, 330, dress, 1, [&](double y) { return cx - 92 - (y - 225) * 0.12; },
        [&](double y) { return cx - 60 - (y - 225) * 0.02; });
    c.Span(
        225, 330, dress, 1, [&](double y) { return cx + 60 + (y - 225) * 0.02; },
        [&](double y) { return cx + 92 + (y - 225) * 0.12; });
    c.Ellipse(cx - 100, 340, 14, 16, skin, 1, 1);
    c.Ellipse(cx + 100, 340, 14, 16, skin, 1, 1);
    c.Ellipse(cx - 78, 232, 26, 22, dress, 1, 1);
    c.Ellipse(cx + 78, 232, 26, 22, dress, 1, 1);
    // Neck, collar and a ribbon.
    c.Rect(cx - 16, 180, cx + 16, 230, skin);
    c.Span(
        215, 250, white, 1, [&](double y) { return cx - 44 + (y - 215) * 0.6; },
        [&](double y) { return cx + 44 - (y - 215) * 0.6; });
    c.Ellipse(cx - 14, 250, 14, 9, Rgb(220, 90, 110), 1, 1);
    c.Ellipse(cx + 14, 250, 14, 9, Rgb(220, 90, 110), 1, 1);
    c.Ellipse(cx, 250, 6, 6, Rgb(200, 70, 92), 1, 1);
    // Face.
    c.Ellipse(cx, 130, 64, 74, skin, 1, 1);
    // Fringe and side locks.
    c.Ellipse(cx, 84, 74, 46, hair, 1, 1);
    // Seven fringe locks 18 px apart, each hanging 2 px lower per step away from the centre.
    for (int i = -3; i <= 3; ++i) c.Ellipse(cx + i * 18, 104 + std::abs(i) * 2, 13, 22, hair, 1, 1);
    c.Span(
        90, 230, hair, 1, [&](double) { return cx - 76; }, [&](double y) { return cx - 56 - (y - 90) * 0.04; });
    c.Span(
        90, 230, hair, 1, [&](double y) { return cx + 56 + (y - 90) * 0.04; }, [&](double) { return cx + 76; });
    c.Ellipse(cx - 30, 70, 20, 6, hairLight, 0.8, 2);
    // A hair clip of cherry blossom.
    c.Ellipse(cx + 52, 82, 10, 10, Rgb(248, 180, 200), 1, 1);
    c.Ellipse(cx + 52, 82, 3, 3, Rgb(255, 240, 120), 1, 1);
    // Eyes with highlights, blush and a smile.
    for (double s : {-1.0, 1.0}) {
        // s mirrors each eye to cx±26. The layers are white, iris, pupil, highlight, brow, and
        // then a translucent blush below, shifted outwards.
        const double ex = cx + s * 26;
        c.Ellipse(ex, 142, 12, 15, white, 1, 1);
        c.Ellipse(ex, 144, 10, 13, Rgb(110, 70, 60), 1, 1);
        c.Ellipse(ex, 147, 6, 8, Rgb(50, 30, 30), 1, 1);
        c.Ellipse(ex - 3, 139, 3.5, 3.5, white, 1, 1);
        c.Rect(ex - 14, 126, ex + 14, 129, Rgb(70, 40, 34));
        c.Ellipse(ex + s * 6, 170, 13, 6, Rgb(250, 170, 170), 0.5, 4);
    }
    // The mouth is a stroke along a curve at 183 in the middle rising to 178 at ±12 px, so the
    // middle sits lower. It is full within 0.6 px of the curve, fades out at 1.6 px, and is cut
    // beyond ±12 px.
    c.Fill(int(cx - 14), 176, int(cx + 15), 190, Rgb(190, 90, 90), 1, [&](double x, double y) {
        const double curve = 178 + 5 * (1 - std::pow((x - cx) / 12, 2));
        return std::abs(x - cx) > 12 ? 0.0 : Clamp01(1.6 - std::abs(y - curve));
    });
}

// The button strip: normal, on the cursor, held, disabled, side by side. A
// letter with a cherry-blossom seal.
void LetterButtons(Canvas& c, int w) {
    // dy raises the button 2 px when on the cursor and lowers it 2 px when held. A glow above 0
    // adds a yellow halo.
    struct Look {
        Colour paper, edge, seal;
        double dy, glow;
    } const looks[4] = {
        {Rgb(252, 248, 236), Rgb(180, 160, 130), Rgb(226, 110, 130), 0, 0},
        {Rgb(255, 253, 244), Rgb(230, 170, 90), Rgb(240, 120, 140), -2, 1},
        {Rgb(232, 226, 210), Rgb(150, 130, 100), Rgb(190, 90, 110), 2, 0},
        {Rgb(200, 200, 200), Rgb(150, 150, 150), Rgb(160, 160, 160), 0, 0},
    };
    const int h = c.H();
    for (int i = 0; i < 4; ++i) {
        const Look& k = looks[i];
        // Each state fills its own w-wide cell, with 10 px margins at the sides and 12 px at top
        // and bottom. For example, w=96 and i=1 give l=106 and r=182.
        const double l = i * w + 10, t = 12 + k.dy, r = (i + 1) * w - 10, b = h - 12 + k.dy;
        if (k.glow > 0) c.Rect(l - 6, t - 6, r + 6, b + 6, Rgb(255, 236, 150), 0.9);
        c.Rect(l - 2, t - 2, r + 2, b + 2, k.edge);
        c.Rect(l, t, r, b, k.paper);
        const double mx = (l + r) / 2, my = (t + b) / 2;
        // The flap's fold lines.
        c.Fill(int(l), int(t), int(r) + 1, int(my) + 2, k.edge, 1, [&](double x, double y) {
            // The fold forms a V: it reaches my+4 at the centre and t at the side edges. The lines
            // therefore run from the top corners to just below the middle.
            const double fold = t + (my + 4 - t) * (1 - std::abs(x - mx) / ((r - l) / 2));
            return Clamp01(1.2 - std::abs(y - fold));
        });
        for (int p = 0; p < 5; ++p) {
            // Five petals at 72° steps starting straight up (−π/2), each centred 6 px from the
            // seal's middle.
            const double a = p * 2 * kPi / 5 - kPi / 2;
            c.Ellipse(mx + std::cos(a) * 6, my + 4 + std::sin(a) * 6, 5.5, 5.5, k.seal, 1, 1);
        }
        c.Ellipse(mx, my + 4, 3, 3, Rgb(255, 236, 160), 1, 1);
    }
}

bool SavePicture(const Canvas& c, const std::string& file, bool keyed) {
    // The key colour is pure green; Canvas::Surface explains how it is written.
    SDL_Surface* s = c.Surface(Rgb(0, 255, 0), keyed);
    const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) std::fprintf(stderr, "sample_assets: cannot write %s: %s\n", file.c_str(), SDL_GetError());
    return ok;
}

// ---- Sounds ---------------------------------------------------------------

constexpr int kRate = 22050;

// Little-endian, as RIFF/WAVE requires; any bits above 16 in v are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes a 44-byte PCM WAVE header, then the 16-bit samples. The RIFF size is 36 plus the data
// bytes, e.g. 1000 samples give 2000 data bytes and a RIFF size of 2036.
bool SaveWav(const std::vector<double>& samples, const std::string& file) {
    std::vector<uint8_t> out;
    const uint32_t data = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    // The byte rate is the rate times 2 bytes per mono frame. Then come a block align of 2 and 16
    // bits per sample.
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, data);
    // Samples are clamped to −1..1 and scaled to ±32767, e.g. 0.5 gives lround(16383.5) = 16384.
    // Going through int16_t to uint16_t keeps the two's-complement bits.
    for (double v : samples) Put16(out, uint16_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    FILE* f = std::fopen(file.c_str(), "wb");
    const bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f && std::fclose(f) != 0) return false;
    if (!ok) std::fprintf(stderr, "sample_assets: cannot write %s\n", file.c_str());
    return ok;
}

// Equal temperament: 12 semitones double the frequency. So 3 gives about 523.25 Hz and −12 gives
// 220 Hz.
double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A soft bell-like tone: a sine with a little second and third harmonic,
// quick attack and a long fall that reaches nothing at its end.
void Tone(std::vector<double>& out, double start, double length, double hz, double gain) {
    // Samples past the end of out are skipped, so a tone that runs past the end is cut off.
    const size_t first = size_t(start * kRate), count = size_t(length * kRate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kRate, u = double(i) / count;
        const double attack = std::min(1.0, t / 0.015);
        // The envelope rises linearly over 15 ms, then falls as exp(−3u)·(1−u). The (1−u) factor
        // is 0 at u=1, so the tone ends silent.
        const double env = attack * std::exp(-3.0 * u) * (1 - u);
        const double w = 2 * kPi * hz * t;
        // Added with +=, so overlapping tones sum; SaveWav clamps the total.
        out[first + i] += gain * env * (std::sin(w) + 0.25 * std::sin(2 * w) + 0.08 * std::sin(3 * w));
    }
}

// Four bars at 96 beats a minute over C, Am, F and G; every note ends
// before the loop point, so the loop joins without a click.
std::vector<double> Music() {
    // beat is 0.625 s, so 4 bars of 4 beats last 10 s, which is 220500 samples.
    const double beat = 60.0 / 96;
    const int bars = 4;
    std::vector<double> out(size_t(bars * 4 * beat * kRate), 0.0);
    // Semitones from A4: C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12.
    const int melody[bars][8] = {
        {7, 10, 12, 10, 7, 5, 3, 5},
        {7, 3, 0, 3, 5, 7, 5, -100},
        {8, 7, 5, 3, 5, 8, 12, 10},
        {7, 5, 7, 10, 7, 5, 3, -100},
    };
    const int chords[bars][3] = {{-21, -14, -9}, {-24, -17, -12}, {-28, -21, -16}, {-26, -19, -14}};
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        for (int n = 0; n < 8; ++n)
            if (melody[bar][n] > -100) {
                // −100 marks a rest. A note in slot 6 followed by a rest is held 1.4 beats; every
                // other note lasts 0.9 beats, leaving a short gap.
                const double len = (n == 6 && melody[bar][7] == -100) ? beat * 1.4 : beat * 0.9;
                // Eighth notes: slot n starts n half-beats into the bar.
                Tone(out, at + n * beat / 2, len, NoteHz(melody[bar][n]), 0.22);
            }
        for (int half = 0; half < 2; ++half)
            for (int note : chords[bar]) Tone(out, at + half * 2 * beat, beat * 1.95, NoteHz(note), 0.09);
        // The bass is the chord's first note an octave lower, held 3.9 of the bar's 4 beats. The
        // chord above it sounds twice a bar, for 1.95 beats each time.
        Tone(out, at, beat * 3.9, NoteHz(chords[bar][0] - 12), 0.14);
    }
    return out;
}

std::vector<double> Click() {
    // 70 ms is 1543 samples.
    std::vector<double> out(size_t(0.07 * kRate), 0.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, u = double(i) / out.size();
        // A 2 ms rise, then an exp(−9u)·(1−u) fall that reaches zero at the end. It sounds 1760 Hz
        // and 2640 Hz, a 3:2 pair.
        const double env = std::min(1.0, t / 0.002) * std::exp(-9 * u) * (1 - u);
        out[i] = 0.6 * env * (std::sin(2 * kPi * 1760 * t) + 0.5 * std::sin(2 * kPi * 2640 * t));
    }
    return out;
}

std::vector<double> Hover() {
    std::vector<double> out(size_t(0.05 * kRate), 0.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, u = double(i) / out.size();
        // 50 ms (1102 samples) of 1320 Hz. The (1−u)² fall reaches zero on the last sample.
        out[i] = 0.25 * std::min(1.0, t / 0.003) * (1 - u) * (1 - u) * std::sin(2 * kPi * 1320 * t);
    }
    return out;
}

// Two little birds: rising chirps in pairs.
std::vector<double> Birds() {
    // 1.6 s long, holding six chirps at the listed start times, with base pitches alternating 2700
    // and 3200 Hz.
    std::vector<double> out(size_t(1.6 * kRate), 0.0);
    const double starts[6] = {0.05, 0.2, 0.7, 0.82, 1.2, 1.3};
    for (int k = 0; k < 6; ++k) {
        const double len = 0.09, base = k % 2 ? 3200 : 2700;
        double phase = 0;
        const size_t first = size_t(starts[k] * kRate);
        for (size_t i = 0; i < size_t(len * kRate) && first + i < out.size(); ++i) {
            const double u = double(i) / (len * kRate);
            // The phase is accumulated sample by sample because the frequency sweeps upwards by
            // 1400 Hz over the 90 ms chirp. Using sin(2πft) with a changing f would make the phase
            // jump.
            phase += 2 * kPi * (base + 1400 * u * u) / kRate;
            // sin(uπ) is a half-sine envelope, zero at both ends of each chirp.
            out[first + i] += 0.35 * std::sin(u * kPi) * std::sin(phase);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Exits with 2 for wrong usage, 1 if any file failed to write, and 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_assets FOLDER\n");
        return 2;
    }
    // The folder must already exist; '/' is appended before every file name.
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = true;
    {
        // Each canvas lives in its own block, so its pixels are freed before the next picture is
        // drawn.
        Canvas c(800, 600);
        Room(c);
        // &= keeps going after a failure, so every file is still attempted, and ok ends false if
        // any of them failed.
        ok &= SavePicture(c, dir + "room.png", false);
    }
    {
        Canvas c(800, 600);
        Park(c);
        ok &= SavePicture(c, dir + "park.png", false);
    }
    {
        Canvas c(320, 560);
        Girl(c);
        // The character and the buttons are saved keyed as RGBA; the two scenes are plain RGB.
        ok &= SavePicture(c, dir + "mina.png", true);
    }
    {
        const int w = 96;
        // Four cells of w=96 make a 384×72 strip.
        Canvas c(w * 4, 72);
        LetterButtons(c, w);
        ok &= SavePicture(c, dir + "letter.png", true);
    }
    ok &= SaveWav(Music(), dir + "bgm.wav");
    ok &= SaveWav(Click(), dir + "click.wav");
    ok &= SaveWav(Hover(), dir + "hover.wav");
    ok &= SaveWav(Birds(), dir + "birds.wav");
    return ok ? 0 : 1;
}
