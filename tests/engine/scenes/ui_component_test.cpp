// The bar and the button over a player engine with the recording back-ends:
// each frame a scripted mouse snapshot goes in, and the control's answer,
// the sounds it played and the boxes and text it drew come out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/MakeRect.h"
#include "scenes/UICBarDraw.h"
#include "scenes/UICButtonDraw.h"
#include "support/FatalReport.h"
#include "support/ReportRecorder.h"
#include "support/TestNovelPlayer.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;
using nsComponent::IUIComponent;
using nsComponent::UICBarDraw;
using nsComponent::UICButtonDraw;

// Fill colours that name the look they belong to.
constexpr COLORREF kFill[4] = {0x0000A0, 0x0000A1, 0x0000A2, 0x0000A3};

class Controls : public testing::Test {
protected:
    // One frame of a control: the snapshot, its update, then its drawing.
    // Answers the update's result; the drawn calls and the sounds played go
    // to Drawn and Played.
    bool Frame(IUIComponent& Control, const MouseSnapshot& Mouse) {
        m_Player.Input().Queue(Mouse);
        m_Player.Input().Update();
        m_Player.Draw().ClearCalls();
        m_Player.Sound().ClearLog();
        const bool Result = Control.Update();
        Control.Draw();
        Drawn = m_Player.Draw().CallsOf("_DrawRect");
        for (const std::string& Text : m_Player.Draw().CallsOf("_DrawFreeText")) Drawn.push_back(Text);
        for (const std::string& Call : m_Player.Sound().Actions())
            if (Call.rfind("_PlaySE", 0) == 0) Played.push_back(Call.substr(8, Call.size() - 9));
        return Result;
    }

    // The look of the last frame, from the colour of its first filled box.
    char Look() const {
        if (Drawn.empty()) return '-';
        for (int i = 0; i < 4; ++i)
            if (Drawn[0].find(std::string("0x0000A") + char('0' + i)) != std::string::npos) return char('0' + i);
        return '?';
    }

    // A run of snapshots: the results as T and F, the looks as 0 to 3.
    void Run(IUIComponent& Control, const std::vector<MouseSnapshot>& Mice, std::string& Results, std::string& Looks) {
        for (const MouseSnapshot& Mouse : Mice) {
            Results += Frame(Control, Mouse) ? 'T' : 'F';
            Looks += Look();
        }
    }

    UICButtonDraw MakeButton() {
        UICButtonDraw Button(&m_Player);
        Button.SetRect(MakeRect(360, 80, 220, 40), 255);
        Button.SetSE("cur.wav", "clk.wav");
        Button.SetFillColor(kFill[0], kFill[1], kFill[2], kFill[3]);
        return Button;
    }

    ReportRecorder m_Quiet;
    TestNovelPlayer m_Player;
    std::vector<std::string> Drawn;
    std::vector<std::string> Played;
};

// The box widened by the frame, edges included, as the pointer and the look
// see it.
TEST_F(Controls, ButtonHitBoxIsItsRectangleWidenedByTheFrame) {
    struct Case {
        int X, Y;
        char Look;
    };
    for (const Case& C : std::vector<Case>{{358, 100, '0'},
                                           {359, 100, '1'},
                                           {581, 100, '1'},
                                           {582, 100, '0'},
                                           {400, 78, '0'},
                                           {400, 79, '1'},
                                           {400, 121, '1'},
                                           {400, 122, '0'}}) {
        UICButtonDraw Button = MakeButton();
        Frame(Button, {.X = C.X, .Y = C.Y});
        EXPECT_EQ(Look(), C.Look) << C.X << ", " << C.Y;
    }
    UICButtonDraw Wide = MakeButton();
    Wide.SetFrameWidth(5);
    Frame(Wide, {.X = 355, .Y = 125});
    EXPECT_EQ(Look(), '1');
}

