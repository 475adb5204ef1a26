// A page of text as the text window shows it (a name, three lines of message
// at 25 pixels, one word with ruby at 10) drawn by both players' text paths,
// next to what the libraries below them take for the same work: FreeType
// rendering each character of the page once, and pixman compositing the
// page's glyph masks in one colour onto an 800 x 600 picture.
//
// Lumbrel2 draws a new page (its text cache empty) with the glyphs unknown,
// as on the first page, and with the glyphs already kept, as on later ones;
// both players draw a page they have drawn before.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <pixman.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DrawManagerfD.h"
#include "DrawManagerfK.h"
#include "d3d/GraphicFixture.h"
#include "desktop/KitFixtures.h"
#include "kit/CTextFastPlane.h"
#include "win32/CodePage.h"
#include "win32/gui/WinGuiTestHooks.h"

namespace {

const char* const kFont = "ＭＳ ゴシック";
const char* const kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

struct Token {
    std::string Text;  // CP932
    int X;
    int Y;
    int Size;
};

// Where the text window's name, message and ruby stand.
const std::vector<Token>& Page() {
    static const std::vector<Token> Tokens = {
        {"ミナ", 40, 420, 25},
        {"放課後の図書室で、ミナは古い", 40, 470, 25},
        {"ちず", 390, 460, 10},
        {"地図", 390, 470, 25},
        {"を見つけた。", 440, 470, 25},
        {"色あせた紙の端には、見慣れない文字が並んでいる。", 40, 505, 25},
        {"「これ、どこの場所なんだろう……」と彼女はつぶやいた。", 40, 540, 25},
    };
    return Tokens;
}

constexpr COLORREF kTextColor = RGB(255, 255, 240);

// ---- FreeType: each character of the page loaded and rendered once.

void FreeTypeRendersThePage(benchmark::State& State) {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    if (FT_Init_FreeType(&Library) != 0 || FT_New_Face(Library, kFontFile, 0, &Face) != 0) {
        State.SkipWithError("FreeType or the IPA Gothic is missing");
        return;
    }
    struct Glyph {
        FT_UInt Index;
        int Size;
    };
    std::vector<Glyph> Glyphs;
    for (const Token& T : Page()) {
        const std::string Utf8 = Cp932ToUtf8(T.Text);
        for (size_t i = 0; i < Utf8.size();) {
            const unsigned char C = Utf8[i];
            const int Len = C < 0x80 ? 1 : C < 0xE0 ? 2 : C < 0xF0 ? 3 : 4;
            char32_t Code = Len == 1 ? C : C & (0x7F >> Len);
            for (int k = 1; k < Len; ++k) Code = Code << 6 | (Utf8[i + k] & 0x3F);
            Glyphs.push_back({FT_Get_Char_Index(Face, Code), T.Size});
            i += Len;
        }
    }
    for (auto _ : State) {
        unsigned Ink = 0;
        int Size = 0;
        for (const Glyph& G : Glyphs) {
            if (G.Size != Size) FT_Set_Char_Size(Face, 0, (Size = G.Size) * 64, 72, 72);
            FT_Load_Glyph(Face, G.Index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
            FT_Render_Glyph(Face->glyph, FT_RENDER_MODE_NORMAL);
            Ink += Face->glyph->bitmap.rows;
        }
        benchmark::DoNotOptimize(Ink);
    }
    State.counters["characters"] = double(Glyphs.size());
    FT_Done_Face(Face);
    FT_Done_FreeType(Library);
}
BENCHMARK(FreeTypeRendersThePage)->Unit(benchmark::kMillisecond);

// ---- pixman: the page's masks composited in one colour.

struct Mask {
    std::vector<uint8_t> Alpha;
    int Width;
    int Height;
    int X;
    int Y;
};

void CompositeMasks(benchmark::State& State, const std::vector<Mask>& Masks) {
    std::vector<uint32_t> Screen(800 * 600, 0xFF203040u);
    pixman_image_t* Target = pixman_image_create_bits(PIXMAN_a8r8g8b8, 800, 600, Screen.data(), 800 * 4);
    const pixman_color_t Colour{0xFFFF, 0xFFFF, 0xF0F0, 0xFFFF};
    pixman_image_t* Solid = pixman_image_create_solid_fill(&Colour);
    std::vector<pixman_image_t*> Images;
    for (const Mask& M : Masks)
        Images.push_back(pixman_image_create_bits(PIXMAN_a8, M.Width, M.Height,
                                                  reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(M.Alpha.data())),
                                                  (M.Width + 3) & ~3));
    for (auto _ : State) {
        for (size_t i = 0; i < Masks.size(); ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, Solid, Images[i], Target, 0, 0, 0, 0, Masks[i].X, Masks[i].Y,
                                     Masks[i].Width, Masks[i].Height);
        benchmark::DoNotOptimize(Screen.data());
    }
    for (pixman_image_t* I : Images) pixman_image_unref(I);
    pixman_image_unref(Solid);
    pixman_image_unref(Target);
}

// A mask from 32-bit pixels whose alpha byte is the coverage.
Mask MaskOf(const uint32_t* Pixels, int Pitch, int Width, int Height, int X, int Y) {
    Mask M{{}, Width, Height, X, Y};
    const int Stride = (Width + 3) & ~3;
    M.Alpha.assign(size_t(Stride) * Height, 0);
    for (int Row = 0; Row < Height; ++Row)
        for (int Col = 0; Col < Width; ++Col) M.Alpha[size_t(Row) * Stride + Col] = Pixels[Row * Pitch + Col] >> 24;
    return M;
}

// ---- Lumbrel2: DrawManagerfD on the graphics device.

class SecondPlayer {
public:
    SecondPlayer() : Graphic(d3d_test::SharedGraphic()), Draw(&Graphic, 0xFF00, nullptr, "") {
        Graphic.GetTextCache().SetLimit(64u << 20);
    }
    void DrawPage() {
        for (const Token& T : Page())
            Draw._DrawFreeText(T.Text, T.X, T.Y, 255, kFont, T.Size, kTextColor, false, false, 0.0f);
    }
    std::vector<Mask> Masks() {
        std::vector<Mask> Out;
        for (const Token& T : Page()) {
            auto* Entry = Graphic.GetTextCache().Find(
                nsDX9T::nsGraphics::DX9TTextCache::MakeKey(T.Text, kFont, T.Size, false, false));
            if (!Entry || !Entry->texture) continue;
            Out.push_back(MaskOf(Entry->texture->GetPixels(), int(Entry->texture->GetWidth()), Entry->width,
                                 Entry->height, T.X, T.Y));
        }
        return Out;
    }

