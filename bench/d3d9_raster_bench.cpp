// The second player's drawing next to pixman (or memcpy) doing the same
// work on an 800 × 600 frame, timed in turns in one run (RatioBench.h). Ours
// goes through DX9TGraphic, as the draw back-end calls it; the reference
// keeps its pictures premultiplied and its glyphs as 8-bit masks, as a
// pixman program would.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "RatioBench.h"
#include "d3d9/D3DX9.h"
#include "graphics/DX9TGraphic.h"
#include "pixman/PixmanImage.h"
#include "support/MixHash.h"
#include "win32/gui/WinGui.h"

namespace {

using nsDX9T::nsGraphics::DX9TGraphic;
using tovrel_bench::RunRatio;

constexpr int kWidth = 800, kHeight = 600;

// A picture in straight ARGB, row by row.
struct Picture {
    int W = 0, H = 0;
    std::vector<uint32_t> Px;
};

// Opaque, every pixel different.
Picture Opaque(int W, int H) {
    Picture P{W, H, std::vector<uint32_t>(size_t(W) * H)};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            P.Px[size_t(y) * W + x] = 0xFF000000u | (tovrel_test::MixHash(uint32_t(y * W + x)) & 0xFFFFFFu);
    return P;
}

// An opaque ellipse on a transparent surround with a soft edge of a few
// pixels, like a character or an effect picture.
Picture Shaped(int W, int H) {
    Picture P{W, H, std::vector<uint32_t>(size_t(W) * H)};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double dx = (x + 0.5 - W / 2.0) / (W / 2.0), dy = (y + 0.5 - H / 2.0) / (H / 2.0);
            const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::fmin(W, H) / 8.0;
            const unsigned a = unsigned(std::fmin(std::fmax(edge, 0.0), 1.0) * 255.0 + 0.5);
            // The transparent surround keeps colour, as pictures from files do.
            P.Px[size_t(y) * W + x] = (a << 24) | (tovrel_test::MixHash(uint32_t(y * W + x)) & 0xFFFFFFu);
        }
    return P;
}

// A rendered line of text: white, its alpha the coverage of glyph-like strokes.
Picture TextLine(int Chars, int Size) {
    const int W = Chars * Size, H = Size;
    Picture P{W, H, std::vector<uint32_t>(size_t(W) * H)};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int cx = x % Size, cy = y;
            const uint32_t h = tovrel_test::MixHash(uint32_t(x / Size));
            const bool bar = (cy == int(h % Size) || cy == int((h >> 8) % Size)) && cx > 1 && cx < Size - 2;
            const bool post = (cx == int((h >> 16) % Size) || cx == int((h >> 24) % Size)) && cy > 1 && cy < Size - 2;
            unsigned a = (bar || post) ? 255u : 0u;
            if (!a && (cx + cy) % 7 == 0 && (h & 1)) a = 96;  // anti-aliased rims
            P.Px[size_t(y) * W + x] = (a << 24) | 0x00FFFFFFu;
        }
    return P;
}

// The device under the dummy video driver, made once for the whole run.
DX9TGraphic& Graphic() {
    static DX9TGraphic* s_Graphic = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto* G = new DX9TGraphic();
        static int s_Instance;
        const bool Made = G->Init(
            reinterpret_cast<HINSTANCE>(&s_Instance), "raster bench",
            [](HWND W, UINT M, WPARAM w, LPARAM l) -> LRESULT { return DefWindowProcA(W, M, w, l); }, kWidth, kHeight,
            1u << 20, false, false, false, nullptr, nullptr, nullptr);
        if (!Made) std::fprintf(stderr, "the graphics device did not start\n");
        return G;
    }();
    return *s_Graphic;
}

// A texture of the picture, as the picture reader makes it (power-of-two sides).
IDirect3DTexture9* Texture(const Picture& P) {
    UINT W = 1, H = 1;
    while (W < UINT(P.W)) W *= 2;
    while (H < UINT(P.H)) H *= 2;
    IDirect3DTexture9* Tex = nullptr;
    if (FAILED(D3DXCreateTexture(Graphic().GetDevice(), W, H, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Tex)))
        return nullptr;
    D3DLOCKED_RECT Locked{};
    Tex->LockRect(0, &Locked, nullptr, 0);
    for (int y = 0; y < P.H; ++y)
        std::memcpy(static_cast<char*>(Locked.pBits) + size_t(y) * Locked.Pitch, &P.Px[size_t(y) * P.W],
                    size_t(P.W) * 4);
    Tex->UnlockRect(0);
    return Tex;
}