// A click is a press that starts over the button and a release over it with
// the pointer never off it in between; the result is true on the release
// only. The cursor sound plays on each entry, the click sound on the press.
TEST_F(Controls, ButtonClicksOnlyOnAPressAndReleaseOverIt) {
    const MouseSnapshot Out{.X = 300, .Y = 100}, In{.X = 400, .Y = 100}, In2{.X = 410, .Y = 110};
    const MouseSnapshot OutDown{.L = true, .X = 300, .Y = 100}, InDown{.L = true, .X = 400, .Y = 100};
    struct Case {
        const char* Name;
        std::vector<MouseSnapshot> Mice;
        const char* Results;
        const char* Looks;
        std::vector<std::string> Played;
    };
    const std::vector<Case> Cases = {
        {"press and release over it",
         {Out, In, In2, InDown, InDown, In, In},
         "FFFFFTF",
         "0112211",
         {"cur.wav", "clk.wav"}},
        {"press outside, release over it", {OutDown, InDown, In, In}, "FFFF", "0211", {"cur.wav"}},
        {"press over it, leave, come back",
         {In, InDown, OutDown, InDown, In, InDown, In},
         "FFFFFFT",
         "1202121",
         {"cur.wav", "clk.wav", "cur.wav", "clk.wav"}},
        {"pressed in the frame it enters", {InDown, InDown, In, In}, "FFTF", "2211", {"cur.wav", "clk.wav"}},
    };
    for (const Case& C : Cases) {
        UICButtonDraw Button = MakeButton();
        Played.clear();
        std::string Results, Looks;
        Run(Button, C.Mice, Results, Looks);
        EXPECT_EQ(Results, C.Results) << C.Name;
        EXPECT_EQ(Looks, C.Looks) << C.Name;
        EXPECT_EQ(Played, C.Played) << C.Name;
    }
}

// The box with its frame outside it in the look's colours, then the caption
// centred with a byte as half a cell; a caption wider than its button is
// centred all the same, starting left of it.
TEST_F(Controls, ButtonDrawsItsBoxAndCentredCaption) {
    UICButtonDraw Button(&m_Player);
    Button.SetRect(MakeRect(360, 80, 220, 40), 200);
    Button.SetText("ゲーム終了", "ＭＳ ゴシック", 20);
    Frame(Button, {.X = 400, .Y = 100});
    EXPECT_EQ(Drawn, (std::vector<std::string>{
                         "_DrawRect({360, 80, 580, 120}, 0x000000, 200, 0)",
                         "_DrawRect({360, 79, 581, 80}, 0xC0C0C0, 200, 0)",
                         "_DrawRect({580, 80, 581, 121}, 0xC0C0C0, 200, 0)",
                         "_DrawRect({359, 120, 580, 121}, 0xC0C0C0, 200, 0)",
                         "_DrawRect({359, 79, 360, 120}, 0xC0C0C0, 200, 0)",
                         "_DrawFreeText(ゲーム終了, 420, 90, 200, ＭＳ ゴシック, 20, 0xC0C0C0, false, false, 0)",
                     }));

    Button.SetRect(MakeRect(360, 80, 40, 10), 255);
    Button.SetText("ゲーム終了", "Sans", 24);
    Button.SetTextColor(1, 2, 3, 4);
    Frame(Button, {.X = 0, .Y = 0});
    EXPECT_EQ(Drawn.back(), "_DrawFreeText(ゲーム終了, 320, 73, 255, Sans, 24, 0x000001, false, false, 0)");
}

// A control whose alpha was never set draws nothing and still clicks; a
// disabled one answers false, is drawn in its Disable look and keeps its
// state until it is enabled again.
TEST_F(Controls, UnsetAlphaAndDisabledControls) {
    UICButtonDraw Unseen(&m_Player);
    Unseen.SetRect(MakeRect(360, 80, 220, 40), 0);
    std::string Results, Looks;
    Run(Unseen, {{.X = 400, .Y = 100}, {.L = true, .X = 400, .Y = 100}, {.X = 400, .Y = 100}}, Results, Looks);
    EXPECT_EQ(Results, "FFT");
    EXPECT_EQ(Looks, "---");

    UICButtonDraw Button = MakeButton();
    Played.clear();
    Results.clear();
    Looks.clear();
    Frame(Button, {.L = true, .X = 400, .Y = 100});
    Button.SetDisable(true);
    EXPECT_TRUE(Button.IsDisable());
    // Released, moved away and back while disabled: nothing is seen.
    Run(Button, {{.X = 400, .Y = 100}, {.X = 10, .Y = 10}, {.L = true, .X = 400, .Y = 100}}, Results, Looks);
    EXPECT_EQ(Results, "FFF");
    EXPECT_EQ(Looks, "333");
    Button.SetDisable(false);
    // Still held from before: the release over it is a click.
    EXPECT_TRUE(Frame(Button, {.X = 400, .Y = 100}));
    EXPECT_EQ(Played, (std::vector<std::string>{"cur.wav", "clk.wav"}));

    UICBarDraw Bar(&m_Player);
    Bar.SetRect({100, 300, 300, 310}, {-5, -10, 5, 10}, 255);
    Bar.SetFillColor(kFill[0], kFill[1], kFill[2], kFill[3]);
    Bar.SetDisable(true);
    EXPECT_FALSE(Frame(Bar, {.L = true, .X = 150, .Y = 305}));
    EXPECT_EQ(Look(), '3');
    EXPECT_EQ(Bar.GetRate(), 5000u);
}

