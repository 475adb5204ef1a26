/*
 * Runs one whole frame through DrawRig and checks the exact ordered list of draw calls it records.
 * The scene is set up with the draw manager's own setters, and the record is emptied before each
 * frame so that setup calls are not counted. It then shows how hiding the text window, and forcing
 * it back, change how many calls a frame makes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/managers/DrawRig.h"
#include "foundation/MakeRect.h"

namespace {

using tovrel_test::DrawRig;
using tovrel_test::MakeSection;
using tovrel_test::Picture;

using Lines = std::vector<std::string>;

// A background, a character and an additive sprite in the list; a
// translucent framed window with a name, a message with ruby and the click
// cursor after it.
TEST(DrawFrame, SmallSceneDrawsInFrameOrder) {
    DrawRig Rig;
    // The third picture's extra arguments 1 and 128 come out as an _AddBlt with alpha 128, while
    // the two plain pictures become _Blt at alpha 255.
    Rig.List() = {Picture("bg.png", 0, 0, {0, 0, 800, 600}), Picture("ch.png", 250, 100, {0, 0, 300, 500}),
                  Picture("spr.png", 10, 10, {0, 0, 64, 64}, 1, 128)};
    // COLORREF keeps red in the low byte, so RGB(10, 20, 30) is recorded as 0x1E140A.
    Rig.Draw.SetClearColor(RGB(10, 20, 30));
    // MakeRect takes a width and height here: 25 + 750 = 775 and 425 + 150 = 575. The 2-pixel
    // frame then adds four strips outside that rect, for example the top one {25, 423, 777, 425}.
    Rig.Draw.SetTextWindow(nsTovrelLib::MakeRect(25, 425, 750, 150), RGB(0, 0, 64), 128, 2, RGB(255, 255, 255));
    Rig.Draw.SetName(MakeSection({{{"名前", 50, 25}}}));
    // The message row starts at the default text position 35,470 and is pushed down to 480 by the
    // 10-high ruby row. The ruby is centred over its 50-wide word: 35 + (50 - 30) / 2 = 45. The
    // next token starts at 35 + 50 = 85.
    Rig.Draw.SetText(MakeSection({{{"今日", 50, 25, {{"きょう", 30, 10}}}, {"は", 25, 25}}}));
    // The cursor is placed from the end of the last token. That token ends at x 85 + 25 = 110, and
    // its line bottom is 480 + 25 = 505. Adding the offsets 5 and -20 gives 115, 485.
    Rig.Draw.SetTextCursorClick("cursor.png", 5, -20, 255, RECT{0, 0, 16, 16}, false);
    Rig.Draw.SetTextCursorShow(false, true, false, false);
    Rig.Draw.SetTextCursorMode(1);
    Rig.Draw.ClearCalls();

    Rig.DrawFrame();
    EXPECT_EQ(Rig.Draw.Calls(), (Lines{
                                    "_Clear(0x1E140A)",
                                    "_Blt(bg.png, 0, 0, 255, {0, 0, 800, 600}, 1, 1, 0)",
                                    "_Blt(ch.png, 250, 100, 255, {0, 0, 300, 500}, 1, 1, 0)",
                                    "_AddBlt(spr.png, 10, 10, 128, {0, 0, 64, 64}, 1, 1, 0)",
                                    "_DrawRect({25, 425, 775, 575}, 0x400000, 128, 0)",
                                    "_DrawRect({25, 423, 777, 425}, 0xFFFFFF, 128, 0)",
                                    "_DrawRect({775, 425, 777, 577}, 0xFFFFFF, 128, 0)",
                                    "_DrawRect({23, 575, 775, 577}, 0xFFFFFF, 128, 0)",
                                    "_DrawRect({23, 423, 25, 575}, 0xFFFFFF, 128, 0)",
                                    "_DrawFreeText(名前, 35, 435, 255, font, 25, 0xFFFFFF, false, false, 0)",
                                    "_DrawFreeText(今日, 35, 480, 255, font, 25, 0xFFFFFF, false, false, 0)",
                                    "_DrawFreeText(きょう, 45, 470, 255, ruby, 10, 0xFF0000, false, false, 0)",
                                    "_DrawFreeText(は, 85, 480, 255, font, 25, 0xFFFFFF, false, false, 0)",
                                    "_Blt(cursor.png, 115, 485, 255, {0, 0, 16, 16}, 1, 1, 0)",
                                    "Present()",
                                }));

    // Hidden, the window group is left out; forced, it is back.
    Rig.Draw.SetTextWindowShow(false);
    Rig.Draw.ClearCalls();
    Rig.DrawFrame();
    // Five calls: the clear, the three pictures and Present.
    EXPECT_EQ(Rig.Draw.Calls().size(), 5u);
    Rig.Draw.SetTextWindowForceShow(true);
    Rig.Draw.ClearCalls();
    Rig.DrawFrame();
    // The full fifteen calls again, so forcing the window outweighs hiding it.
    EXPECT_EQ(Rig.Draw.Calls().size(), 15u);
}

}  // namespace