// The reference's own copy of a picture, premultiplied.
struct PixmanPicture {
    std::vector<uint32_t> Px;
    pixman_image_t* Image = nullptr;
    explicit PixmanPicture(const Picture& P) : Px(P.Px.size()) {
        for (size_t i = 0; i < Px.size(); ++i) Px[i] = PremultiplyArgb(P.Px[i]);
        Image = pixman_image_create_bits(PIXMAN_a8r8g8b8, P.W, P.H, Px.data(), P.W * 4);
    }
    ~PixmanPicture() { pixman_image_unref(Image); }
};

// A glyph line as an 8-bit coverage mask.
struct PixmanMask {
    int Stride;
    std::vector<uint8_t> Px;
    pixman_image_t* Image = nullptr;
    explicit PixmanMask(const Picture& P) : Stride((P.W + 3) & ~3), Px(size_t(Stride) * P.H) {
        for (int y = 0; y < P.H; ++y)
            for (int x = 0; x < P.W; ++x) Px[size_t(y) * Stride + x] = uint8_t(P.Px[size_t(y) * P.W + x] >> 24);
        Image = pixman_image_create_bits(PIXMAN_a8, P.W, P.H, reinterpret_cast<uint32_t*>(Px.data()), Stride);
    }
    ~PixmanMask() { pixman_image_unref(Image); }
};

struct PixmanFrame {
    std::vector<uint32_t> Px = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xFF000000u);
    pixman_image_t* Image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, Px.data(), kWidth * 4);
    ~PixmanFrame() { pixman_image_unref(Image); }
};

void Solid(pixman_op_t Op, pixman_image_t* Dest, uint32_t Argb, int X, int Y, int W, int H,
           pixman_image_t* Mask = nullptr) {
    const PixmanImage S = PixmanImage::Solid(Argb);
    pixman_image_composite32(Op, S.Get(), Mask, Dest, 0, 0, 0, 0, X, Y, W, H);
}

// The back buffer and the reference frame start from the same picture.
struct Scene {
    Picture Base = Opaque(kWidth, kHeight);
    PixmanFrame Frame;
    Scene() {
        std::memcpy(Graphic().GetDevice()->GetBackBufferPixels(), Base.Px.data(), Base.Px.size() * 4);
        std::memcpy(Frame.Px.data(), Base.Px.data(), Base.Px.size() * 4);
    }
};

constexpr D3DBLENDOP kAddOp = D3DBLENDOP_ADD;
constexpr D3DBLEND kSrcAlpha = D3DBLEND_SRCALPHA;

