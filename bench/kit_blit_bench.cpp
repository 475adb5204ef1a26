// The desktop kit's blits on 800 x 600 planes, each against pixman (or
// memcpy) doing the same work on the same pixels, and one busy frame of the
// sample (background, a keyed character, the translucent text window, four
// lines of cached text, the copy to the presented frame) against the same
// frame composited with pixman.
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "RatioBench.h"
#include "kit/CFastDraw.h"
#include "kit/CFastPlane.h"

namespace {

constexpr int kW = 800, kH = 600;

// A plane of noise; a keyed plane has a quarter of its pixels pure green.
void Noise(CFastPlane& Plane, int W, int H, bool HasAlpha, bool Keyed, uint32_t Seed) {
    Plane.Create(W, H, HasAlpha);
    std::mt19937 Random(Seed);
    uint32_t* P = reinterpret_cast<uint32_t*>(Plane.GetPixels());
    for (int I = 0; I < W * H; ++I) {
        uint32_t V = Random();
        if (!HasAlpha) V &= 0xFFFFFFu;
        if (Keyed && (V & 3) == 0) V = 0x00FF00u;
        P[I] = V;
    }
    Plane.SetColorKey(0, 255, 0);
}

pixman_image_t* Wrap(CFastPlane& Plane, pixman_format_code_t Format) {
    return pixman_image_create_bits(Format, Plane.GetWidth(), Plane.GetHeight(),
                                    reinterpret_cast<uint32_t*>(Plane.GetPixels()), Plane.GetPitch());
}

// The formats in which pixman reads the source plane and the target plane.
struct Pair {
    Pair(bool SrcAlpha, bool Keyed, pixman_format_code_t SrcFormat, pixman_format_code_t DstFormat = PIXMAN_x8r8g8b8) {
        Noise(Src, kW, kH, SrcAlpha, Keyed, 1);
        Noise(Dst, kW, kH, false, false, 2);
        PixSrc = Wrap(Src, SrcFormat);
        PixDst = Wrap(Dst, DstFormat);
        const pixman_color_t Half = {0, 0, 0, 0x8080};
        HalfMask = pixman_image_create_solid_fill(&Half);
    }
    ~Pair() {
        pixman_image_unref(PixSrc);
        pixman_image_unref(PixDst);
        pixman_image_unref(HalfMask);
    }
    void Pixman(pixman_op_t Op, pixman_image_t* Mask = nullptr) {
        pixman_image_composite32(Op, PixSrc, Mask, PixDst, 0, 0, 0, 0, 0, 0, kW, kH);
    }
    CFastPlane Src, Dst;
    pixman_image_t *PixSrc, *PixDst, *HalfMask;
};

void PerPixelAlpha(benchmark::State& State) {
    Pair P(true, false, PIXMAN_a8r8g8b8);
    tovrel_bench::RunRatio(
        State, [&] { P.Src.BltAlpha(P.Dst, 0, 0, nullptr, 255); }, [&] { P.Pixman(PIXMAN_OP_OVER); });
}

// A plane without alpha at a constant alpha: x8r8g8b8 through a constant
// mask, pixman's quickest form of it.
void ConstantAlpha(benchmark::State& State) {
    Pair P(false, false, PIXMAN_x8r8g8b8);
    tovrel_bench::RunRatio(
        State, [&] { P.Src.BltBlend(P.Dst, 0, 0, nullptr, 128, false); },
        [&] { P.Pixman(PIXMAN_OP_OVER, P.HalfMask); });
}

// ADD weighs nothing by alpha, and both planes hold 0 in the alpha byte, so
// the planes taken as a8r8g8b8 come out byte for byte the same; pixman adds
// a8r8g8b8 to a8r8g8b8 in one saturating step, about twice as fast as
// from or to x8r8g8b8, which it first fills in.
void Additive(benchmark::State& State) {
    Pair P(false, false, PIXMAN_a8r8g8b8, PIXMAN_a8r8g8b8);
    tovrel_bench::RunRatio(
        State, [&] { P.Src.BltAdd(P.Dst, 0, 0, nullptr, 255, false); }, [&] { P.Pixman(PIXMAN_OP_ADD); });
}

// No pixman operation keys a colour out; the plain copy of the same bytes is
// the least any copy can take.
void KeyedCopy(benchmark::State& State) {
    Pair P(false, true, PIXMAN_x8r8g8b8);
    tovrel_bench::RunRatio(
        State, [&] { P.Src.BltCopy(P.Dst, 0, 0, nullptr, true); },
        [&] { std::memcpy(P.Dst.GetPixels(), P.Src.GetPixels(), size_t(kW) * kH * 4); });
}

// The sample's busy frame: what the desktop back-end does for it, and the
// same picture built by pixman from the same pixels in pixman's quickest
// forms: the keyed character as a picture whose green is transparent, the
// translucent window as one premultiplied colour, the text as glyph
// coverage masks in one colour.
struct Frame {
    Frame() {
        Noise(Background, kW, kH, false, false, 3);
        Noise(Character, 300, 500, false, true, 4);
        Work.Create(kW, kH);
        for (int I = 0; I < 4; ++I) Noise(Text[I], 700, 27, true, false, 10 + I);
        Back.Create(kW, kH);
        Presented.Create(kW, kH);

        CharacterRGBA.Create(300, 500, true);
        const uint32_t* From = reinterpret_cast<const uint32_t*>(Character.GetPixels());
        uint32_t* To = reinterpret_cast<uint32_t*>(CharacterRGBA.GetPixels());
        for (int I = 0; I < 300 * 500; ++I) To[I] = From[I] == 0x00FF00u ? 0u : (From[I] | 0xFF000000u);
        for (int I = 0; I < 4; ++I) {
            Coverage[I] = pixman_image_create_bits(PIXMAN_a8, 700, 27, nullptr, 0);
            uint8_t* Mask = reinterpret_cast<uint8_t*>(pixman_image_get_data(Coverage[I]));
            const int Stride = pixman_image_get_stride(Coverage[I]);
            const uint32_t* Glyphs = reinterpret_cast<const uint32_t*>(Text[I].GetPixels());
            for (int Y = 0; Y < 27; ++Y)
                for (int X = 0; X < 700; ++X) Mask[Y * Stride + X] = uint8_t(Glyphs[Y * 700 + X] >> 24);
        }
        PixBackground = Wrap(Background, PIXMAN_x8r8g8b8);
        PixCharacter = Wrap(CharacterRGBA, PIXMAN_a8r8g8b8);
        PixBack = Wrap(Back, PIXMAN_x8r8g8b8);
        PixPresented = Wrap(Presented, PIXMAN_x8r8g8b8);
        // The window's navy (16, 16, 64) at alpha 160, premultiplied.
        const pixman_color_t Window = {0x0A0A, 0x0A0A, 0x2828, 0xA0A0}, White = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        WindowColor = pixman_image_create_solid_fill(&Window);
        TextColor = pixman_image_create_solid_fill(&White);
    }
    ~Frame() {
        for (pixman_image_t* Image : {PixBackground, PixCharacter, PixBack, PixPresented, WindowColor, TextColor,
                                      Coverage[0], Coverage[1], Coverage[2], Coverage[3]})
            pixman_image_unref(Image);
    }

