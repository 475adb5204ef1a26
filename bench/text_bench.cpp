// A page of text as the text window shows it (a name, three lines of message
// at 25 pixels, one word with ruby at 10) drawn by both players' text paths,
// each timed against what the libraries below them take for the same work in
// the same run: FreeType rendering the page's glyphs, and pixman compositing
// the page's glyph masks in one colour onto an 800 x 600 picture.
//
// Both players draw a new page (their rendered texts forgotten) with the
// glyphs unknown, as on the first page; Lumbrel2 also with them already
// kept, as on most later ones; both draw a page they have drawn before.
//
// The FreeType reference of a new page is the least that FreeType must do to
// draw it, done the way the players do it: each distinct character of each
// size is loaded and rendered once (both players keep the glyphs of a page
// and render a repeated character once), at the same size and with the same
// hinting (a Windows face's stand-in has its em laid onto the cell and is
// drawn unhinted, fonts/EmCell.h). What the players add to that, laying out
// the runs and making what they draw from, is the cost being measured.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <pixman.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DrawManagerfK.h"
#include "Lumbrel2/GraphicFixture.h"
#include "RatioBench.h"
#include "fonts/EmCell.h"
#include "framework/DrawManagerfD.h"
#include "kit/CTextFastPlane.h"
#include "kit/KitFontCache.h"
#include "platform/kit/KitFixtures.h"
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

// ---- FreeType: each distinct character of each size loaded and rendered once.

class FreeTypePage {
public:
    FreeTypePage() {
        if (FT_Init_FreeType(&m_Library) != 0 || FT_New_Face(m_Library, kFontFile, 0, &m_Face) != 0) return;
        std::set<std::pair<int, FT_UInt>> Distinct;
        for (const Token& T : Page()) {
            const std::string Utf8 = Cp932ToUtf8(T.Text);
            for (size_t i = 0; i < Utf8.size();) {
                const unsigned char C = Utf8[i];
                const int Len = C < 0x80 ? 1 : C < 0xE0 ? 2 : C < 0xF0 ? 3 : 4;
                char32_t Code = Len == 1 ? C : C & (0x7F >> Len);
                for (int k = 1; k < Len; ++k) Code = Code << 6 | (Utf8[i + k] & 0x3F);
                Distinct.insert({T.Size, FT_Get_Char_Index(m_Face, Code)});
                i += Len;
            }
        }
        for (const auto& [Size, Index] : Distinct) m_Glyphs.push_back({Index, Size});
    }
    ~FreeTypePage() {
        if (m_Face) FT_Done_Face(m_Face);
        if (m_Library) FT_Done_FreeType(m_Library);
    }
    bool Ready() const { return m_Face != nullptr; }
    size_t Glyphs() const { return m_Glyphs.size(); }
    void Render() {
        unsigned Ink = 0;
        int Size = 0;
        EmCell Cell;
        for (const Glyph& G : m_Glyphs) {
            if (G.Size != Size) Cell = FitEmToCell(m_Face, Size = G.Size);
            FT_Load_Glyph(m_Face, G.Index, kEmCellLoadFlags);
            FT_Outline_Translate(&m_Face->glyph->outline, 0, Cell.Shift);
            FT_Render_Glyph(m_Face->glyph, FT_RENDER_MODE_NORMAL);
            Ink += m_Face->glyph->bitmap.rows;
        }
        benchmark::DoNotOptimize(Ink);
    }

private:
    struct Glyph {
        FT_UInt Index;
        int Size;
    };
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    std::vector<Glyph> m_Glyphs;
};

// ---- pixman: the page's masks composited in one colour.

struct Mask {
    std::vector<uint8_t> Alpha;
    int Width;
    int Height;
    int X;
    int Y;
};