// The sample's busiest frame: the room, Mina, the letter button, the
// translucent night-blue text window with its pale frame, a name, two lines
// of message with ruby and the click cursor. The reference builds it in
// pixman's quickest forms: the room copied, the pictures premultiplied, the
// window and its frame as single colours, the text in its colour through
// its 8-bit masks.
void BusyFrame(benchmark::State& State) {
    DX9TGraphic& G = Graphic();
    const Picture Room = Opaque(800, 600), Mina = Shaped(320, 560), Letter = Shaped(384, 72), Cursor = Shaped(16, 16);
    const Picture Name = TextLine(4, 25), Line = TextLine(28, 25), Ruby = TextLine(40, 10);
    IDirect3DTexture9 *RoomT = Texture(Room), *MinaT = Texture(Mina), *LetterT = Texture(Letter),
                      *CursorT = Texture(Cursor), *NameT = Texture(Name), *LineT = Texture(Line),
                      *RubyT = Texture(Ruby);
    PixmanPicture RoomP(Room), MinaP(Mina), LetterP(Letter), CursorP(Cursor);
    PixmanMask NameM(Name), LineM(Line), RubyM(Ruby);
    PixmanFrame Frame;
    const uint32_t WindowColour = 0xB03C1E14u, FrameColour = 0xFFE6DCFFu, TextColour = 0xFFFFFFFFu,
                   RubyColour = 0xFFE6DCFFu;
    const RECT Frames[] = {{25, 425, 775, 427}, {25, 573, 775, 575}, {25, 427, 27, 573}, {773, 427, 775, 573}};

    auto Ours = [&] {
        auto Blit = [&](IDirect3DTexture9* T, int X, int Y, const RECT& R, D3DCOLOR C = 0xFFFFFFFFu) {
            G.DrawSprite(T, X, Y, C, &R, kAddOp, kSrcAlpha, D3DBLEND_INVSRCALPHA, 1, 1, 0);
        };
        G.Clear(0xFF000000u);
        Blit(RoomT, 0, 0, {0, 0, 800, 600});
        Blit(MinaT, 240, 40, {0, 0, 320, 560});
        Blit(LetterT, 650, 205, {96, 0, 192, 72});
        G.FillRect({25, 425, 775, 575}, WindowColour, 0, kAddOp, kSrcAlpha, D3DBLEND_INVSRCALPHA);
        for (const RECT& R : Frames) G.FillRect(R, FrameColour, 0, kAddOp, kSrcAlpha, D3DBLEND_INVSRCALPHA);
        Blit(NameT, 45, 435, {0, 0, Name.W, Name.H}, TextColour);
        for (int l = 0; l < 2; ++l) {
            Blit(RubyT, 45, 470 + 45 * l, {0, 0, Ruby.W, Ruby.H}, RubyColour);
            Blit(LineT, 45, 480 + 45 * l, {0, 0, Line.W, Line.H}, TextColour);
        }
        Blit(CursorT, 740, 540, {0, 0, 16, 16});
        benchmark::ClobberMemory();
    };
    auto Reference = [&] {
        pixman_image_t* D = Frame.Image;
        Solid(PIXMAN_OP_SRC, D, 0xFF000000u, 0, 0, kWidth, kHeight);
        pixman_image_composite32(PIXMAN_OP_SRC, RoomP.Image, nullptr, D, 0, 0, 0, 0, 0, 0, 800, 600);
        pixman_image_composite32(PIXMAN_OP_OVER, MinaP.Image, nullptr, D, 0, 0, 0, 0, 240, 40, 320, 560);
        pixman_image_composite32(PIXMAN_OP_OVER, LetterP.Image, nullptr, D, 96, 0, 0, 0, 650, 205, 96, 72);
        Solid(PIXMAN_OP_OVER, D, WindowColour, 25, 425, 750, 150);
        for (const RECT& R : Frames)
            Solid(PIXMAN_OP_OVER, D, FrameColour, R.left, R.top, R.right - R.left, R.bottom - R.top);
        Solid(PIXMAN_OP_OVER, D, TextColour, 45, 435, Name.W, Name.H, NameM.Image);
        for (int l = 0; l < 2; ++l) {
            Solid(PIXMAN_OP_OVER, D, RubyColour, 45, 470 + 45 * l, Ruby.W, Ruby.H, RubyM.Image);
            Solid(PIXMAN_OP_OVER, D, TextColour, 45, 480 + 45 * l, Line.W, Line.H, LineM.Image);
        }
        pixman_image_composite32(PIXMAN_OP_OVER, CursorP.Image, nullptr, D, 0, 0, 0, 0, 740, 540, 16, 16);
        benchmark::ClobberMemory();
    };
    RunRatio(State, Ours, Reference);
    for (IDirect3DTexture9* T : {RoomT, MinaT, LetterT, CursorT, NameT, LineT, RubyT}) T->Release();
}

// A full-screen picture with a soft-edged shape at alpha 128, added, and
// subtracted; pixman's OVER and ADD with the same constant mask. A picture
// with alpha of its own is premultiplied a8r8g8b8 to pixman; pixman has no
// subtraction, and its ADD is the same work with the other sign.
void SpriteBlend(benchmark::State& State, D3DBLENDOP Op, D3DBLEND Dest, pixman_op_t Reference) {
    DX9TGraphic& G = Graphic();
    Scene S;
    const Picture Effect = Shaped(800, 600);
    IDirect3DTexture9* T = Texture(Effect);
    PixmanPicture P(Effect);
    const RECT Whole{0, 0, 800, 600};
    const PixmanImage Half = PixmanImage::Solid(0x80000000u);
    RunRatio(
        State,
        [&] {
            G.DrawSprite(T, 0, 0, 0x80FFFFFFu, &Whole, Op, kSrcAlpha, Dest, 1, 1, 0);
            benchmark::ClobberMemory();
        },
        [&] {
            pixman_image_composite32(Reference, P.Image, Half.Get(), S.Frame.Image, 0, 0, 0, 0, 0, 0, 800, 600);
            benchmark::ClobberMemory();
        });
    T->Release();
}
void SpriteAlpha128(benchmark::State& State) {
    SpriteBlend(State, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, PIXMAN_OP_OVER);
}
void SpriteAdd(benchmark::State& State) { SpriteBlend(State, D3DBLENDOP_ADD, D3DBLEND_ONE, PIXMAN_OP_ADD); }
void SpriteSubtract(benchmark::State& State) {
    SpriteBlend(State, D3DBLENDOP_REVSUBTRACT, D3DBLEND_ONE, PIXMAN_OP_ADD);
}

