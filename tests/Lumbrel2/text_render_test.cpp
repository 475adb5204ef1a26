#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lumbrel2/GraphicFixture.h"
#include "Lumbrel2/TraceLog.h"
#include "d3d9/D3D9TestHooks.h"
#include "graphics/DX9TTextCache.h"
#include "win32/gui/WinGui.h"
#include "win32/gui/WinGuiTestHooks.h"

namespace {

using nsDX9T::nsGraphics::DX9TTextCache;
using nsDX9T::nsGraphics::TextTexture;

const std::string kFont = "ＭＳ ゴシック";

// What a rendered text holds: lit pixels, all white, none outside the extent.
struct Coverage {
    int Lit = 0;
    int LitOutside = 0;
    int NotWhite = 0;
};

Coverage Measure(const TextTexture& Entry) {
    Coverage Out;
    UINT W = 0, H = 0;
    const std::vector<uint32_t> Pixels = d3d_test::ReadTexture(Entry.texture, &W, &H);
    for (UINT Y = 0; Y < H; ++Y) {
        for (UINT X = 0; X < W; ++X) {
            const uint32_t P = Pixels[size_t(Y) * W + X];
            if ((P >> 24) == 0) continue;
            ++Out.Lit;
            if (int(X) >= Entry.width || int(Y) >= Entry.height) ++Out.LitOutside;
            if ((P & 0xFFFFFF) != 0xFFFFFF) ++Out.NotWhite;
        }
    }
    return Out;
}

class TextRenderTest : public testing::Test {
protected:
    TextTexture* Render(const std::string& Text, int Size = 20, bool Bold = false, bool Italic = false) {
        return Cache.Prepare(Graphic.GetDevice(), Text, kFont, Size, Bold, Italic);
    }

