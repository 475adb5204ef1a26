/*
 * Tests how the draw manager lays out and draws text, through the calls DrawRig records as
 * strings: token and ruby placement, line stacking and the end-of-message cursor, alpha and
 * colour, a shown head before its hidden rest, message and name origins, the window box or
 * picture, and the text cursor per mode. MakeSection builds sections from measured tokens given as
 * text, width, height, ruby, colour and alpha. Placed reduces each _DrawFreeText call to
 * "text@x,y", so layout tests compare only positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/managers/DrawRig.h"

namespace {

using tovrel_test::DrawRig;
using tovrel_test::MakeSection;
using tovrel_test::MeasuredRuby;
using tovrel_test::MeasuredToken;

using Lines = std::vector<std::string>;

// gtest builds a new fixture for each test, so the recorded calls and every setting start from
// DrawRig's defaults.
class TextWindowTest : public testing::Test, public DrawRig {
protected:
    // Where the plain text calls put their texts: "text@x,y".
    std::vector<std::string> Placed() const {
        std::vector<std::string> Out;
        for (const std::string& Call : Draw.CallsOf("_DrawFreeText")) {
            // _DrawFreeText(text, x, y, ...
            const size_t Open = Call.find('(') + 1;
            const size_t Comma1 = Call.find(", ", Open);
            const size_t Comma2 = Call.find(", ", Comma1 + 2);
            const size_t Comma3 = Call.find(", ", Comma2 + 2);
            Out.push_back(Call.substr(Open, Comma1 - Open) + "@" + Call.substr(Comma1 + 2, Comma2 - Comma1 - 2) + "," +
                          Call.substr(Comma2 + 2, Comma3 - Comma2 - 2));
        }
        return Out;
    }
};

TEST_F(TextWindowTest, NarrowerOfTokenAndRubyIsCentredOverTheWiderOnTheLineBottom) {
    struct Case {
        unsigned TokenWidth, RubyWidth;
        Lines Expected;  // token, then ruby; origin (100, 200), line 20 + 10 high
    };
    // The narrower of token and ruby is offset by half the width difference, rounded down: 20
    // under 40 sits at 100 + 10, 21 under 40 at 100 + 9; the 10-high ruby row puts the token at
    // 210.
    const std::vector<Case> Cases = {
        {20, 40, {"t@110,210", "r@100,200"}},
        {40, 20, {"t@100,210", "r@110,200"}},
        {21, 40, {"t@109,210", "r@100,200"}},
        {40, 40, {"t@100,210", "r@100,200"}},
    };
    for (const Case& C : Cases) {
        Draw.ClearCalls();
        Draw.DrawFreeText(MakeSection({{{"t", C.TokenWidth, 20, {{"r", C.RubyWidth, 10}}}}}), 100, 200, 255);
        EXPECT_EQ(Placed(), C.Expected) << C.TokenWidth << " under " << C.RubyWidth;
    }

    // Ruby tokens run on left to right; the next token starts past the wider.
    Draw.ClearCalls();
    // r1 and r2 make a 40-wide ruby row, 10 high, with r2 bottom-aligned at y 2; a is centred at
    // (40 - 10) / 2 = 15, and b, 16 high, starts at x 40 with its bottom on the line bottom at 30,
    // so at y 14.
    Draw.DrawFreeText(MakeSection({{{"a", 10, 20, {{"r1", 15, 10}, {"r2", 25, 8}}}, {"b", 30, 16}}}), 0, 0, 255);
    EXPECT_EQ(Placed(), (Lines{"a@15,10", "r1@0,0", "r2@15,2", "b@40,14"}));
}

TEST_F(TextWindowTest, LinesStackAndTheCursorFollowsTheEndOfTheMessage) {
    Draw.SetText(MakeSection({{{"one", 50, 30}}, {{"two", 40, 25}, {"2b", 15, 20}}}));
    Draw.SetTextPosition(35, 470);
    // The second line starts 30 below, the height of "one"; it is 25 high, so 2b, 20 high, sits at
    // 500 + 5 and at x 35 + 40.
    Draw.DrawText();
    EXPECT_EQ(Placed(), (Lines{"one@35,470", "two@35,500", "2b@75,505"}));

    int X = -1, Y = -1;
    // The position is relative to the section: the end of the last line, 40 + 15 across and 30 +
    // 25 down, gives 55, 55, and an empty section gives 0, 0.
    nsTovrelLib::nsDrawManager::GetCursorPosition(Draw.GetText(), &X, &Y);
    EXPECT_EQ(X, 55);
    EXPECT_EQ(Y, 55);
    nsTovrelLib::nsDrawManager::GetCursorPosition(nsTovrelLib::TextTokenSection(), &X, &Y);
    EXPECT_EQ(X, 0);
    EXPECT_EQ(Y, 0);
}

TEST_F(TextWindowTest, AlphaIsScaledAndOneColourReplacesEveryColourButNothingElse) {
    nsTovrelLib::TextTokenSection Section =
        MakeSection({{{"a", 10, 10, {{"ra", 10, 5}}, RGB(1, 2, 3), 128}, {"", 10, 10}, {"z", 10, 10, {}, 0, 1}}});
    Section.at(0).at(0).IsBold = true;
    Section.at(0).at(0).Degree = 30.0f;
    // Token alpha scales by the call's alpha in integers, 128 * 128 / 255 = 64; the ruby, at full
    // alpha, gets 128. The empty token and z, whose 1 * 128 / 255 is 0, draw nothing, though z
    // still starts at x 20 past both.
    Draw.DrawFreeText(Section, 0, 0, 128);
    EXPECT_EQ(Draw.Calls(), (Lines{
                                // 128 * 128 / 255 = 64; "" and 1 * 128 / 255 = 0 draw nothing
                                "_DrawFreeText(a, 0, 5, 64, font, 10, 0x030201, true, false, 30)",
                                "_DrawFreeText(ra, 0, 0, 128, ruby, 5, 0xFF0000, false, false, 0)",
                            }));
    Draw.ClearCalls();
    // At full alpha z draws with 1, and the one colour replaces token and ruby colours alike,
    // while bold and the angle stay.
    Draw.DrawFreeText(Section, 0, 0, 255, RGB(9, 9, 9));
    EXPECT_EQ(Draw.Calls(), (Lines{
                                "_DrawFreeText(a, 0, 5, 128, font, 10, 0x090909, true, false, 30)",
                                "_DrawFreeText(ra, 0, 0, 255, ruby, 5, 0x090909, false, false, 0)",
                                "_DrawFreeText(z, 20, 5, 1, font, 10, 0x090909, false, false, 0)",
                            }));
    Draw.ClearCalls();
    // A call alpha of 0, like an empty section, records no call at all.
    Draw.DrawFreeText(Section, 0, 0, 0);
    Draw.DrawFreeText(nsTovrelLib::TextTokenSection(), 0, 0, 255);
    EXPECT_TRUE(Draw.Calls().empty());
}

// A text that appears character by character: its shown head, then the
// hidden rest of its run in the same face and style. The head is drawn as it
// stands in the whole run, with the head's own place, alpha and colour;
// anything else after a token is a token of its own.
TEST_F(TextWindowTest, AShownHeadBeforeItsHiddenRestIsDrawnFromTheWholeRun) {
    // Takes the token by value and returns it with alpha 0, so brace-built tokens can be hidden
    // inline.
    auto Hidden = [](MeasuredToken Token) {
        Token.A = 0;
        return Token;
    };
    nsTovrelLib::TextTokenSection Section =
        MakeSection({{{"ab", 20, 20, {{"r", 10, 5}}, RGB(1, 2, 3), 128}, Hidden({"cde", 0, 20}), Hidden({"", 0, 30})},
                     {{"x", 10, 20}, Hidden({"y", 0, 20, {{"ry", 10, 5}}})},
                     {{"p", 10, 20}, Hidden({"q", 0, 20})},
                     {{"s", 10, 20}, {"t", 10, 20}}});
    Section.at(2).at(1).IsBold = true;
    Draw.DrawFreeText(Section, 0, 0, 255);
    EXPECT_EQ(Draw.Calls(), (Lines{
                                "_DrawFreeTextHead(abcde, 2, 0, 10, 128, font, 20, 0x030201, false, false, 0)",
                                "_DrawFreeText(r, 5, 5, 255, ruby, 5, 0xFF0000, false, false, 0)",
                                "_DrawFreeText(x, 0, 35, 255, font, 20, 0xFFFFFF, false, false, 0)",
                                // a hidden token with ruby is no rest; its own ruby shows
                                "_DrawFreeText(ry, 10, 30, 255, ruby, 5, 0xFF0000, false, false, 0)",
                                "_DrawFreeText(p, 0, 55, 255, font, 20, 0xFFFFFF, false, false, 0)",
                                "_DrawFreeText(s, 0, 75, 255, font, 20, 0xFFFFFF, false, false, 0)",
                                "_DrawFreeText(t, 10, 75, 255, font, 20, 0xFFFFFF, false, false, 0)",
                            }));
}

TEST_F(TextWindowTest, MessageAndNameAtTheirOriginsInOwnOrOneColour) {
    // Without SetTextPosition the message uses the origin 35, 470 the rig starts with, while the
    // name uses the position set below.
    Draw.SetText(MakeSection({{{"msg", 10, 10, {}, RGB(1, 1, 1)}}}));
    Draw.SetName(MakeSection({{{"who", 10, 10, {}, RGB(2, 2, 2)}}}));
    Draw.SetNamePosition(7, 8);
    Draw.DrawName();
    Draw.DrawText();
    // A passed colour replaces each token's colour for that call only; calls without one use the
    // tokens' own colours.
    Draw.DrawName(RGB(5, 5, 5));
    Draw.DrawText(RGB(6, 6, 6));
    EXPECT_EQ(Draw.Calls(), (Lines{
                                "_DrawFreeText(who, 7, 8, 255, font, 10, 0x020202, false, false, 0)",
                                "_DrawFreeText(msg, 35, 470, 255, font, 10, 0x010101, false, false, 0)",
                                "_DrawFreeText(who, 7, 8, 255, font, 10, 0x050505, false, false, 0)",
                                "_DrawFreeText(msg, 35, 470, 255, font, 10, 0x060606, false, false, 0)",
                            }));
}

TEST_F(TextWindowTest, WindowIsABoxOrPartOfAPicture) {
    // The default window is a black box with a one-pixel white frame, drawn as four separate
    // rectangles around it.
    Draw.DrawTextWindow();
    EXPECT_EQ(Draw.Calls(), (Lines{
                                "_DrawRect({25, 425, 775, 575}, 0x000000, 255, 0)",
                                "_DrawRect({25, 424, 776, 425}, 0xFFFFFF, 255, 0)",
                                "_DrawRect({775, 425, 776, 576}, 0xFFFFFF, 255, 0)",
                                "_DrawRect({24, 575, 775, 576}, 0xFFFFFF, 255, 0)",
                                "_DrawRect({24, 424, 25, 575}, 0xFFFFFF, 255, 0)",
                            }));
    Draw.SetTextWindow("win.png", 0, 400, 200, RECT{0, 0, 800, 200});
    Draw.ClearCalls();
    Draw.DrawTextWindow();
    EXPECT_EQ(Draw.Calls(), (Lines{"_Blt(win.png, 0, 400, 200, {0, 0, 800, 200}, 1, 1, 0)"}));
    // Back to a box; the picture stays registered.
    Draw.SetTextWindow(RECT{0, 0, 10, 10}, RGB(1, 1, 1), 99, 0, 0);
    Draw.ClearCalls();
    Draw.DrawTextWindow();
    EXPECT_EQ(Draw.Calls(), (Lines{"_DrawRect({0, 0, 10, 10}, 0x010101, 99, 0)"}));
    EXPECT_TRUE(Draw.IsGraphicUsed("win.png"));
}

TEST_F(TextWindowTest, OneCursorByModeFixedOrAfterTheText) {
    const RECT Src = {0, 0, 16, 16};
    Draw.SetTextCursorNone("none.png", 1, 2, 255, Src, true);
    Draw.SetTextCursorClick("click.png", 4, -3, 200, Src, false);
    Draw.SetTextCursorGoNext("next.png", 700, 550, 255, Src, true);
    Draw.SetTextCursorBackLog("log.png", 0, 0, 255, Src, false);
    // Every cursor is shown except GoNext. The last setter argument fixes a cursor's place:
    // none.png stands at its own 1, 2, while click and log are offset from the end of the text.
    Draw.SetTextCursorShow(true, true, false, true);
    Draw.SetText(MakeSection({{{"one", 50, 30}}, {{"two", 40, 25}}}));

    struct Case {
        int Mode;
        Lines Expected;
    };
    const std::vector<Case> Cases = {
        {0, {"_Blt(none.png, 1, 2, 255, {0, 0, 16, 16}, 1, 1, 0)"}},
        {1, {"_Blt(click.png, 79, 522, 200, {0, 0, 16, 16}, 1, 1, 0)"}},  // 35 + 4 + 40, 470 - 3 + 55
        {2, {}},                                                          // GoNext is not shown
        {3, {"_Blt(log.png, 75, 525, 255, {0, 0, 16, 16}, 1, 1, 0)"}},
        {4, {}},
        {5, {}},
        {-1, {}},
    };
    // Modes 0 to 3 pick none, click, GoNext and backlog; any other mode draws no cursor.
    for (const Case& C : Cases) {
        Draw.ClearCalls();
        Draw.SetTextCursorMode(C.Mode);
        Draw.DrawTextCursor();
        EXPECT_EQ(Draw.CallsOf("_Blt"), C.Expected) << "mode " << C.Mode;
    }

    // With no message the cursor stands at the text origin plus its offset.
    Draw.SetText(nsTovrelLib::TextTokenSection());
    Draw.SetTextCursorMode(1);
    Draw.ClearCalls();
    Draw.DrawTextCursor();
    EXPECT_EQ(Draw.CallsOf("_Blt"), (Lines{"_Blt(click.png, 39, 467, 200, {0, 0, 16, 16}, 1, 1, 0)"}));
}

}  // namespace
