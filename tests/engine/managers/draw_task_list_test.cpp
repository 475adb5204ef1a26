/*
 * Checks how DrawTaskList turns the task manager's draw tasks into back-end primitive calls.
 * Picture, rectangle and text tasks reach their primitives in list order, and tasks with empty
 * names, zero alpha or inverted rectangles are skipped. An unknown blit type or kind stops the
 * program with a message naming the value. The fixture inherits DrawRig, which supplies the
 * recording Draw manager, the Engine and the task List. Plug-in hooks loaded from a directory can
 * take extra kinds and blit types, and DrawBox's frame bars are checked too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/managers/DrawRig.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/FatalReport.h"
#include "support/ReportRecorder.h"

namespace {

using nsTovrelLib::nsTaskManager::DrawTask;
using tovrel_test::DrawRig;
using tovrel_test::MakeSection;
using tovrel_test::Picture;

using Lines = std::vector<std::string>;

class DrawTaskListTest : public testing::Test, public DrawRig {
protected:
    // Runs after every test, so hooks loaded by one test cannot draw another test's tasks.
    void TearDown() override {
        nsTovrelLib::UnloadPlugins();
        nsTovrelLib::ClearRegistries();
    }

    static DrawTask Rect(RECT Pos, COLORREF Color, uint8_t A, float Degree = 0.0f) {
        DrawTask Task;
        Task.Type = nsTovrelLib::nsTaskManager::TYPE_RECT;
        Task.RectPos = Pos;
        Task.RectColor = Color;
        Task.A = A;
        Task.Degree = Degree;
        return Task;
    }
};

TEST_F(DrawTaskListTest, EachKindAndBlitTypeReachesItsPrimitiveInListOrder) {
    // A default task draws nothing, so the first recorded call is the rectangle's.
    DrawTask None;
    DrawTask Text;
    Text.Type = nsTovrelLib::nsTaskManager::TYPE_TEXT;
    Text.X = 5;
    Text.Y = 6;
    Text.A = 128;
    Text.Text = MakeSection({{{"hi", 20, 10, {}, RGB(1, 2, 3), 255}}});
    List() = {None, Rect({-5, -5, 10, 10}, RGB(255, 0, 0), 200, 45.0f), Text};
    // Blit types 0 to 2 reach the colour-keyed primitives and 4 to 6 their NoColorKey forms; 3 is
    // left out because it has no built-in primitive.
    for (unsigned BltType : {0u, 1u, 2u, 4u, 5u, 6u}) {
        DrawTask P = Picture("p.png", 1, 2, {0, 0, 8, 9}, BltType, 100);
        P.ScalingX = 2.0f;
        P.ScalingY = 0.5f;
        P.Degree = 90.0f;
        List().push_back(P);
    }
    Draw.DrawTaskList();
    // COLORREF keeps red in the low byte, so RGB(255, 0, 0) prints as 0x0000FF and RGB(1, 2, 3) as
    // 0x030201.
    EXPECT_EQ(Draw.Calls(), (Lines{
                                "_DrawRect({-5, -5, 10, 10}, 0x0000FF, 200, 45)",
                                "_DrawFreeText(hi, 5, 6, 128, font, 10, 0x030201, false, false, 0)",
                                "_Blt(p.png, 1, 2, 100, {0, 0, 8, 9}, 2, 0.5, 90)",
                                "_AddBlt(p.png, 1, 2, 100, {0, 0, 8, 9}, 2, 0.5, 90)",
                                "_SubBlt(p.png, 1, 2, 100, {0, 0, 8, 9}, 2, 0.5, 90)",
                                "_BltNoColorKey(p.png, 1, 2, 100, {0, 0, 8, 9}, 2, 0.5, 90)",
                                "_AddBltNoColorKey(p.png, 1, 2, 100, {0, 0, 8, 9}, 2, 0.5, 90)",
                                "_SubBltNoColorKey(p.png, 1, 2, 100, {0, 0, 8, 9}, 2, 0.5, 90)",
                            }));
}

TEST_F(DrawTaskListTest, GuardsSkipEmptyNamesZeroAlphaAndMalformedRectangles) {
    struct Case {
        DrawTask Task;
        bool Drawn;
    };
    // Each case draws one task alone. A source rectangle may not be inverted or start below zero,
    // and a rect task may not be inverted or have zero alpha; empty rectangles and negative
    // positions still pass.
    const std::vector<Case> Cases = {
        {Picture("", 0, 0, {0, 0, 4, 4}), false},
        {Picture("p", 0, 0, {0, 0, 4, 4}, 0, 0), false},
        {Picture("p", 0, 0, {-1, 0, 4, 4}), false},
        {Picture("p", 0, 0, {0, -1, 4, 4}), false},
        {Picture("p", 0, 0, {4, 0, 3, 4}), false},
        {Picture("p", 0, 0, {0, 4, 4, 3}), false},
        {Picture("p", -50, -50, {3, 3, 3, 3}), true},  // empty source, off the screen: the back-end clips
        {Rect({10, 0, 9, 5}, 0, 255), false},
        {Rect({0, 10, 5, 9}, 0, 255), false},
        {Rect({0, 0, 5, 5}, 0, 0), false},
        {Rect({-20, -20, -10, -10}, 0, 255), true},
        {Rect({5, 5, 5, 5}, 0, 255), true},
    };
    for (size_t i = 0; i < Cases.size(); ++i) {
        Draw.ClearCalls();
        List() = {Cases[i].Task};
        Draw.DrawTaskList();
        EXPECT_EQ(Draw.Calls().size(), Cases[i].Drawn ? 1u : 0u) << "case " << i;
    }
    Draw.ClearCalls();
    // DrawFreeText keeps the same guards when called directly: empty text or zero alpha draws
    // nothing.
    Draw.DrawFreeText(std::string(), 0, 0, 255, "f", 10, 0, false, false, 0.0f);
    Draw.DrawFreeText("x", 0, 0, 0, "f", 10, 0, false, false, 0.0f);
    EXPECT_TRUE(Draw.Calls().empty());
}

TEST_F(DrawTaskListTest, FramedBoxBarsMeetLikeAPinwheelOutsideTheBox) {
    // The body comes first, then the bars clockwise, each spanning its side plus one frame width
    // past one corner. Top {10, 8, 22, 10} reaches right+2 and right {20, 10, 22, 22} reaches
    // bottom+2, so each corner is covered once.
    Draw.DrawBox({10, 10, 20, 20}, RGB(0, 0, 0), 128, 2, RGB(255, 255, 255));
    EXPECT_EQ(Draw.Calls(), (Lines{
                                "_DrawRect({10, 10, 20, 20}, 0x000000, 128, 0)",
                                "_DrawRect({10, 8, 22, 10}, 0xFFFFFF, 128, 0)",
                                "_DrawRect({20, 10, 22, 22}, 0xFFFFFF, 128, 0)",
                                "_DrawRect({8, 20, 20, 22}, 0xFFFFFF, 128, 0)",
                                "_DrawRect({8, 8, 10, 20}, 0xFFFFFF, 128, 0)",
                            }));
    Draw.ClearCalls();
    Draw.DrawBox({10, 10, 20, 20}, RGB(0, 0, 0), 128, 0, RGB(255, 255, 255));
    // A zero frame width draws only the body, and zero alpha draws nothing at all.
    EXPECT_EQ(Draw.Calls(), (Lines{"_DrawRect({10, 10, 20, 20}, 0x000000, 128, 0)"}));
    Draw.ClearCalls();
    Draw.DrawBox({10, 10, 20, 20}, RGB(0, 0, 0), 0, 2, RGB(255, 255, 255));
    EXPECT_TRUE(Draw.Calls().empty());

    // A frame as wide as the integers go stays at their ends instead of wrapping.
    Draw.ClearCalls();
    Draw.DrawBox({0, 0, 10, 10}, 0, 255, UINT_MAX, 0);
    // The top bar's top is 0 minus UINT_MAX and its right 10 plus UINT_MAX; both are clamped,
    // giving {0, INT_MIN, INT_MAX, 0}.
    EXPECT_EQ(Draw.CallsOf("_DrawRect")[1], "_DrawRect({0, -2147483648, 2147483647, 0}, 0x000000, 255, 0)");
}

TEST_F(DrawTaskListTest, UnknownBlitTypeOrKindStopsTheProgram) {
    using tovrel_test::FatalBox;
    using tovrel_test::PrintBoxesWithOwner;
    // The expected fatal box is matched against the engine's window handle, taken before the child
    // process runs.
    const HWND Window = Engine.GetWindowHandle();
    // With no plug-in loaded, blit type 3 and kind 7 have no handler.
    List() = {Picture("p", 0, 0, {0, 0, 1, 1}, 3)};
    EXPECT_EXIT((PrintBoxesWithOwner(), Draw.DrawTaskList()), testing::ExitedWithCode(EXIT_FAILURE),
                FatalBox(Window, U8("存在しない転送方法です！（BltType = 3）")));
    List() = {Picture("p", 0, 0, {0, 0, 1, 1}, 7)};
    EXPECT_EXIT((PrintBoxesWithOwner(), Draw.DrawTaskList()), testing::ExitedWithCode(EXIT_FAILURE),
                FatalBox(Window, U8("存在しない転送方法です！（BltType = 7）")));
    DrawTask Kind;
    Kind.Type = 7;
    List() = {Kind};
    EXPECT_EXIT((PrintBoxesWithOwner(), Draw.DrawTaskList()), testing::ExitedWithCode(EXIT_FAILURE),
                FatalBox(Window, U8("存在しない種類です！（Type = 7）")));
}

// The test plug-in draws kind 7 and blit type 3 (see tests/support/plugins/drawhooks).
TEST_F(DrawTaskListTest, PlugInHooksDrawTheirTasksAndMayGrowTheListUnderTheWalk) {
    nsTovrelLib::LoadPluginsFrom(std::string(TOVREL_TEST_PLUGIN_ROOT) + "/drawhooks");
    DrawTask Kind;
    Kind.Type = 7;
    Kind.X = 11;
    Kind.nArg[0] = 3;  // the hook appends three rectangles to the list
    List() = {Picture("a.png", 1, 1, {0, 0, 2, 2}), Kind, Picture("hooked.png", 4, 5, {0, 0, 6, 7}, 3, 9),
              Picture("b.png", 2, 2, {0, 0, 2, 2})};
    Draw.DrawTaskList();

    // "of 4" is the list's size when the kind hook ran; the blit hook gets the picture's name,
    // position and alpha. Neither hooked task reaches the recorder.
    EXPECT_EQ(Engine.Log().Text(), "kind 7 at 11 of 4\nblt 3 hooked.png 4 5 9\n");
    // The three rectangles appended under the walk are drawn after b.png in the same walk, so the
    // walk does not stop at the size it started with.
    EXPECT_EQ(Draw.Calls(), (Lines{
                                "_Blt(a.png, 1, 1, 255, {0, 0, 2, 2}, 1, 1, 0)",
                                "_Blt(b.png, 2, 2, 255, {0, 0, 2, 2}, 1, 1, 0)",
                                "_DrawRect({0, 0, 1, 1}, 0x000000, 255, 0)",
                                "_DrawRect({1, 0, 2, 1}, 0x000000, 255, 0)",
                                "_DrawRect({2, 0, 3, 1}, 0x000000, 255, 0)",
                            }));
    EXPECT_EQ(List().size(), 7u);

    // Blit type 8 has no hook of its own: that of 3 does not stand in.
    List() = {Picture("p", 0, 0, {0, 0, 1, 1}, 8)};
    EXPECT_EXIT(Draw.DrawTaskList(), testing::ExitedWithCode(EXIT_FAILURE),
                U8("存在しない転送方法です！（BltType = 8）"));
}

TEST_F(DrawTaskListTest, NoEngineOrNoTaskManagerDrawsNothing) {
    Engine.SetTaskManager(nullptr);
    Draw.DrawTaskList();
    // Alone has no engine bound at all, while Draw's engine has lost its task manager.
    tovrel_test::RecordingDrawManager Alone;
    Alone.DrawTaskList();
    EXPECT_TRUE(Draw.Calls().empty());
    EXPECT_TRUE(Alone.Calls().empty());
}

}  // namespace