    nsDX9T::nsGraphics::DX9TGraphic& Graphic = d3d_test::SharedGraphic();
    DX9TTextCache Cache{1u << 20};
    d3d_test::TraceLog Traces;
};

// The texture is as large as the text's extent: a page's textures are made
// anew, and every texel costs its clearing, scan and copy.
TEST_F(TextRenderTest, GlyphsAreWhiteCoverageInATextureOfTheTextsOwnSize) {
    TextTexture* Entry = Render("テキスト");
    ASSERT_NE(Entry, nullptr);
    ASSERT_NE(Entry->texture, nullptr);
    EXPECT_EQ(Entry->height, 20);
    EXPECT_GE(Entry->width, 4 * 16);
    EXPECT_LE(Entry->width, 4 * 20);
    UINT W = Entry->texture->GetWidth(), H = Entry->texture->GetHeight();
    EXPECT_EQ(W, UINT(Entry->width));
    EXPECT_EQ(H, 20u);
    EXPECT_EQ(Entry->byteSize, W * H * 4);
    EXPECT_EQ(Cache.GetBytes(), Entry->byteSize);
    const Coverage C = Measure(*Entry);
    EXPECT_GT(C.Lit, 50);
    EXPECT_EQ(C.LitOutside, 0);
    EXPECT_EQ(C.NotWhite, 0);

    // Spaces of both widths advance but light nothing.
    TextTexture* Blank = Render(" \x81\x40 ");
    ASSERT_NE(Blank, nullptr);
    EXPECT_GT(Blank->width, 0);
    EXPECT_EQ(Measure(*Blank).Lit, 0);
    EXPECT_TRUE(Traces.Take().empty());
}

TEST_F(TextRenderTest, LinesAddTheirHeightWhileTheWidthSumsEveryCharacter) {
    TextTexture* One = Render("abcd");
    TextTexture* Two = Render("ab\ncd");
    ASSERT_TRUE(One && Two);
    EXPECT_EQ(Two->height, 2 * One->height);
    EXPECT_EQ(Two->width, One->width);
    const Coverage C = Measure(*Two);
    EXPECT_GT(C.Lit, 10);
    EXPECT_EQ(C.LitOutside, 0);

    // Italic text leans beyond its advances by a quarter of its size.
    TextTexture* Italic = Render("abcd", 20, false, true);
    ASSERT_NE(Italic, nullptr);
    EXPECT_EQ(Italic->width, One->width + 5);
}

// A head of a text is drawn from the whole text's rendering, up to the pen
// after its last character: as wide as the head rendered on its own.
TEST_F(TextRenderTest, AHeadEndsWhereThePenAfterItsLastCharacterStands) {
    const std::string Text = "ab漢字";
    TextTexture* Whole = Render(Text);
    ASSERT_NE(Whole, nullptr);
    for (size_t Bytes : {1u, 2u, 4u, 6u}) {
        SCOPED_TRACE(Bytes);
        TextTexture* Alone = Render(Text.substr(0, Bytes));
        ASSERT_NE(Alone, nullptr);
        EXPECT_EQ(DX9TTextCache::HeadWidth(*Whole, Text, Bytes), Alone->width);
    }
    // Nothing to cut, a cut inside a character, a text of two lines.
    EXPECT_EQ(DX9TTextCache::HeadWidth(*Whole, Text, 0), -1);
    EXPECT_EQ(DX9TTextCache::HeadWidth(*Whole, Text, 3), -1);
    TextTexture* Lines = Render("ab\ncd");
    ASSERT_NE(Lines, nullptr);
    EXPECT_EQ(DX9TTextCache::HeadWidth(*Lines, "ab\ncd", 1), -1);
}

TEST_F(TextRenderTest, OneEntryPerKeyAndTexturesGoWithTheDeviceWhileEntriesStay) {
    TextTexture* Plain = Render("abc");
    EXPECT_EQ(Render("abc"), Plain);
    TextTexture* Bold = Render("abc", 20, true);
    ASSERT_NE(Bold, Plain);
    EXPECT_EQ(Cache.GetEntries().size(), 2u);
    const unsigned Bytes = Cache.GetBytes();
    EXPECT_EQ(Bytes, Plain->byteSize + Bold->byteSize);
    EXPECT_EQ(Render(""), nullptr);
    EXPECT_EQ(Cache.GetEntries().size(), 2u);

    Cache.ReleaseTextures();
    EXPECT_EQ(Cache.GetEntries().size(), 2u);
    EXPECT_EQ(Cache.GetBytes(), Bytes);
    for (const auto& [Key, Entry] : Cache.GetEntries()) EXPECT_EQ(Entry.texture, nullptr) << Key;
    // The entry answers without its texture; nothing is rendered again.
    EXPECT_EQ(Render("abc"), Plain);
    EXPECT_EQ(Plain->texture, nullptr);
}

TEST_F(TextRenderTest, FailedTexturesLeaveAnEmptyEntryThatIsNotRetried) {
    D3D9Hooks().FailTextureCreates = 1;
    TextTexture* Failed = Render("tex");
    D3D9Hooks().FailTextureCreates = 0;
    ASSERT_NE(Failed, nullptr);
    EXPECT_EQ(Failed->texture, nullptr);
    EXPECT_EQ(Failed->byteSize, 0u);
    EXPECT_EQ(Render("tex"), Failed);
    EXPECT_EQ(Failed->texture, nullptr);

    D3D9Hooks().FailTextureLocks = 1;
    TextTexture* Unlocked = Render("lock");
    D3D9Hooks().FailTextureLocks = 0;
    ASSERT_NE(Unlocked, nullptr);
    EXPECT_EQ(Unlocked->texture, nullptr);
    EXPECT_EQ(Unlocked->width, 0);

    // Far wider than any texture may be.
    TextTexture* Wide = Render(std::string(3000, 'W'), 40);
    ASSERT_NE(Wide, nullptr);
    EXPECT_EQ(Wide->texture, nullptr);
    EXPECT_EQ(Cache.GetBytes(), 0u);
    EXPECT_EQ(Traces.Take(), (std::vector<std::string>{"Failed : DX9TGraphic::DrawFreeText() D3DXCreateTexture\n",
                                                       "Failed : DX9TGraphic::DrawFreeText() LockRect\n",
                                                       "Failed : DX9TGraphic::DrawFreeText() D3DXCreateTexture\n"}));
}

// Columns from the first to the last with any ink, inside the extent.
int InkWidth(const TextTexture& Entry) {
    UINT W = 0, H = 0;
    const std::vector<uint32_t> Pixels = d3d_test::ReadTexture(Entry.texture, &W, &H);
    int First = -1, Last = -1;
    for (int X = 0; X < Entry.width; ++X)
        for (int Y = 0; Y < Entry.height; ++Y)
            if (Pixels[size_t(Y) * W + size_t(X)] >> 24) {
                if (First < 0) First = X;
                Last = X;
                break;
            }
    return First < 0 ? 0 : Last - First + 1;
}

TEST_F(TextRenderTest, AFullWidthCharacterAdvancesByTheFontSize) {
    // Twenty full-width characters at the size the layout counts them by.
    const std::string Line = "吾輩は猫である。名前はまだ無い。どこで生";
    for (const std::string Face : {"ＭＳ ゴシック", "ＭＳ 明朝"}) {
        SCOPED_TRACE(Face);
        TextTexture* Entry = Cache.Prepare(Graphic.GetDevice(), Line, Face, 25, false, false);
        ASSERT_TRUE(Entry && Entry->texture);
        EXPECT_EQ(Entry->width, 500);
        EXPECT_EQ(Entry->height, 25);
        EXPECT_NEAR(InkWidth(*Entry), 500, 2);
    }
}

TEST_F(TextRenderTest, EachCharacterIsRenderedOnceAndFontFilesAreOpenedOnce) {
    Render("あ");  // the font's file is open from here on
    w32gui_test::ForgetGlyphs();
    const w32gui_test::GlyphWork Before = w32gui_test::CountGlyphWork();
    ASSERT_NE(Render("あいあいう"), nullptr);
    w32gui_test::GlyphWork After = w32gui_test::CountGlyphWork();
    EXPECT_EQ(After.OutlinesLoaded - Before.OutlinesLoaded, 3u) << "each loaded once";
    EXPECT_EQ(After.BitmapsRendered - Before.BitmapsRendered, 3u) << "and rendered once";

    // New texts of known characters, in any colour: nothing is loaded or
    // rendered again, and no font file is opened for the fonts they make.
    ASSERT_NE(Render("うあい"), nullptr);
    ASSERT_NE(Render("いいい"), nullptr);
    const w32gui_test::GlyphWork Again = w32gui_test::CountGlyphWork();
    EXPECT_EQ(Again.OutlinesLoaded, After.OutlinesLoaded);
    EXPECT_EQ(Again.BitmapsRendered, After.BitmapsRendered);
    EXPECT_EQ(Again.FontFilesOpened, Before.FontFilesOpened);

    // Another size is another glyph.
    ASSERT_NE(Render("あ", 30), nullptr);
    EXPECT_EQ(w32gui_test::CountGlyphWork().BitmapsRendered, Again.BitmapsRendered + 1);
}

}  // namespace

