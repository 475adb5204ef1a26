// The built-in update pattern: the characters' layout and stacking, and the
// draw-task list of the front page, sorted by depth with pushes of equal
// depth kept in their order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "managers/CompareDrawTask.h"
#include "managers/ITMAccessor.h"
#include "managers/TaskManager.h"
#include "support/FakeNovelEngine.h"
#include "support/RecordingDrawManager.h"

using namespace nsTovrelLib::nsTaskManager;
using tovrel_test::FakeNovelEngine;
using tovrel_test::RecordingDrawManager;

namespace {

// Wires a fake engine, a recording draw manager and a task manager to each other, so the pattern
// can reach the screen size and the global accessor through the engine.
class BuiltInPattern : public testing::Test {
protected:
    BuiltInPattern() {
        Engine.SetTaskManager(&TM);
        Engine.SetDrawManager(&Draw);
        TM.SetNovelEngine(&Engine);
        TM.LeaveBRCS();  // buttons may be made
    }
    // Engine dies with the fixture, and Show leaves the global accessor pointing at it, so it is
    // cleared here.
    ~BuiltInPattern() override { SetTMAccessor(nullptr); }

    // What the setters wrote becomes the front page.
    void Show() {
        // The accessor must be set before GetTMAccessor is called, or the flip has no engine to go
        // through.
        SetTMAccessor(&Engine);
        GetTMAccessor()->FlipPage();
    }

    // "name x,y z=Z a=A" per task of the list, in list order.
    std::vector<std::string> List() const {
        std::vector<std::string> Lines;
        for (const DrawTask& T : TM.m_TaskList) {
            char Line[128];
            // Rect tasks have no file, so they print as "rect". A line longer than the 128-byte
            // buffer is cut short.
            std::snprintf(Line, sizeof Line, "%s %d,%d z=%d a=%d", T.Type == TYPE_RECT ? "rect" : T.FileName.c_str(),
                          T.X, T.Y, T.Z, int(T.A));
            Lines.push_back(Line);
        }
        return Lines;
    }

    FakeNovelEngine Engine;
    RecordingDrawManager Draw;
    TaskManager TM;
};

// Position, depth and opacity stay at the DrawTask defaults, and both axes get the same scaling.
DrawTask Picture(const char* FileName, RECT Src, float Scaling = 1.0f) {
    DrawTask Task;
    Task.Type = TYPE_GRAPHIC;
    Task.IsShow = true;
    Task.FileName = FileName;
    Task.SrcRect = Src;
    Task.ScalingX = Task.ScalingY = Scaling;
    return Task;
}

// Each sprite takes a 16 by 16 picture from the source origin at scale 1, then a position, and is
// shown last.
void AddShownSprite(TaskManager& TM, const char* Name, const char* FileName, int X, int Y, int Z, unsigned char A) {
    TM.AddSprite(Name);
    TM.SetSpriteGraphic(Name, FileName, 0, 0, 0, 16, 16, 1.0f, 1.0f, 0.0f);
    TM.SetSpritePosition(Name, X, Y, Z, A);
    TM.SetSpriteShow(Name, true);
}

}  // namespace