class PixmanPage {
public:
    explicit PixmanPage(std::vector<Mask> Masks) : m_Masks(std::move(Masks)), m_Screen(800 * 600, 0xFF203040u) {
        m_Target = pixman_image_create_bits(PIXMAN_a8r8g8b8, 800, 600, m_Screen.data(), 800 * 4);
        const pixman_color_t Colour{0xFFFF, 0xFFFF, 0xF0F0, 0xFFFF};
        m_Solid = pixman_image_create_solid_fill(&Colour);
        for (Mask& M : m_Masks)
            m_Images.push_back(pixman_image_create_bits(PIXMAN_a8, M.Width, M.Height,
                                                        reinterpret_cast<uint32_t*>(M.Alpha.data()),
                                                        (M.Width + 3) & ~3));
    }
    ~PixmanPage() {
        for (pixman_image_t* I : m_Images) pixman_image_unref(I);
        pixman_image_unref(m_Solid);
        pixman_image_unref(m_Target);
    }
    void Composite() {
        for (size_t i = 0; i < m_Masks.size(); ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, m_Solid, m_Images[i], m_Target, 0, 0, 0, 0, m_Masks[i].X,
                                     m_Masks[i].Y, m_Masks[i].Width, m_Masks[i].Height);
        benchmark::DoNotOptimize(m_Screen.data());
    }

private:
    std::vector<Mask> m_Masks;
    std::vector<uint32_t> m_Screen;
    pixman_image_t* m_Target = nullptr;
    pixman_image_t* m_Solid = nullptr;
    std::vector<pixman_image_t*> m_Images;
};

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
            auto* Entry = Graphic.GetTextCache().Find(nsDX9T::nsGraphics::DX9TTextCache::MakeKey(T.Text, kFont, T.Size,
                                                                                                 false, false));
            if (!Entry || !Entry->texture) continue;
            Out.push_back(MaskOf(Entry->texture->GetPixels(), int(Entry->texture->GetWidth()), Entry->width,
                                 Entry->height, T.X, T.Y));
        }
        return Out;
    }

    nsDX9T::nsGraphics::DX9TGraphic& Graphic;
    nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD::DrawManagerfD Draw;
};

void Lumbrel2NewTextPage(benchmark::State& State) {
    SecondPlayer Player;
    FreeTypePage Reference;
    if (!Reference.Ready()) return State.SkipWithError("FreeType or the IPA Gothic is missing");
    tovrel_bench::RunRatio(
        State,
        [&] {
            Player.Graphic.GetTextCache().Clear();
            w32gui_test::ForgetGlyphs();
            Player.DrawPage();
        },
        [&] { Reference.Render(); });
}
BENCHMARK(Lumbrel2NewTextPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void Lumbrel2NewTextPageOfKnownCharacters(benchmark::State& State) {
    SecondPlayer Player;
    FreeTypePage Reference;
    if (!Reference.Ready()) return State.SkipWithError("FreeType or the IPA Gothic is missing");
    Player.DrawPage();
    tovrel_bench::RunRatio(
        State,
        [&] {
            Player.Graphic.GetTextCache().Clear();
            Player.DrawPage();
        },
        [&] { Reference.Render(); });
}
BENCHMARK(Lumbrel2NewTextPageOfKnownCharacters)->UseManualTime()->Unit(benchmark::kMillisecond);

void Lumbrel2CachedTextPage(benchmark::State& State) {
    SecondPlayer Player;
    Player.DrawPage();
    PixmanPage Reference(Player.Masks());
    tovrel_bench::RunRatio(
        State, [&] { Player.DrawPage(); }, [&] { Reference.Composite(); });
}
BENCHMARK(Lumbrel2CachedTextPage)->UseManualTime()->Unit(benchmark::kMillisecond);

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

void LumbrelDNewTextPage(benchmark::State& State) {
    DesktopPlayer Player;
    FreeTypePage Reference;
    if (!Reference.Ready()) return State.SkipWithError("FreeType or the IPA Gothic is missing");
    tovrel_bench::RunRatio(
        State,
        [&] {
            Player.Draw.TextPlane().Release();
            KitFontCache::Instance().ForgetGlyphs();
            Player.DrawPage();
        },
        [&] { Reference.Render(); });
}
BENCHMARK(LumbrelDNewTextPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void LumbrelDCachedTextPage(benchmark::State& State) {
    DesktopPlayer Player;
    Player.DrawPage();
    PixmanPage Reference(Player.Masks());
    tovrel_bench::RunRatio(
        State, [&] { Player.DrawPage(); }, [&] { Reference.Composite(); });
}
BENCHMARK(LumbrelDCachedTextPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