namespace {

// The device draws through its own cache: one texture for every colour, the
// clock of the last draw on the entry, and eviction between frames.
TEST(FreeTextOnTheDeviceTest, ColoursShareOneTextureAndTheIdlePassEvictsTheOldest) {
    nsDX9T::nsGraphics::DX9TGraphic& Graphic = d3d_test::SharedGraphic();
    // The idle pass evicts for the active window only, and a window of an
    // earlier test may have taken the activation from the shared one.
    w32gui_test::InjectFocus(Graphic.GetHWND(), true);
    for (MSG Msg{}; PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&Msg);
    ASSERT_TRUE(Graphic.IsActive());
    DX9TTextCache& Cache = Graphic.GetTextCache();
    Cache.Clear();
    const unsigned Limit = Cache.GetLimit();
    w32gui_test::SetFakeTime(0xFFFFFF00u);
    Graphic.Clear(0xFF000000u);
    Graphic.DrawFreeText("色", 10, 10, 0xFFFF0000u, kFont, 20, false, false, 0.0f, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                         D3DBLEND_INVSRCALPHA);
    w32gui_test::AdvanceFakeTime(0x200);  // past the wrap
    Graphic.DrawFreeText("色", 50, 10, 0xFF00FF00u, kFont, 20, false, false, 0.0f, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                         D3DBLEND_INVSRCALPHA);
    const std::vector<uint32_t> Frame = d3d_test::ReadBackBuffer(Graphic);
    Graphic.Present();
    ASSERT_EQ(Cache.GetEntries().size(), 1u);
    const TextTexture& Entry = Cache.GetEntries().begin()->second;
    EXPECT_EQ(Entry.lastUse, 0x100u);

    int Red = 0, Green = 0, Other = 0;
    for (int Y = 0; Y < 600; ++Y) {
        for (int X = 0; X < 800; ++X) {
            const uint32_t P = Frame[size_t(Y) * 800 + size_t(X)] & 0xFFFFFF;
            if (P == 0) continue;
            const bool InFirst = X >= 10 && X < 10 + Entry.width && Y >= 10 && Y < 10 + Entry.height;
            const bool InSecond = X >= 50 && X < 50 + Entry.width && Y >= 10 && Y < 10 + Entry.height;
            if (InFirst && (P & 0x00FFFF) == 0) ++Red;
            else if (InSecond && (P & 0xFF00FF) == 0) ++Green;
            else ++Other;
        }
    }
    EXPECT_GT(Red, 20);
    EXPECT_GT(Green, 20);
    EXPECT_EQ(Other, 0);

    // Over the limit: the text drawn before the wrap goes first, although
    // it comes later in key order.
    w32gui_test::SetFakeTime(0xFFFFFFF0u);
    Graphic.DrawFreeText("色", 50, 10, 0xFF00FF00u, kFont, 20, false, false, 0.0f, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                         D3DBLEND_INVSRCALPHA);
    w32gui_test::SetFakeTime(0x10u);
    Graphic.DrawFreeText("後", 100, 10, 0xFFFFFFFFu, kFont, 20, false, false, 0.0f, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                         D3DBLEND_INVSRCALPHA);
    Graphic.Present();
    ASSERT_EQ(Cache.GetEntries().size(), 2u);
    ASSERT_LT(DX9TTextCache::MakeKey("後", kFont, 20, false, false),
              DX9TTextCache::MakeKey("色", kFont, 20, false, false));
    Cache.SetLimit(Cache.GetBytes() - 1);
    ASSERT_TRUE(Graphic.IsActive());
    EXPECT_TRUE(Graphic.AppIdle());
    ASSERT_EQ(Cache.GetEntries().size(), 1u);
    EXPECT_EQ(Cache.GetEntries().begin()->first, DX9TTextCache::MakeKey("後", kFont, 20, false, false));
    Cache.SetLimit(Limit);
    w32gui_test::UseRealTime();
}

}  // namespace