TEST_F(BuiltInPattern, SmallSceneIsLaidOutAndListedByDepth) {
    TM.RunUpdatePattern();
    EXPECT_TRUE(TM.m_TaskList.empty()) << "the standard pictures start with no kind";

    DrawTask BG = Picture("bg.png", {0, 0, 800, 600});
    BG.X = 5, BG.Y = 6, BG.Z = 77;
    TM.SetBG(BG);
    TM.SetLCh(Picture("l.png", {0, 0, 100, 300}));
    TM.SetCCh(Picture("c.png", {10, 0, 211, 400}));
    TM.SetRCh(Picture("r.png", {0, 0, 100, 450}, 1.5f));

    AddShownSprite(TM, "a_hidden", "hidden.png", 0, 0, 0, 255);
    TM.SetSpriteShow("a_hidden", false);
    AddShownSprite(TM, "b_faded", "faded.png", 7, 8, 150, 128);
    AddShownSprite(TM, "c_clear", "clear.png", 0, 0, 150, 0);
    TM.AddSprite("d_box");
    DrawTask Box;
    Box.Type = TYPE_RECT;
    Box.IsShow = true;
    Box.Z = 100;
    Box.RectPos = {-10, -10, 5, 5};
    TM.SetSpriteDrawTask("d_box", Box);
    AddShownSprite(TM, "e_icon", "icon.png", 1, 2, 150, 255);

    TM.AddButton("btn");
    TM.SetButtonGraphic("btn", "btn.png", 0, 0, 0, 50, 20, 0, 20, 50, 40, 0, 40, 50, 60, 0, 60, 50, 80, 1, 1, 0);
    TM.SetButtonPosition("btn", 3, 4, 150, 255);
    TM.SetButtonShow("btn", true);

    Show();
    // The hidden sprite and the fully clear one (a=0) never reach the list. The layout is
    // bottom-aligned with a margin of 30: l.png is 100x300 at 30, 600-300. r.png is 150x675 after
    // scaling 1.5, at 800-30-150=620, 600-675=-75. c.png is 201 wide, at (800-201)/2=299, rounded
    // down. The background's own Z of 77 gives way to the pattern's depth of 0.
    TM.RunUpdatePattern();
    // Characters of priority 1: the centre over the right over the left.
    // Equal depth and opacity keep the push order: characters, sprites by
    // name, buttons by name.
    const std::vector<std::string> Expected = {
        "bg.png 5,6 z=0 a=255",      "l.png 30,300 z=100 a=255",  "rect 0,0 z=100 a=255",
        "icon.png 1,2 z=150 a=255",  "btn.png 3,4 z=150 a=255",   "faded.png 7,8 z=150 a=128",
        "r.png 620,-75 z=200 a=255", "c.png 299,200 z=300 a=255",
    };
    EXPECT_EQ(List(), Expected);

    // The back page is laid out as well, from its own pictures.
    EXPECT_EQ(TM.m_CCh[0].X, 400);
    // After the flip, index 0 is the back page. Its centre picture is empty, so it lands at
    // 800/2=400 and 600-0=600.
    EXPECT_EQ(TM.m_CCh[0].Y, 600);
    EXPECT_EQ(TM.m_CCh[0].Z, 300);

    TM.RunUpdatePattern();
    EXPECT_EQ(List(), Expected) << "each frame builds the list anew";
}

TEST_F(BuiltInPattern, AnyNumberOfSpritesAndButtonsKeepTheirOrderAtEqualDepth) {
    constexpr int kCount = 1100;
    char Name[16];
    for (int i = 0; i < kCount; ++i) {
        // Zero-padding makes name order match i, so the expected order can be computed from the
        // index.
        std::snprintf(Name, sizeof Name, "s%04d", i);
        AddShownSprite(TM, Name, "s.png", i, 0, 0, 255);
        std::snprintf(Name, sizeof Name, "b%04d", i);
        TM.AddButton(Name);
        TM.SetButtonGraphic(Name, "b.png", 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0);
        TM.SetButtonPosition(Name, i, 1, 0, 255);
        TM.SetButtonShow(Name, true);
    }
    Show();
    TM.RunUpdatePattern();

    // ASSERT stops at the first wrong task instead of reporting up to 2200 failures.
    ASSERT_EQ(TM.m_TaskList.size(), size_t(2 * kCount));
    for (int i = 0; i < 2 * kCount; ++i) {
        const DrawTask& T = TM.m_TaskList[i];
        ASSERT_EQ(T.X, i % kCount) << "task " << i;
        // X gives the index and Y tells the kind: all sprites (Y 0) come before all buttons (Y 1).
        ASSERT_EQ(T.Y, i < kCount ? 0 : 1) << "task " << i;
    }
}