    void Ours() {
        Background.BltCopy(Back, 0, 0, nullptr, true);
        Character.BltCopy(Back, 250, 100, nullptr, true);
        const RECT Window = {0, 0, 760, 160};
        Work.SetFillColor(KitRGB(16, 16, 64));
        Work.Clear(&Window);
        Work.BltBlend(Back, 20, 420, &Window, 160, false);
        for (int I = 0; I < 4; ++I) Text[I].BltAlpha(Back, 40, 430 + I * 36, nullptr, 255);
        Back.BltCopy(Presented, 0, 0, nullptr, false);
    }
    void Pixman() {
        pixman_image_composite32(PIXMAN_OP_SRC, PixBackground, nullptr, PixBack, 0, 0, 0, 0, 0, 0, kW, kH);
        pixman_image_composite32(PIXMAN_OP_OVER, PixCharacter, nullptr, PixBack, 0, 0, 0, 0, 250, 100, 300, 500);
        pixman_image_composite32(PIXMAN_OP_OVER, WindowColor, nullptr, PixBack, 0, 0, 0, 0, 20, 420, 760, 160);
        for (int I = 0; I < 4; ++I)
            pixman_image_composite32(PIXMAN_OP_OVER, TextColor, Coverage[I], PixBack, 0, 0, 0, 0, 40, 430 + I * 36, 700,
                                     27);
        pixman_image_composite32(PIXMAN_OP_SRC, PixBack, nullptr, PixPresented, 0, 0, 0, 0, 0, 0, kW, kH);
    }

    CFastPlane Background, Character, CharacterRGBA, Work, Text[4], Back, Presented;
    pixman_image_t *PixBackground, *PixCharacter, *PixBack, *PixPresented;
    pixman_image_t *WindowColor, *TextColor, *Coverage[4];
};

void BusyFrame(benchmark::State& State) {
    Frame F;
    tovrel_bench::RunRatio(
        State, [&] { F.Ours(); }, [&] { F.Pixman(); });
}

}  // namespace

BENCHMARK(PerPixelAlpha)->Name("KitBlit/PerPixelAlpha_vs_PixmanOver")->UseManualTime()->Iterations(20);
BENCHMARK(ConstantAlpha)->Name("KitBlit/ConstantAlpha128_vs_PixmanOverMask")->UseManualTime()->Iterations(20);
BENCHMARK(Additive)->Name("KitBlit/Add_vs_PixmanAdd")->UseManualTime()->Iterations(20);
BENCHMARK(KeyedCopy)->Name("KitBlit/ColourKeyedCopy_vs_Memcpy")->UseManualTime()->Iterations(20);
BENCHMARK(BusyFrame)->Name("KitBlit/BusyFrame_vs_PixmanFrame")->UseManualTime()->Iterations(20);
