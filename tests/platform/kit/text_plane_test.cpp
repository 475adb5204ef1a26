#include <gtest/gtest.h>

#include <string>

#include "fonts/FaceMatch.h"
#include "fonts/WindowsFaces.h"
#include "kit/CTextFastPlane.h"
#include "kit/KitFontCache.h"
#include "win32/CodePage.h"

namespace {

int LitPixels(const CFastPlane& Plane) {
    int Lit = 0;
    for (int Y = 0; Y < Plane.GetHeight(); ++Y)
        for (int X = 0; X < Plane.GetWidth(); ++X)
            if (Plane.GetPixel(X, Y) >> 24) ++Lit;
    return Lit;
}

CTextFastPlane Render(const std::string& Text, const std::string& Face, int Height, int Weight = 400,
                      bool Italic = false) {
    CTextFastPlane Plane;
    Plane.SetFont(Face, Height, Weight, Italic);
    Plane.SetText(Text);
    Plane.SetTextColor(KitRGB(0, 255, 0));
    EXPECT_EQ(Plane.UpdateText(), 0);
    return Plane;
}

TEST(TextPlaneTest, WindowsFaceNamesMapOntoTheJapaneseFonts) {
    KitFontCache& Fonts = KitFontCache::Instance();
    EXPECT_EQ(Fonts.ResolveFamily("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(Fonts.ResolveFamily("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_EQ(Fonts.ResolveFamily("ＭＳ 明朝"), "IPAMincho");
    // A face nobody has installed falls back to the Gothic.
    EXPECT_EQ(Fonts.ResolveFamily("No Such Face 12345"), "IPAGothic");
}

// Both players find their fonts through one table and one match: every
// Windows face of the table is its stand-in, drawn as a Windows face, and
// the proportional faces are proportional however their name is spaced.
TEST(TextPlaneTest, EveryWindowsFaceOfTheSharedTableIsItsStandIn) {
    KitFontCache& Fonts = KitFontCache::Instance();
    for (const std::string& Face : WindowsFaceNames()) {
        SCOPED_TRACE(Face);
        const std::string Family = WindowsFaceStandIn(Face);
        for (bool Japanese : {true, false}) {
            const FaceFile File = MatchFace(Face, false, false, Japanese);
            EXPECT_EQ(File.Family, Family);
            EXPECT_TRUE(File.StandIn);
        }
        EXPECT_EQ(Fonts.ResolveFamily(Utf8ToCp932(Face)), Family);
    }
    EXPECT_EQ(WindowsFaceStandIn("No Such Face 12345"), nullptr);
    const FaceFile Own = MatchFace("IPAGothic", false, false, true);
    EXPECT_EQ(Own.Family, "IPAGothic");
    EXPECT_FALSE(Own.StandIn) << "an installed font named by its own name keeps its own cell";
    for (const char* Face : {"No Such Face 12345", ""}) {
        const FaceFile Unknown = MatchFace(Face, true, true, true);
        EXPECT_EQ(Unknown.Family, kFallbackFamily) << Face;
        EXPECT_TRUE(Unknown.StandIn) << Face;
    }

    const int Monospaced = Render("iiii", "ＭＳ ゴシック", 24).GetWidth();
    for (const char* Face : {"ＭＳ Ｐゴシック", "ＭＳＰゴシック", "ＭＳ Ｐ明朝", "ＭＳＰ明朝"})
        EXPECT_LT(Render("iiii", Face, 24).GetWidth(), Monospaced) << Face;
}

// A head of a text ends where the head rendered on its own would: drawn from
// the whole text's rendering up to there, it shows what the head shows.
TEST(TextPlaneTest, AHeadEndsWhereItsOwnRenderingDoes) {
    const std::string Text = "ab漢字。";
    for (const char* Face : {"ＭＳ ゴシック", "ＭＳ Ｐ明朝"}) {
        CTextFastPlane Whole = Render(Text, Face, 25);
        for (size_t Bytes : {1u, 2u, 4u, 6u, 8u}) {
            SCOPED_TRACE(testing::Message() << Face << " " << Bytes);
            EXPECT_EQ(Whole.HeadWidth(Text.substr(0, Bytes)), Render(Text.substr(0, Bytes), Face, 25).GetWidth());
        }
    }
}

TEST(TextPlaneTest, TextFillsItsCellWithTheColourAndCoverage) {
    CTextFastPlane Plane = Render("漢字Ab", "ＭＳ ゴシック", 24);
    EXPECT_TRUE(Plane.HasAlpha());
    EXPECT_EQ(Plane.GetHeight(), 24);
    // Two full-width and two half-width characters of a monospaced Gothic,
    // whose em is what the font's cell leaves of the 24 pixels.
    EXPECT_GE(Plane.GetWidth(), 60);
    EXPECT_LE(Plane.GetWidth(), 72);
    const int Em = Plane.GetWidth() / 3;
    EXPECT_GT(LitPixels(Plane), 100);
    for (int Y = 0; Y < Plane.GetHeight(); ++Y)
        for (int X = 0; X < Plane.GetWidth(); ++X) ASSERT_EQ(Plane.GetPixel(X, Y) & 0xFFFFFFu, KitRGB(0, 255, 0));
    // Each character lights pixels in its own quarter of the line.
    for (int Part = 0; Part < 2; ++Part) {
        int Lit = 0;
        for (int Y = 0; Y < 24; ++Y)
            for (int X = Part * Em; X < Part * Em + Em; ++X) Lit += (Plane.GetPixel(X, Y) >> 24) > 128;
        EXPECT_GT(Lit, 20) << Part;
    }
}

TEST(TextPlaneTest, WeightAndItalicChangeTheGlyphs) {
    const int Normal = LitPixels(Render("あいう", "ＭＳ ゴシック", 30, 300));
    const int Bold = LitPixels(Render("あいう", "ＭＳ ゴシック", 30, 700));
    EXPECT_GT(Bold, Normal + Normal / 10);
    CTextFastPlane Upright = Render("|", "ＭＳ ゴシック", 40, 300, false);
    CTextFastPlane Slanted = Render("|", "ＭＳ ゴシック", 40, 300, true);
    // A slanted stroke reaches further right at its top than at its bottom.
    auto RightmostInRow = [](const CFastPlane& P, int Y) {
        int Right = -1;
        for (int X = 0; X < P.GetWidth(); ++X)
            if ((P.GetPixel(X, Y) >> 24) > 128) Right = X;
        return Right;
    };
    EXPECT_EQ(RightmostInRow(Upright, 10), RightmostInRow(Upright, 28));
    EXPECT_GT(RightmostInRow(Slanted, 10), RightmostInRow(Slanted, 28));
}

TEST(TextPlaneTest, OddHeightsAndBrokenTextStayBounded) {
    EXPECT_TRUE(Render("abc", "ＭＳ ゴシック", 0).IsEmpty());
    EXPECT_TRUE(Render("", "ＭＳ ゴシック", 20).IsEmpty());
    // A negative height is the character's own; its cell is taller.
    CTextFastPlane Em = Render("abc", "ＭＳ ゴシック", -20);
    EXPECT_GE(Em.GetHeight(), 20);
    EXPECT_LE(Em.GetHeight(), 30);
    CTextFastPlane Huge = Render("a", "ＭＳ ゴシック", 100000);
    EXPECT_EQ(Huge.GetHeight(), KitFontCache::kMaxHeight);
    // A lead byte without its trail byte, and a lone trail byte.
    EXPECT_FALSE(Render(std::string("a\x82"), "ＭＳ ゴシック", 20).IsEmpty());
    EXPECT_FALSE(Render(std::string("\xFF\xFF") + "b", "ＭＳ ゴシック", 20).IsEmpty());
    // A line far wider than any screen is cut.
    CTextFastPlane Long = Render(std::string(5000, 'W'), "ＭＳ ゴシック", 40);
    EXPECT_LE(Long.GetWidth(), KitFontCache::kMaxWidth);
}

int RowInk(const CFastPlane& Plane, int Y) {
    int Sum = 0;
    for (int X = 0; X < Plane.GetWidth(); ++X) Sum += int(Plane.GetPixel(X, Y) >> 24);
    return Sum;
}

// Columns from the first to the last with any ink.
int InkWidth(const CFastPlane& Plane) {
    int First = -1, Last = -1;
    for (int X = 0; X < Plane.GetWidth(); ++X)
        for (int Y = 0; Y < Plane.GetHeight(); ++Y)
            if (Plane.GetPixel(X, Y) >> 24) {
                if (First < 0) First = X;
                Last = X;
                break;
            }
    return First < 0 ? 0 : Last - First + 1;
}

TEST(TextPlaneTest, StandInsAdvanceAFullWidthCharacterByTheCellHeight) {
    // Twenty full-width characters at the size the layout counts them by.
    const std::string Line = "吾輩は猫である。名前はまだ無い。どこで生";
    for (const char* Face : {"ＭＳ ゴシック", "ＭＳ 明朝", "No Such Face 12345"}) {
        SCOPED_TRACE(Face);
        CTextFastPlane Plane = Render(Line, Face, 25);
        EXPECT_EQ(Plane.GetWidth(), 500);
        EXPECT_EQ(Plane.GetHeight(), 25);
        EXPECT_NEAR(InkWidth(Plane), 500, 2);
        // An em height is the cell height too.
        EXPECT_EQ(Render(Line, Face, -25).GetWidth(), 500);
    }
    // The IPA font by its own name keeps its own cell, which holds less than an em.
    EXPECT_EQ(Render(Line, "IPAGothic", 25).GetWidth(), 20 * 23);
}

TEST(TextPlaneTest, TheEmBoxOfAStandInLiesOnTheCellsRows) {
    // The cross's upright runs from edge to edge of the em: the top and
    // bottom rows hold as much of it as the rows next to them, so nothing of
    // it lies past the cell.
    for (const char* Face : {"ＭＳ ゴシック", "ＭＳ 明朝"}) {
        for (int Weight : {400, 700}) {
            for (int Size = 8; Size <= 48; ++Size) {
                SCOPED_TRACE(testing::Message() << Face << " weight " << Weight << " size " << Size);
                CTextFastPlane Plane = Render("┼", Face, Size, Weight);
                ASSERT_EQ(Plane.GetHeight(), Size);
                const int Top = RowInk(Plane, 0), Bottom = RowInk(Plane, Size - 1);
                EXPECT_GT(Top, 50);
                EXPECT_NEAR(Top, RowInk(Plane, 1), 2 * 255 / 64);
                EXPECT_NEAR(Bottom, RowInk(Plane, Size - 2), 2 * 255 / 64);
            }
        }
    }
}

TEST(TextPlaneTest, RenderingsAreKeptAndComeBackWithoutBeingRenderedAgain) {
    CTextFastPlane Plane;
    Plane.SetFont("ＭＳ ゴシック", 20);
    Plane.SetTextColor(KitRGB(255, 0, 0));
    auto Show = [&](const std::string& Text) {
        Plane.SetText(Text);
        EXPECT_EQ(Plane.UpdateText(), 0);
        return Plane.GetPixels();
    };
    const BYTE* First = Show("ひとつ");
    const DWORD Pixel = Plane.GetPixel(10, 10);
    const int Width = Plane.GetWidth();
    EXPECT_EQ(Show("ひとつ"), First) << "the same text again keeps the plane as it is";
    const BYTE* Second = Show("ふたつめ");
    EXPECT_NE(Second, First);
    EXPECT_EQ(Plane.GetWidth(), 80);
    EXPECT_EQ(Show("ひとつ"), First) << "the first rendering comes back";
    EXPECT_EQ(Plane.GetWidth(), Width);
    EXPECT_EQ(Plane.GetPixel(10, 10), Pixel);
    EXPECT_EQ(Plane.GetKept().GetCount(), 2u);

    // Another colour is another rendering; the text's own stays kept.
    Plane.SetTextColor(KitRGB(0, 0, 255));
    EXPECT_NE(Show("ひとつ"), First);
    EXPECT_EQ(Plane.GetPixel(10, 10) & 0xFFFFFFu, KitRGB(0, 0, 255));
    Plane.SetTextColor(KitRGB(255, 0, 0));
    EXPECT_EQ(Show("ひとつ"), First);

    // A plane made anew by hand drops the rendering it showed.
    Plane.Create(4, 4, true);
    Show("ひとつ");
    EXPECT_EQ(Plane.GetWidth(), Width);
    EXPECT_EQ(Plane.GetPixel(10, 10), Pixel);

    // Release forgets everything; many texts stay within the budget.
    Plane.Release();
    EXPECT_TRUE(Plane.IsEmpty());
    EXPECT_EQ(Plane.GetKept().GetCount(), 0u);
    for (int i = 0; i < 600; ++i) Show("行番号" + std::to_string(i) + std::string(40, 'x'));
    EXPECT_LE(Plane.GetKept().GetBytes(), Plane.GetKept().GetBudget());
    EXPECT_LT(Plane.GetKept().GetCount(), 600u);
    EXPECT_EQ(Plane.GetWidth(), 3 * 20 + 43 * 10) << "the last text is the one shown";
}

}  // namespace