    nsDX9T::nsGraphics::DX9TGraphic& Graphic;
    nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD::DrawManagerfD Draw;
};

void Lumbrel2NewPageUnknownGlyphs(benchmark::State& State) {
    SecondPlayer Player;
    for (auto _ : State) {
        State.PauseTiming();
        Player.Graphic.GetTextCache().Clear();
        w32gui_test::ForgetGlyphs();
        State.ResumeTiming();
        Player.DrawPage();
    }
}
BENCHMARK(Lumbrel2NewPageUnknownGlyphs)->Unit(benchmark::kMillisecond);

void Lumbrel2NewPageKnownGlyphs(benchmark::State& State) {
    SecondPlayer Player;
    Player.DrawPage();
    for (auto _ : State) {
        State.PauseTiming();
        Player.Graphic.GetTextCache().Clear();
        State.ResumeTiming();
        Player.DrawPage();
    }
}
BENCHMARK(Lumbrel2NewPageKnownGlyphs)->Unit(benchmark::kMillisecond);

void Lumbrel2CachedPage(benchmark::State& State) {
    SecondPlayer Player;
    Player.DrawPage();
    for (auto _ : State) Player.DrawPage();
}
BENCHMARK(Lumbrel2CachedPage)->Unit(benchmark::kMillisecond);

void PixmanLumbrel2PageMasks(benchmark::State& State) {
    SecondPlayer Player;
    Player.DrawPage();
    CompositeMasks(State, Player.Masks());
}
BENCHMARK(PixmanLumbrel2PageMasks)->Unit(benchmark::kMillisecond);

// ---- Lumbrel_d: DrawManagerfK on the kit's draw object.

class DesktopPlayer {
public:
    void DrawPage() {
        for (const Token& T : Page())
            Draw._DrawFreeText(T.Text, T.X, T.Y, 255, kFont, T.Size, kTextColor, false, false, 0.0f);
    }
    std::vector<Mask> Masks() {
        std::vector<Mask> Out;
        for (const Token& T : Page()) {
            CTextFastPlane Plane;
            Plane.SetFont(kFont, T.Size, 300, false);
            Plane.SetText(T.Text);
            Plane.UpdateText();
            Out.push_back(MaskOf(reinterpret_cast<const uint32_t*>(Plane.GetPixels()), Plane.GetWidth(),
                                 Plane.GetWidth(), Plane.GetHeight(), T.X, T.Y));
        }
        return Out;
    }

    tovrel_test::KitTestApp App;
    DrawManagerfK Draw;
};

void LumbrelDCachedPage(benchmark::State& State) {
    DesktopPlayer Player;
    Player.DrawPage();
    for (auto _ : State) Player.DrawPage();
}
BENCHMARK(LumbrelDCachedPage)->Unit(benchmark::kMillisecond);

void PixmanLumbrelDPageMasks(benchmark::State& State) {
    DesktopPlayer Player;
    CompositeMasks(State, Player.Masks());
}
BENCHMARK(PixmanLumbrelDPageMasks)->Unit(benchmark::kMillisecond);

}  // namespace
