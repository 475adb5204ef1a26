#include <gtest/gtest.h>

#include <string>

#include "kit/CTextFastPlane.h"
#include "kit/KitFontCache.h"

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

}  // namespace