// An opaque full-screen picture, against pixman's SRC (its plain copy
// between images of one format) and against memcpy, the least a copy takes;
// and at alpha 128, a cross-fade, against pixman reading it as x8r8g8b8
// (no alpha of its own) through the constant mask, its quickest form of
// that blend: an a8r8g8b8 reference would flatter us.
enum class OpaqueReference { Src, Memcpy, HalfOverX888 };
void OpaqueSprite(benchmark::State& State, OpaqueReference Against) {
    DX9TGraphic& G = Graphic();
    Scene S;
    const Picture Room = Opaque(800, 600);
    IDirect3DTexture9* T = Texture(Room);
    PixmanPicture P(Room);
    const PixmanImage Plain = PixmanImage::Wrap(Room.Px.data(), Room.W, Room.H, Room.W, PIXMAN_x8r8g8b8);
    const PixmanImage Half = PixmanImage::Solid(0x80000000u);
    const D3DCOLOR Colour = Against == OpaqueReference::HalfOverX888 ? 0x80FFFFFFu : 0xFFFFFFFFu;
    const RECT Whole{0, 0, 800, 600};
    RunRatio(
        State,
        [&] {
            G.DrawSprite(T, 0, 0, Colour, &Whole, kAddOp, kSrcAlpha, D3DBLEND_INVSRCALPHA, 1, 1, 0);
            benchmark::ClobberMemory();
        },
        [&] {
            pixman_image_t* D = S.Frame.Image;
            switch (Against) {
                case OpaqueReference::Src:
                    pixman_image_composite32(PIXMAN_OP_SRC, P.Image, nullptr, D, 0, 0, 0, 0, 0, 0, 800, 600);
                    break;
                case OpaqueReference::Memcpy: std::memcpy(S.Frame.Px.data(), P.Px.data(), P.Px.size() * 4); break;
                case OpaqueReference::HalfOverX888:
                    pixman_image_composite32(PIXMAN_OP_OVER, Plain.Get(), Half.Get(), D, 0, 0, 0, 0, 0, 0, 800, 600);
                    break;
            }
            benchmark::ClobberMemory();
        });
    T->Release();
}

// A full-screen rectangle at alpha 128, against one colour composited with
// no mask at all.
void FillRectAlpha128(benchmark::State& State) {
    DX9TGraphic& G = Graphic();
    Scene S;
    RunRatio(
        State,
        [&] {
            G.FillRect({0, 0, 800, 600}, 0x80204060u, 0, kAddOp, kSrcAlpha, D3DBLEND_INVSRCALPHA);
            benchmark::ClobberMemory();
        },
        [&] {
            Solid(PIXMAN_OP_OVER, S.Frame.Image, 0x80204060u, 0, 0, 800, 600);
            benchmark::ClobberMemory();
        });
}

