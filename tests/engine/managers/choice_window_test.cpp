/*
 * Drives the choice window of the recording draw manager through DrawRig, one mouse snapshot per
 * frame. SetSelect starts a choice of Count one-token sections, and each Frame queues a snapshot,
 * updates input and calls CheckSelect, which turns true only on the frame a box is chosen. As
 * these tests read m_SelectState, 0 means no box under the pointer, 1 to N the box under it, 100
 * plus N a pressed box, 1000 plus N the chosen box, and -1 a cleared choice. Results are written
 * to a named variable and read back from the engine's heaps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/managers/DrawRig.h"
#include "support/FatalReport.h"
#include "support/ReportRecorder.h"

namespace {

using tovrel_test::DrawRig;
using tovrel_test::MakeSection;
using tovrel_test::MouseSnapshot;

using Lines = std::vector<std::string>;

// With the default settings on 800 x 600 three boxes are 520 x 45 at x 140 to
// 660 and y 72, 189 and 306.
constexpr int kBox0 = 80, kBox1 = 200, kBox2 = 320, kBetween = 150;

class ChoiceWindowTest : public testing::Test, public DrawRig {
protected:
    // The local variable "sel" must exist before a choice ends, since the result is looked up in
    // the local heap before the global one.
    ChoiceWindowTest() {
        Engine.LocalVariableHeap().Set("sel", 0);
        Draw.SetSelectOnCursorSE("cur.wav");
        Draw.SetSelectOnClickSE("clk.wav");
    }

    // Choice i is a single line holding the letter 'A' plus i, TextWidth wide and 20 high; Choices
    // is refilled on each call and kept in the fixture.
    void Start(unsigned Count, const char* Result = "sel", unsigned TextWidth = 40) {
        Choices.clear();
        for (unsigned i = 0; i < Count; ++i)
            Choices.push_back(MakeSection({{{std::string(1, char('A' + i)), TextWidth, 20}}}));
        Draw.SetSelect(Result, Count, Choices.data());
    }

    // One frame: the mouse snapshot, then the check.
    bool Frame(int X, int Y, bool L = false) {
        Input.Queue(MouseSnapshot{L, false, false, X, Y, 0});
        Input.Update();
        return Draw.CheckSelect();
    }

    // The sound effects played since the last call.
    Lines Played() {
        Lines Out;
        for (const std::string& Call : Sound.Actions())
            if (Call.rfind("_PlaySE", 0) == 0) Out.push_back(Call);
        Sound.ClearLog();
        return Out;
    }

    // The fill colour of each box as drawn in rectangle mode.
    Lines Fills() {
        Draw.ClearCalls();
        Draw.DrawSelectWindow();
        const Lines Rects = Draw.CallsOf("_DrawRect");
        Lines Out;
        // In rectangle mode each box is five rectangles, the fill and then four border edges, so
        // stepping by five picks the fills; the eight characters after "}, " are the colour,
        // printed as a raw COLORREF, so RGB(1, 0, 0) reads "0x000001".
        for (size_t i = 0; i < Rects.size(); i += 5) Out.push_back(Rects[i].substr(Rects[i].find("}, ") + 3, 8));
        return Out;
    }

    int Sel() { return Engine.LocalVariableHeap().Get("sel"); }

    std::vector<nsTovrelLib::TextTokenSection> Choices;
};

TEST_F(ChoiceWindowTest, BoxesAreHitWithTheirEdgesIncluded) {
    struct Case {
        int X, Y, State;
    };
    // Box 1 covers x 140 to 660 and y 72 to 117 (72 plus 45) with both ends inside; y 118 falls in
    // the gap, and box 3 ends at 351.
    const std::vector<Case> Cases = {
        {140, 72, 1},  {660, 72, 1},  {661, 72, 0},  {139, 72, 0},  {400, 71, 0},  {400, 117, 1},
        {400, 118, 0}, {400, 189, 2}, {400, 306, 3}, {400, 351, 3}, {400, 352, 0},
    };
    for (const Case& C : Cases) {
        Start(3);
        Frame(C.X, C.Y);
        EXPECT_EQ(Draw.m_SelectState, C.State) << C.X << ", " << C.Y;
    }
}

TEST_F(ChoiceWindowTest, GeometryThatWouldWrapStaysOnTheScreen) {
    // Ten default boxes do not fit above the margin: the gaps close and every
    // box stays on the screen and can be chosen.
    Start(10);
    Draw.ClearCalls();
    Draw.DrawSelectWindow();
    const Lines Rects = Draw.CallsOf("_DrawRect");
    // Ten boxes of five rectangles each give 50 calls; the tenth starts at y 405, nine heights of
    // 45 below y 0, so the boxes touch with no gap.
    ASSERT_EQ(Rects.size(), 50u);
    EXPECT_EQ(Rects[0], "_DrawRect({140, 0, 660, 45}, 0x000000, 255, 0)");
    EXPECT_EQ(Rects[45], "_DrawRect({140, 405, 660, 450}, 0x000000, 255, 0)");
    Frame(400, 430);
    EXPECT_EQ(Draw.m_SelectState, 10);

    // A box picture wider than the screen is centred across it, reaching
    // past both sides; so is a text wider than its box.
    Draw.SetSelectWindow("sel.png", 255, RECT{0, 0, 1000, 40}, RECT{0, 40, 1000, 80}, RECT{0, 80, 1000, 120});
    Start(3, "sel", 1100);
    Draw.ClearCalls();
    Draw.DrawSelectWindow();
    EXPECT_EQ(Draw.CallsOf("_Blt")[0], "_Blt(sel.png, -100, 76, 255, {0, 0, 1000, 40}, 1, 1, 0)");
    EXPECT_EQ(Draw.CallsOf("_DrawFreeText")[0], "_DrawFreeText(A, -150, 86, 255, font, 20, 0xFFFFFF, false, false, 0)");
    // x 0 lies inside the box running from -100 to 900, so the first box is hit.
    Frame(0, 80);
    EXPECT_EQ(Draw.m_SelectState, 1);
}

TEST_F(ChoiceWindowTest, HoverPressAndReleaseChooseTheBoxOnce) {
    Draw.SetSelectWindow(10, RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), 200, 1, RGB(0, 1, 0), RGB(0, 2, 0),
                         RGB(0, 3, 0));
    Start(3);
    // y 50 lies above the first box, so nothing plays; entering box 2 plays the cursor sound once
    // and moving within it plays nothing more.
    EXPECT_FALSE(Frame(400, kBetween - 100));
    EXPECT_EQ(Played(), Lines{});
    EXPECT_FALSE(Frame(400, kBox1));
    EXPECT_EQ(Played(), Lines{"_PlaySE(cur.wav)"});
    EXPECT_FALSE(Frame(410, kBox1 + 10));
    EXPECT_EQ(Played(), Lines{});
    EXPECT_EQ(Fills(), (Lines{"0x000001", "0x000002", "0x000001"}));
    // Leaving for the gap sets the state to 0, so coming back plays the cursor sound again.
    EXPECT_FALSE(Frame(400, kBetween));
    EXPECT_EQ(Draw.m_SelectState, 0);
    EXPECT_FALSE(Frame(400, kBox1));
    EXPECT_EQ(Played(), Lines{"_PlaySE(cur.wav)"});

    // The press plays the click sound and marks box 2 as pressed.
    EXPECT_FALSE(Frame(400, kBox1, true));
    EXPECT_EQ(Played(), Lines{"_PlaySE(clk.wav)"});
    EXPECT_EQ(Draw.m_SelectState, 102);
    EXPECT_FALSE(Frame(410, kBox1 + 10, true));
    // Pressed: the on-hold look, box and text.
    Draw.ClearCalls();
    Draw.DrawSelectWindow();
    // Box 2's six calls: its fill in the on-hold colour, a border one pixel outside the fill on
    // each side, and the text dimmed to 0x808080, centred at x (800 - 40) / 2 = 380 and y 189 plus
    // (45 - 20) / 2.
    const Lines Box1(Draw.Calls().begin() + 8, Draw.Calls().begin() + 14);
    EXPECT_EQ(Box1, (Lines{
                        "_DrawRect({140, 189, 660, 234}, 0x000003, 200, 0)",
                        "_DrawRect({140, 188, 661, 189}, 0x000300, 200, 0)",
                        "_DrawRect({660, 189, 661, 235}, 0x000300, 200, 0)",
                        "_DrawRect({139, 234, 660, 235}, 0x000300, 200, 0)",
                        "_DrawRect({139, 188, 140, 234}, 0x000300, 200, 0)",
                        "_DrawFreeText(B, 380, 201, 255, font, 20, 0x808080, false, false, 0)",
                    }));

    // Releasing over the pressed box stores its 1-based number and returns true once; on the next
    // frame the state falls back to plain hover with no sound.
    EXPECT_TRUE(Frame(410, kBox1 + 10));
    EXPECT_EQ(Sel(), 2);
    EXPECT_EQ(Draw.m_SelectState, 1002);
    EXPECT_EQ(Fills(), (Lines{"0x000001", "0x000002", "0x000001"}));  // the chosen box shows on-cursor
    EXPECT_FALSE(Frame(410, kBox1 + 10));
    EXPECT_EQ(Draw.m_SelectState, 2);
    EXPECT_EQ(Played(), Lines{});

    // A new choice right after starts with every flag clear.
    Start(3);
    // A fresh start clears the hover flag, so the pointer already over box 2 plays the cursor
    // sound again.
    EXPECT_FALSE(Frame(410, kBox1 + 10));
    EXPECT_EQ(Played(), Lines{"_PlaySE(cur.wav)"});
}

// In picture mode each box is drawn from the part of the picture for its
// look: the box under the mouse on-cursor, pressed on-hold, the others
// normal, all placed by the normal part's size.
TEST_F(ChoiceWindowTest, PictureModeDrawsEachBoxFromThePartOfItsLook) {
    // The normal, on-cursor and on-hold parts; every box is placed by the normal part's 520 x 45
    // size, at x (800 - 520) / 2 = 140.
    Draw.SetSelectWindow("sel.png", 200, RECT{0, 0, 520, 45}, RECT{0, 45, 520, 90}, RECT{600, 0, 1120, 45});
    Start(3);
    const auto Boxes = [this] {
        Draw.ClearCalls();
        Draw.DrawSelectWindow();
        return Draw.CallsOf("_Blt");
    };
    Frame(400, kBox1);
    EXPECT_EQ(Boxes(), (Lines{
                           "_Blt(sel.png, 140, 72, 200, {0, 0, 520, 45}, 1, 1, 0)",
                           "_Blt(sel.png, 140, 189, 200, {0, 45, 520, 90}, 1, 1, 0)",
                           "_Blt(sel.png, 140, 306, 200, {0, 0, 520, 45}, 1, 1, 0)",
                       }));
    // Pressing box 3 shows its on-hold part while box 2 goes back to normal.
    Frame(400, kBox2, true);
    EXPECT_EQ(Boxes(), (Lines{
                           "_Blt(sel.png, 140, 72, 200, {0, 0, 520, 45}, 1, 1, 0)",
                           "_Blt(sel.png, 140, 189, 200, {0, 0, 520, 45}, 1, 1, 0)",
                           "_Blt(sel.png, 140, 306, 200, {600, 0, 1120, 45}, 1, 1, 0)",
                       }));
}

TEST_F(ChoiceWindowTest, NoChoiceOnceThePressLeftItsBox) {
    struct Path {
        const char* Name;
        std::vector<MouseSnapshot> Frames;  // the last one releases
    };
    // Each path ends in a release over a box, but the press either left its box on the way or
    // began outside every box.
    const std::vector<Path> Paths = {
        {"down off box 1 and back",
         {{true, false, false, 400, kBox1},
          {true, false, false, 400, 260},
          {true, false, false, 400, kBox1},
          {false, false, false, 400, kBox1}}},
        {"up onto box 0 and back to box 2",
         {{true, false, false, 400, kBox2},
          {true, false, false, 400, kBox0},
          {true, false, false, 400, kBox2},
          {false, false, false, 400, kBox2}}},
        {"pressed outside, released on box 0",
         {{true, false, false, 400, 20}, {true, false, false, 400, kBox0}, {false, false, false, 400, kBox0}}},
    };
    for (const Path& P : Paths) {
        Start(3);
        bool Chosen = false;
        for (const MouseSnapshot& S : P.Frames) Chosen |= Frame(S.X, S.Y, S.L);
        EXPECT_FALSE(Chosen) << P.Name;
        EXPECT_EQ(Sel(), 0) << P.Name;
        EXPECT_LT(Draw.m_SelectState, 1000) << P.Name;
    }
    // While held over a box it did not start on, that box shows pressed.
    Start(3);
    Frame(400, 20, true);
    Frame(400, kBox0, true);
    EXPECT_EQ(Draw.m_SelectState, 101);
}

TEST_F(ChoiceWindowTest, ResultGoesToTheLocalVariableElseTheGlobalElseStops) {
    // "sel" exists in both heaps and is written only in the local one; "g" is only global and is
    // written there; 3 is the third box.
    Engine.GlobalVariableHeap().Set("sel", 0);
    Engine.GlobalVariableHeap().Set("g", 0);
    const auto Choose = [this](const char* Result) {
        Start(3, Result);
        Frame(400, kBox2, true);
        return Frame(400, kBox2);
    };
    EXPECT_TRUE(Choose("sel"));
    EXPECT_EQ(Engine.LocalVariableHeap().Get("sel"), 3);
    EXPECT_EQ(Engine.GlobalVariableHeap().Get("sel"), 0);
    EXPECT_TRUE(Choose("g"));
    EXPECT_EQ(Engine.GlobalVariableHeap().Get("g"), 3);

    // "nosuch" is in neither heap; only the release tries to store the result, and that exits with
    // failure after a message box naming the symbol.
    Start(3, "nosuch");  // not looked up yet
    Frame(400, kBox2, true);
    EXPECT_EXIT((tovrel_test::PrintBoxesWithOwner(), Frame(400, kBox2)), testing::ExitedWithCode(EXIT_FAILURE),
                tovrel_test::FatalBox(Engine.GetWindowHandle(), U8("nosuchは計算不可能なシンボルか存在しません！")));
}

TEST_F(ChoiceWindowTest, NoChoiceActiveOrNoBoxesTouchesNothing) {
    // With no choice started, CheckSelect returns false and touches no input, sound or drawing;
    // the calls from queuing the snapshot are cleared first so they do not count.
    Input.Queue(MouseSnapshot{true, false, false, 400, kBox0, 0});
    Input.Update();
    Input.ClearCalls();
    EXPECT_FALSE(Draw.CheckSelect());
    Draw.DrawSelectWindow();
    EXPECT_TRUE(Input.Calls().empty());
    EXPECT_TRUE(Sound.Log.empty());
    EXPECT_TRUE(Draw.Calls().empty());

    // With zero choices, pressing and releasing choose nothing and the window draws no primitives.
    Start(0);
    EXPECT_FALSE(Frame(400, kBox0, true));
    EXPECT_FALSE(Frame(400, kBox0));
    Draw.ClearCalls();
    Draw.DrawSelectWindow();
    EXPECT_TRUE(Drawn().empty());

    // A nonzero count with no choices ends the process with a failure naming SetSelect.
    EXPECT_EXIT(Draw.SetSelect("sel", 2, nullptr), testing::ExitedWithCode(EXIT_FAILURE),
                "BaseDrawManager::SetSelect\\(const char\\* ResultName, unsigned Count, const TextTokenSection\\* "
                "Choices\\)");
    // ClearSelect ends an active choice: the state becomes -1 and a later frame chooses nothing.
    Start(3);
    Draw.ClearSelect();
    EXPECT_FALSE(Frame(400, kBox0));
    EXPECT_EQ(Draw.m_SelectState, -1);
}

}  // namespace
