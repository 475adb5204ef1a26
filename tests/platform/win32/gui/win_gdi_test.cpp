// Fonts, text metrics and glyph bitmaps of the second player's GDI stand-in.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fonts/WindowsFaces.h"
#include "win32/CodePage.h"
#include "win32/gui/WinGui.h"

namespace {

// Tests a GDI layer's fonts: each test creates fonts the way the text renderer does, selects them
// into the screen context, and reads text metrics and gray glyph bitmaps through GetGlyphOutlineA.
// The fixture records every font it makes and remembers only the object the first selection
// displaced. TearDown puts that object back before deleting the fonts, because a font still
// selected cannot be deleted, as the last test shows. The checks cover cell height, 0 to 64 gray
// levels with rows padded to four bytes, bold and italic widening, mapping of Windows face names
// onto installed fonts, glyphs meeting the em's edges, and object and context lifetimes.
const MAT2 Identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
const UINT Hiragana_A = 0x82A0;   // あ in CP932
const UINT BlackSquare = 0x81A1;  // ■, fully covered inside

// The font as the text renderer asks for it.
HFONT PlayerFont(int Size, const char* Face, bool Bold = false, bool Italic = false) {
    // Weight 0 asks for the default weight, and SHIFTJIS_CHARSET makes the codes passed to
    // GetGlyphOutlineA CP932 codes; Size goes in as the height, and the tests pass both signs.
    return CreateFontA(Size, 0, 0, 0, Bold ? FW_BOLD : 0, Italic, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_ONLY_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, Face);
}

// Result holds the byte count from the filling call, and Bits is longer than that count so that an
// overrun can be seen.
struct Glyph {
    DWORD Result = 0;
    GLYPHMETRICS Metrics{};
    std::vector<unsigned char> Bits;
};

class WinGdiTest : public testing::Test {
protected:
    void SetUp() override { Screen = GetDC(nullptr); }
    void TearDown() override {
        // Reselecting the context's original font first unselects whichever test font is current,
        // so every entry of Fonts can then be deleted.
        if (Previous) SelectObject(Screen, Previous);
        ReleaseDC(nullptr, Screen);
        for (HFONT F : Fonts) DeleteObject(F);
    }
    // Fonts displaced by a later Use stay in Fonts and are deleted in TearDown; Previous is set
    // only once, so it always holds the context's own font.
    void Use(HFONT Font) {
        ASSERT_NE(Font, nullptr);
        Fonts.push_back(Font);
        HGDIOBJ Old = SelectObject(Screen, Font);
        ASSERT_NE(Old, nullptr);
        if (!Previous) Previous = Old;
    }
    // Two calls: the first, with no buffer, returns the bytes needed; the second fills a buffer of
    // exactly that declared size.
    Glyph Render(UINT Code) {
        Glyph G;
        DWORD Needed = GetGlyphOutlineA(Screen, Code, GGO_GRAY8_BITMAP, &G.Metrics, 0, nullptr, &Identity);
        EXPECT_NE(Needed, GDI_ERROR);
        // The sixteen extra bytes hold the 0xEE marker, so any write past Needed changes a byte
        // the tests can check.
        G.Bits.assign(Needed + 16, 0xEE);
        G.Result = GetGlyphOutlineA(Screen, Code, GGO_GRAY8_BITMAP, &G.Metrics, Needed, G.Bits.data(), &Identity);
        return G;
    }
    HDC Screen = nullptr;
    HGDIOBJ Previous = nullptr;
    std::vector<HFONT> Fonts;
};

TEST_F(WinGdiTest, CellHeightIsTheRequestedSizeAndGlyphBitmapsAreGray64WithPaddedRows) {
    for (int Size : {12, 16, 24, 40}) {
        SCOPED_TRACE(Size);
        Use(PlayerFont(Size, "ＭＳ ゴシック"));
        TEXTMETRICA Tm{};
        ASSERT_TRUE(GetTextMetricsA(Screen, &Tm));
        EXPECT_EQ(Tm.tmHeight, Size);
        EXPECT_GT(Tm.tmAscent, Size / 2);
        EXPECT_LE(Tm.tmAscent, Size);
        EXPECT_EQ(Tm.tmAscent + Tm.tmDescent, Tm.tmHeight);

        Glyph G = Render(BlackSquare);
        const GLYPHMETRICS& M = G.Metrics;
        // Rows are padded to a multiple of four bytes; for example a box 13 pixels wide has a
        // pitch of (13 + 3) & ~3 = 16.
        DWORD Pitch = (M.gmBlackBoxX + 3) & ~3u;
        ASSERT_EQ(G.Result, Pitch * M.gmBlackBoxY);
        EXPECT_GT(M.gmCellIncX, Size / 2) << "a full-width character";
        EXPECT_LE(M.gmCellIncX, Size);
        EXPECT_GT(M.gmptGlyphOrigin.y, 0);
        EXPECT_LE(M.gmptGlyphOrigin.y, Tm.tmAscent);
        EXPECT_LE(LONG(M.gmBlackBoxY) - M.gmptGlyphOrigin.y, Tm.tmDescent) << "the ink stays in the cell";
        unsigned char Top = 0;
        for (DWORD r = 0; r < M.gmBlackBoxY; ++r)
            for (DWORD c = 0; c < Pitch; ++c) {
                unsigned char V = G.Bits[r * Pitch + c];
                // GGO_GRAY8_BITMAP gives 65 levels, from 0 to 64, so no byte may exceed 64.
                EXPECT_LE(V, 64);
                if (c >= M.gmBlackBoxX) EXPECT_EQ(V, 0) << "row padding";
                Top = std::max(Top, V);
            }
        EXPECT_EQ(Top, 64) << "some pixel is fully covered";
        // Bits[Result] is the first byte past the bitmap, which must still hold the marker.
        EXPECT_EQ(G.Bits[G.Result], 0xEE) << "nothing written past the size";

        GLYPHMETRICS Small{};
        // A buffer one byte short of the real size must be refused rather than partly filled.
        EXPECT_EQ(GetGlyphOutlineA(Screen, BlackSquare, GGO_GRAY8_BITMAP, &Small, G.Result - 1, G.Bits.data(),
                                   &Identity),
                  GDI_ERROR);
        GLYPHMETRICS Only{};
        // Asking for metrics alone, with no buffer, must report the same advance and width as the
        // bitmap call did.
        EXPECT_NE(GetGlyphOutlineA(Screen, BlackSquare, GGO_METRICS, &Only, 0, nullptr, &Identity), GDI_ERROR);
        EXPECT_EQ(Only.gmCellIncX, M.gmCellIncX);
        EXPECT_EQ(Only.gmBlackBoxX, M.gmBlackBoxX);
    }
}

TEST_F(WinGdiTest, BlankGlyphsAdvanceWithoutInkAndDescendersGoBelowTheBaseline) {
    Use(PlayerFont(24, "ＭＳ ゴシック"));
    // The ASCII space and the CP932 full-width space draw no ink.
    for (UINT Code : {0x20u, 0x8140u}) {
        SCOPED_TRACE(Code);
        GLYPHMETRICS M{};
        std::vector<unsigned char> Bits(16, 0xEE);
        // Blank glyphs return 0 bytes but still report a 1 x 1 box, so the test checks that the
        // first buffer byte reads as empty.
        EXPECT_EQ(GetGlyphOutlineA(Screen, Code, GGO_GRAY8_BITMAP, &M, DWORD(Bits.size()), Bits.data(), &Identity), 0u);
        EXPECT_EQ(M.gmBlackBoxX, 1u);
        EXPECT_EQ(M.gmBlackBoxY, 1u);
        EXPECT_GT(M.gmCellIncX, 0);
        EXPECT_EQ(Bits[0], 0) << "a 1 x 1 box copied anyway shows nothing";
    }
    Glyph G = Render('g');
    // A negative value means the bottom of the ink lies below the baseline, as a descender's
    // should.
    EXPECT_LT(G.Metrics.gmptGlyphOrigin.y - LONG(G.Metrics.gmBlackBoxY), 0);
}

TEST_F(WinGdiTest, BoldAndItalicWidenTheInkAndUnknownFacesFallBackToJapanese) {
    Use(PlayerFont(32, "ＭＳ ゴシック"));
    UINT Plain = Render(Hiragana_A).Metrics.gmBlackBoxX;
    Use(PlayerFont(32, "ＭＳ ゴシック", true));
    EXPECT_GT(Render(Hiragana_A).Metrics.gmBlackBoxX, Plain);
    Use(PlayerFont(32, "ＭＳ ゴシック", false, true));
    EXPECT_GT(Render(Hiragana_A).Metrics.gmBlackBoxX, Plain);
    // The empty name, an unknown name and a Latin face all have to give a drawn kana.
    for (const char* Face : {"No Such Face", "Arial", "", "ＭＳ 明朝", "ＭＳ Ｐゴシック"}) {
        SCOPED_TRACE(Face);
        Use(PlayerFont(32, Face));
        Glyph G = Render(Hiragana_A);
        EXPECT_GT(G.Result, 0u);
        EXPECT_GT(G.Metrics.gmBlackBoxX, 8u) << "a real kana, not an empty box";
    }
}

TEST_F(WinGdiTest, WindowsFaceNamesPickTheirInstalledCounterparts) {
    // Gothic and Mincho draw the same kana differently; an unknown face is
    // answered by the Gothic, as a Windows face.
    auto Bits = [&](const char* Face) {
        Use(PlayerFont(32, Face));
        return Render(Hiragana_A).Bits;
    };
    // Equal bitmaps mean both names reached the same installed font at the same size.
    EXPECT_EQ(Bits("ＭＳ ゴシック"), Bits("MS Gothic"));
    EXPECT_EQ(Bits("ＭＳ ゴシック"), Bits("No Such Face"));
    EXPECT_EQ(Bits("ＭＳ 明朝"), Bits("MS Mincho"));
    EXPECT_NE(Bits("ＭＳ ゴシック"), Bits("ＭＳ 明朝"));
    EXPECT_NE(Bits("ＭＳ ゴシック"), Bits("IPAGothic")) << "the installed font by its own name is its own size";
}

// The faces come from the table the desktop player's kit uses too: every
// name of it draws as the others that share its stand-in, and the two
// stand-in families of one look differ from each other.
TEST_F(WinGdiTest, EveryWindowsFaceOfTheSharedTableDrawsAsItsStandIn) {
    auto Bits = [&](const std::string& FaceCp932) {
        Use(PlayerFont(32, FaceCp932.c_str()));
        return Render(Hiragana_A).Bits;
    };
    std::map<std::string, std::vector<unsigned char>> ByFamily;
    for (const std::string& Face : WindowsFaceNames()) {
        SCOPED_TRACE(Face);
        const std::vector<unsigned char> Drawn = Bits(Utf8ToCp932(Face));
        // emplace keeps the first bitmap seen for each family; every later face of that family is
        // compared against it.
        auto [It, New] = ByFamily.emplace(WindowsFaceStandIn(Face), Drawn);
        if (!New) {
            EXPECT_EQ(Drawn, It->second);
        }
    }
    // The shared table has to yield exactly four families.
    ASSERT_EQ(ByFamily.size(), 4u);
    EXPECT_NE(ByFamily["IPAGothic"], ByFamily["IPAMincho"]);
    // The proportional Gothic is narrower where the monospaced one is not.
    Use(PlayerFont(32, "ＭＳＰゴシック"));
    const SHORT Proportional = Render('i').Metrics.gmCellIncX;
    Use(PlayerFont(32, "ＭＳゴシック"));
    EXPECT_LT(Proportional, Render('i').Metrics.gmCellIncX);
}

TEST_F(WinGdiTest, StandInsAdvanceAFullWidthCharacterByTheCellHeight) {
    const UINT Kanji = 0x8ABF;  // 漢
    for (const char* Face : {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "No Such Face", ""}) {
        // The -25 case checks that a negative height gives the same cell as 25.
        for (int Size : {10, 16, 20, 25, 33, 48, -25}) {
            SCOPED_TRACE(testing::Message() << Face << " " << Size);
            Use(PlayerFont(Size, Face));
            TEXTMETRICA Tm{};
            ASSERT_TRUE(GetTextMetricsA(Screen, &Tm));
            const int Cell = std::abs(Size);
            EXPECT_EQ(Tm.tmHeight, Cell) << "the em is the cell, whichever height is given";
            EXPECT_EQ(Tm.tmAscent + Tm.tmDescent, Cell);
            EXPECT_EQ(Tm.tmInternalLeading, 0);
            EXPECT_EQ(Render(Kanji).Metrics.gmCellIncX, Cell);
        }
    }
    // The IPA font by its own name keeps its own cell, which holds less than an em.
    Use(PlayerFont(25, "IPAGothic"));
    TEXTMETRICA Tm{};
    ASSERT_TRUE(GetTextMetricsA(Screen, &Tm));
    EXPECT_EQ(Tm.tmHeight, 25);
    // At 25 pixels the installed font's kanji advances 23 pixels, less than the cell.
    EXPECT_EQ(Render(Kanji).Metrics.gmCellIncX, 23);
}

TEST_F(WinGdiTest, StandInGlyphsStayInsideTheCellWhoseEdgesTheEmBoxMeets) {
    const UINT Cross = 0x84AB;  // ┼, drawn from edge to edge of the em
    // Characters that reach the em's edges, in every style the renderer adds.
    const std::vector<UINT> Edgy = {Cross,  0x849F, 0x84A0, 0x8151, 0x8150, 0x8175, 0x8176, 0x8169, 0x816A,
                                    0x8179, 0x817A, 0x81A1, 0x82A0, 0x8ABF, 'g',    'j',    '|',    '_'};
    for (const char* Face : {"ＭＳ ゴシック", "ＭＳ 明朝"}) {
        for (int Style = 0; Style < 4; ++Style) {
            // Every size from 8 to 48 is checked, with all four styles, in both faces.
            for (int Size = 8; Size <= 48; ++Size) {
                SCOPED_TRACE(testing::Message() << Face << " style " << Style << " size " << Size);
                // Bit 0 of Style turns bold on and bit 1 italic, so 0 to 3 covers plain, bold,
                // italic and both.
                Use(PlayerFont(Size, Face, Style & 1, Style & 2));
                TEXTMETRICA Tm{};
                ASSERT_TRUE(GetTextMetricsA(Screen, &Tm));
                for (UINT Code : Edgy) {
                    const GLYPHMETRICS M = Render(Code).Metrics;
                    ASSERT_LE(M.gmptGlyphOrigin.y, Tm.tmAscent) << Code;
                    // The ink's bottom, origin.y minus the box height, may not fall below the
                    // descent.
                    ASSERT_GE(M.gmptGlyphOrigin.y - LONG(M.gmBlackBoxY), -Tm.tmDescent) << Code;
                }
                // The cross's upright fills the top and bottom rows as fully as
                // one in the middle: the em lies on the cell's rows exactly.
                const Glyph G = Render(Cross);
                // The cross spans the whole cell: its top sits at the ascent and its height equals
                // tmHeight.
                ASSERT_EQ(G.Metrics.gmptGlyphOrigin.y, Tm.tmAscent);
                ASSERT_EQ(LONG(G.Metrics.gmBlackBoxY), Tm.tmHeight);
                const DWORD Pitch = (G.Metrics.gmBlackBoxX + 3) & ~3u;
                auto RowInk = [&](DWORD Row) {
                    int Sum = 0;
                    for (DWORD c = 0; c < Pitch; ++c) Sum += G.Bits[Row * Pitch + c];
                    return Sum;
                };
                const DWORD Last = G.Metrics.gmBlackBoxY - 1;
                // Edge rows may differ from the next row by at most 2 of the summed levels, so an
                // edge row counts as fully inked.
                EXPECT_NEAR(RowInk(0), RowInk(1), 2);
                EXPECT_NEAR(RowInk(Last), RowInk(Last - 1), 2);
            }
        }
    }
}

TEST_F(WinGdiTest, ObjectRulesAndOnlyTheIdentityTransform) {
    HFONT Font = PlayerFont(16, "ＭＳ ゴシック");
    ASSERT_NE(Font, nullptr);
    HGDIOBJ Stock = SelectObject(Screen, Font);
    ASSERT_NE(Stock, nullptr);
    GLYPHMETRICS M{};
    const MAT2 Doubled = {{0, 2}, {0, 0}, {0, 0}, {0, 2}};
    // Only the identity matrix is accepted; a scaled matrix or a null one fails, and so does the
    // monochrome GGO_BITMAP format.
    EXPECT_EQ(GetGlyphOutlineA(Screen, 'A', GGO_METRICS, &M, 0, nullptr, &Doubled), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(Screen, 'A', GGO_METRICS, &M, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(Screen, 'A', GGO_BITMAP, &M, 0, nullptr, &Identity), GDI_ERROR);
    // Deleting succeeds only after the stock font is selected back; a second delete and selecting
    // the deleted handle both fail.
    EXPECT_FALSE(DeleteObject(Font)) << "still selected";
    EXPECT_EQ(SelectObject(Screen, Stock), Font);
    EXPECT_TRUE(DeleteObject(Font));
    EXPECT_FALSE(DeleteObject(Font));
    EXPECT_EQ(SelectObject(Screen, Font), nullptr);

    HDC Memory = CreateCompatibleDC(Screen);
    TEXTMETRICA Tm{};
    // A context fresh from CreateCompatibleDC already reports metrics for a default font.
    EXPECT_TRUE(GetTextMetricsA(Memory, &Tm)) << "a new context has a font";
    // ReleaseDC returns 0 for a context made by CreateCompatibleDC; only DeleteDC frees it.
    EXPECT_EQ(ReleaseDC(nullptr, Memory), 0) << "made by CreateCompatibleDC";
    EXPECT_TRUE(DeleteDC(Memory));
    // Once deleted, the handle fails for metrics and glyph calls alike.
    EXPECT_FALSE(GetTextMetricsA(Memory, &Tm));
    EXPECT_EQ(GetGlyphOutlineA(Memory, 'A', GGO_METRICS, &M, 0, nullptr, &Identity), GDI_ERROR);
}

}  // namespace