class ThreeBars : public Controls {
protected:
    UICBarDraw MakeBar(RECT Track) {
        UICBarDraw Bar(&m_Player);
        Bar.SetRect(Track, {-5, -10, 5, 10}, 255);
        Bar.SetSE("cur.wav", "clk.wav");
        Bar.SetFillColor(kFill[0], kFill[1], kFill[2], kFill[3]);
        return Bar;
    }
};

// Pressed at its left edge the bar takes 0; dragged along it follows the
// pointer; past the right end while over the knob it holds 10000; off both
// boxes the drag ends with the last rate. The knob sits on the track's
// middle line at the rate.
TEST_F(ThreeBars, BarIsDraggedAndClampedAtBothEnds) {
    UICBarDraw Bar = MakeBar({100, 300, 300, 310});
    EXPECT_EQ(Bar.GetRate(), 5000u);
    Frame(Bar, {.X = 200, .Y = 296});
    EXPECT_EQ(Look(), '1');  // over the knob box only
    EXPECT_EQ(Drawn[5], "_DrawRect({195, 295, 205, 315}, 0x0000A1, 255, 0)");

    struct Step {
        MouseSnapshot Mouse;
        bool Result;
        unsigned int Rate;
    };
    const std::vector<Step> Steps = {
        {{.L = true, .X = 100, .Y = 305}, true, 0},      {{.L = true, .X = 150, .Y = 309}, true, 2500},
        {{.L = true, .X = 299, .Y = 305}, true, 9950},   {{.L = true, .X = 300, .Y = 305}, true, 10000},
        {{.L = true, .X = 305, .Y = 305}, true, 10000},  {{.L = true, .X = 90, .Y = 350}, false, 10000},
        {{.L = true, .X = 150, .Y = 305}, false, 10000}, {{.X = 150, .Y = 305}, false, 10000},
    };
    for (size_t i = 0; i < Steps.size(); ++i) {
        EXPECT_EQ(Frame(Bar, Steps[i].Mouse), Steps[i].Result) << "step " << i;
        EXPECT_EQ(Bar.GetRate(), Steps[i].Rate) << "step " << i;
    }
    EXPECT_EQ(Played, (std::vector<std::string>{"cur.wav", "clk.wav", "cur.wav"}));
    // The knob drawn at the last rate, in the bar's look.
    EXPECT_EQ(Look(), '1');
    EXPECT_EQ(Drawn[5], "_DrawRect({295, 295, 305, 315}, 0x0000A1, 255, 0)");

    // A track without width takes 0 on it and 10000 right of it.
    UICBarDraw Thin = MakeBar({100, 300, 100, 310});
    EXPECT_TRUE(Frame(Thin, {.L = true, .X = 100, .Y = 305}));
    EXPECT_EQ(Thin.GetRate(), 0u);
    EXPECT_TRUE(Frame(Thin, {.L = true, .X = 101, .Y = 305}));
    EXPECT_EQ(Thin.GetRate(), 10000u);

    // A track far wider than the rate's scale does not overflow.
    UICBarDraw Long = MakeBar({0, 300, 2000000000, 310});
    Frame(Long, {.X = 0, .Y = 0});
    EXPECT_TRUE(Frame(Long, {.L = true, .X = 1500000000, .Y = 305}));
    EXPECT_EQ(Long.GetRate(), 7500u);
}

class OwnedPlayer : public TestNovelPlayer {
public:
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(0x4D2); }
};

TEST(BarRate, AboveTenThousandStopsTheProgram) {
    OwnedPlayer Player;
    UICBarDraw Bar(&Player);
    Bar.SetRate(10000);
    EXPECT_EQ(Bar.GetRate(), 10000u);
    EXPECT_EXIT((PrintBoxesWithOwner(), Bar.SetRate(10001)), testing::ExitedWithCode(EXIT_FAILURE),
                FatalBox(reinterpret_cast<HWND>(0x4D2), "UICBarDraw::SetRate(unsigned int Rate)"));
}

}  // namespace
}  // namespace tovrel_test