// A 400 × 300 picture scaled twice over the screen, and a 560 × 420 one
// turned 30° about its centre in the middle of the screen; pixman samples
// the nearest texel through the same transform. Ours visits only the
// pixels of the turned picture's bounding box, so pixman composites that
// box alone, not the whole screen, where most pixels take no texel (a clip
// to the picture's own rows measured no quicker than the box).
void Transformed(benchmark::State& State, int W, int H, float Scale, float Degree) {
    DX9TGraphic& G = Graphic();
    Scene S;
    const Picture Effect = Shaped(W, H);
    IDirect3DTexture9* T = Texture(Effect);
    PixmanPicture P(Effect);
    const RECT Whole{0, 0, W, H};
    const int X = int(400 - W * Scale / 2), Y = int(300 - H * Scale / 2);
    // A source point p lands on R(p × Scale − C) + C + (X, Y), C the scaled
    // centre; pixman wants the inverse, from the target to the source.
    const double Cx = W * Scale / 2.0, Cy = H * Scale / 2.0, Rad = Degree * 0.017453292;
    const double c = std::cos(Rad), s = std::sin(Rad);
    const double ia = c / Scale, ib = s / Scale, ic = -s / Scale, id = c / Scale;
    const double ox = Cx + X, oy = Cy + Y;
    const double tx = -(ia * ox + ib * oy) + Cx / Scale, ty = -(ic * ox + id * oy) + Cy / Scale;
    const pixman_transform_t M = {{{pixman_double_to_fixed(ia), pixman_double_to_fixed(ib), pixman_double_to_fixed(tx)},
                                   {pixman_double_to_fixed(ic), pixman_double_to_fixed(id), pixman_double_to_fixed(ty)},
                                   {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(P.Image, &M);
    pixman_image_set_filter(P.Image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // The forward transform of the picture's corners gives the box it covers.
    double Left = kWidth, Top = kHeight, Right = 0, Bottom = 0;
    for (const double U : {0.0, double(W)})
        for (const double V : {0.0, double(H)}) {
            const double Px = U * Scale - Cx, Py = V * Scale - Cy;
            const double Qx = c * Px - s * Py + ox, Qy = s * Px + c * Py + oy;
            Left = std::fmin(Left, Qx);
            Right = std::fmax(Right, Qx);
            Top = std::fmin(Top, Qy);
            Bottom = std::fmax(Bottom, Qy);
        }
    const int BoxLeft = std::max(0, int(std::floor(Left))), BoxTop = std::max(0, int(std::floor(Top)));
    const int BoxRight = std::min(kWidth, int(std::ceil(Right))), BoxBottom = std::min(kHeight, int(std::ceil(Bottom)));
    RunRatio(
        State,
        [&] {
            G.DrawSprite(T, X, Y, 0xFFFFFFFFu, &Whole, kAddOp, kSrcAlpha, D3DBLEND_INVSRCALPHA, Scale, Scale, Degree);
            benchmark::ClobberMemory();
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, P.Image, nullptr, S.Frame.Image, BoxLeft, BoxTop, 0, 0, BoxLeft,
                                     BoxTop, BoxRight - BoxLeft, BoxBottom - BoxTop);
            benchmark::ClobberMemory();
        });
    T->Release();
}
void SpriteScaled2x(benchmark::State& State) { Transformed(State, 400, 300, 2.0f, 0.0f); }
void SpriteRotated30(benchmark::State& State) { Transformed(State, 560, 420, 1.0f, 30.0f); }

void OpaqueSpriteVsSrc(benchmark::State& State) { OpaqueSprite(State, OpaqueReference::Src); }
void OpaqueSpriteVsMemcpy(benchmark::State& State) { OpaqueSprite(State, OpaqueReference::Memcpy); }
void OpaqueSpriteAlpha128(benchmark::State& State) { OpaqueSprite(State, OpaqueReference::HalfOverX888); }

#define TOVREL_DRAW_BENCH(Function, Title) \
    BENCHMARK(Function)->Name("Lumbrel2Draw/" Title)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond)
TOVREL_DRAW_BENCH(BusyFrame, "BusyFrame_vs_PixmanFrame");
TOVREL_DRAW_BENCH(SpriteAlpha128, "SpriteAlpha128_vs_PixmanOverMask");
TOVREL_DRAW_BENCH(SpriteAdd, "SpriteAdd128_vs_PixmanAddMask");
TOVREL_DRAW_BENCH(SpriteSubtract, "SpriteSubtract128_vs_PixmanAddMask");
TOVREL_DRAW_BENCH(OpaqueSpriteVsSrc, "OpaqueSprite_vs_PixmanSrc");
TOVREL_DRAW_BENCH(OpaqueSpriteVsMemcpy, "OpaqueSprite_vs_Memcpy");
TOVREL_DRAW_BENCH(OpaqueSpriteAlpha128, "OpaqueSpriteAlpha128_vs_PixmanOverX888Mask");
TOVREL_DRAW_BENCH(FillRectAlpha128, "FillRectAlpha128_vs_PixmanOverSolid");
TOVREL_DRAW_BENCH(SpriteScaled2x, "SpriteScaled2x_vs_PixmanNearest");
TOVREL_DRAW_BENCH(SpriteRotated30, "SpriteRotated30_vs_PixmanNearest");

}  // namespace