TEST_F(BuiltInPattern, BothPagesStackByTheFrontPagesPriority) {
    struct Row {
        unsigned int Priority;
        int L, C, R;
    };
    // Each priority from 0 to 5 gives a different arrangement of the depths 100, 200 and 300 over
    // left, centre and right.
    const Row Rows[] = {
        {0, 100, 200, 300}, {1, 100, 300, 200}, {2, 200, 100, 300},
        {3, 300, 100, 200}, {4, 300, 200, 100}, {5, 200, 300, 100},
    };
    SetTMAccessor(&Engine);
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Priority);
        TM.SetChPriority(R.Priority);
        Show();
        // The back page holds another priority, so equal depths on both pages show that the front
        // page's value decides.
        ASSERT_NE(TM.m_ChPriority[TM.BackPage()], R.Priority);
        GetTMAccessor()->LayoutCharacters();
        for (unsigned int Page = 0; Page < 2; ++Page) {
            EXPECT_EQ(TM.m_LCh[Page].Z, R.L);
            EXPECT_EQ(TM.m_CCh[Page].Z, R.C);
            EXPECT_EQ(TM.m_RCh[Page].Z, R.R);
        }
    }
}

TEST_F(BuiltInPattern, LayoutFollowsTheScreenAndStaysInRangeWhereItWouldWrap) {
    Draw.SetScreenSize(640, 480);
    TM.SetChMargin(1000);  // wider than the screen
    TM.SetBGZ(-5);
    // At a scale of 1e30 the picture's height overflows int32, and Y is pinned to the smallest
    // int32 instead of wrapping.
    TM.SetLCh(Picture("l.png", {0, 0, 100, 300}, 1e30f));
    TM.SetCCh(Picture("c.png", {0, 0, 200, 100}));
    TM.SetRCh(Picture("r.png", {0, 0, 100, 100}));
    Show();
    TM.RunUpdatePattern();

    const unsigned int P = TM.m_Page;
    EXPECT_EQ(TM.m_LCh[P].X, 1000);
    EXPECT_EQ(TM.m_LCh[P].Y, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TM.m_CCh[P].X, 220);
    EXPECT_EQ(TM.m_CCh[P].Y, 380);
    // The margin is wider than the screen, so the right character lands at 640-1000-100=-460.
    EXPECT_EQ(TM.m_RCh[P].X, 640 - 1000 - 100);
    // SetBGZ reaches both pages, not just the front.
    EXPECT_EQ(TM.m_BG[0].Z, -5);
    EXPECT_EQ(TM.m_BG[1].Z, -5);
}

TEST(CompareDrawTask, DepthThenSecondDepthThenTheMoreOpaqueFirst) {
    struct Case {
        int32_t Za, Zb;
        uint32_t ZZa, ZZb;
        unsigned char Aa, Ab;
        bool AFirst;
    };
    // The 0x80000000u case puts B first, so ZZ is compared unsigned. The last case checks that
    // equal tasks give false, which a strict ordering for sorting requires.
    const Case Cases[] = {
        {-3, 5, 9, 0, 0, 255, true},   {5, -3, 0, 0, 255, 255, false},
        {0, 0, 0, 1, 0, 255, true},    {0, 0, 0x80000000u, 1, 255, 255, false},
        {0, 0, 0, 0, 255, 128, true},  {0, 0, 0, 0, 128, 255, false},
        {0, 0, 0, 0, 255, 255, false},
    };
    for (const Case& C : Cases) {
        DrawTask A, B;
        A.Z = C.Za, B.Z = C.Zb, A.ZZ = C.ZZa, B.ZZ = C.ZZb, A.A = C.Aa, B.A = C.Ab;
        EXPECT_EQ(CompareDrawTask(A, B), C.AFirst) << C.Za << " " << C.Zb << " " << C.ZZa << " " << C.ZZb;
    }
}
