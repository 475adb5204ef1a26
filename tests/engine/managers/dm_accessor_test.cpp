// The draw-manager accessor: each slot reaches the draw manager's operation
// of the same name with the same arguments, the clear colour it changes, and
// the checks that stop the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/managers/DrawRig.h"
#include "managers/DMAccessor.h"
#include "support/FakeNovelEngine.h"
#include "support/FatalReport.h"
#include "support/RecordingDrawManager.h"
#include "support/VirtualSlot.h"

using namespace nsTovrelLib::nsDrawManager;
using nsTovrelLib::TextTokenSection;
using tovrel_test::FakeNovelEngine;
using tovrel_test::FatalBox;
using tovrel_test::MakeSection;
using tovrel_test::PrintBoxesWithOwner;
using tovrel_test::RecordingDrawManager;

namespace {

// The fixture joins Engine and Draw to each other and points the single accessor at Engine; the
// destructor clears it again.
class DrawAccessor : public testing::Test {
protected:
    DrawAccessor() {
        Engine.SetDrawManager(&Draw);
        Engine.SetWindowHandle(reinterpret_cast<HWND>(0x5150));
        Draw.SetNovelEngine(&Engine);
        SetDMAccessor(&Engine);
    }
    // The accessor outlives every test: it must not keep this engine.
    ~DrawAccessor() override { SetDMAccessor(nullptr); }

    FakeNovelEngine Engine;
    RecordingDrawManager Draw;
    // Initialised before the constructor body calls SetDMAccessor. This works because
    // GetDMAccessor answers the same object whatever engine is set, as
    // IsOneObjectWhateverEngineItServes checks.
    IDMAccessor* const A = GetDMAccessor();
};

using DrawAccessorDeathTest = DrawAccessor;

#if defined(TOVREL_VIRTUAL_SLOTS)
using tovrel_test::ExpectInOrder;
using tovrel_test::VirtualSlot;

// The static_casts pick the const char* overload of each blit operation and each of the three
// DrawFreeText forms, since a bare &I::Blt would be ambiguous. The order of the list is the
// expected slot order, starting from 0 at Clear.
TEST(DrawAccessorLayout, OperationsSitInTheirSlotsWithoutADestructor) {
    using I = IDMAccessor;
    using Blit = void (I::*)(const char*, int, int, BYTE, RECT, float, float, float);
    const std::vector<long> Slots = {
        VirtualSlot(&I::Clear),
        VirtualSlot(&I::ResetClearColor),
        VirtualSlot(&I::GetClearColor),
        VirtualSlot(&I::SetClearColor),
        VirtualSlot(static_cast<Blit>(&I::Blt)),
        VirtualSlot(static_cast<Blit>(&I::AddBlt)),
        VirtualSlot(static_cast<Blit>(&I::SubBlt)),
        VirtualSlot(static_cast<Blit>(&I::BltNoColorKey)),
        VirtualSlot(static_cast<Blit>(&I::AddBltNoColorKey)),
        VirtualSlot(static_cast<Blit>(&I::SubBltNoColorKey)),
        VirtualSlot(static_cast<void (I::*)(const char*, int, int, BYTE, const char*, int, COLORREF, bool, bool,
                                            float)>(&I::DrawFreeText)),
        VirtualSlot(static_cast<void (I::*)(const TextTokenSection&, int, int, BYTE, COLORREF)>(&I::DrawFreeText)),
        VirtualSlot(static_cast<void (I::*)(const TextTokenSection&, int, int, BYTE)>(&I::DrawFreeText)),
        VirtualSlot(&I::DrawRect),
        VirtualSlot(&I::DrawBox),
    };
    ExpectInOrder(Slots, 0);
    EXPECT_FALSE(std::has_virtual_destructor_v<I>);
    // A third member in DMAccessor would change this size and fail the test.
    EXPECT_EQ(sizeof(DMAccessor), 2 * sizeof(void*));  // the table and the engine
}
#endif

TEST_F(DrawAccessor, IsOneObjectWhateverEngineItServes) {
    // Cleared first, so Before is read while no engine is set; it must still equal the pointer
    // read after an engine is set.
    SetDMAccessor(nullptr);
    IDMAccessor* Before = GetDMAccessor();
    SetDMAccessor(&Engine);
    EXPECT_EQ(GetDMAccessor(), Before);
    EXPECT_EQ(Before, static_cast<IDMAccessor*>(&g_DMAccessor));
    EXPECT_EQ(g_DMAccessor.m_pEngine, &Engine);
}

// The scripted background is blue. The accessor's red holds across a frame's own Clear until
// ResetClearColor brings back the blue.
TEST_F(DrawAccessor, ClearColourHoldsUntilResetToTheScriptedBackground) {
    Draw.SetBackColor(RGB(0, 0, 255));
    Draw.ResetClearColor();
    A->SetClearColor(RGB(255, 0, 0));
    EXPECT_EQ(A->GetClearColor(), RGB(255, 0, 0));
    Draw.Clear();  // as every frame begins
    A->Clear();
    A->ResetClearColor();
    EXPECT_EQ(A->GetClearColor(), RGB(0, 0, 255));
    A->Clear();
    // COLORREF keeps red in the low byte, so RGB(255, 0, 0) prints as 0x0000FF and RGB(0, 0, 255)
    // as 0xFF0000. That means both clears before the reset use red, and the last one uses blue.
    EXPECT_EQ(Draw.Calls(), (std::vector<std::string>{"_Clear(0x0000FF)", "_Clear(0x0000FF)", "_Clear(0xFF0000)"}));
}

// What a slot draws is what the draw manager's own operation draws for the
// same arguments, guards included.
TEST_F(DrawAccessor, EachSlotDrawsAsTheDrawManagerOperation) {
    const RECT Src = {0, 0, 32, 16};
    // Left 10 is past right 5, so every guard that checks the rectangle must reject it.
    const RECT Bad = {10, 0, 5, 16};
    // One token in its own green, so that the one-colour form shows itself.
    const TextTokenSection Text = MakeSection({{{"ab", 20, 10, {}, RGB(0, 255, 0)}}});
    // Each case pairs an accessor call with the identical call made straight on a BaseDrawManager.
    struct Case {
        const char* Name;
        std::function<void(IDMAccessor&)> ThroughAccessor;
        std::function<void(BaseDrawManager&)> Direct;
    };
    // The order of these cases indexes Seen below: 7 is the one-colour text and 8 is the
    // own-colour text.
    const std::vector<Case> Cases = {
        {"Blt", [&](IDMAccessor& X) { X.Blt("a.png", 1, 2, 200, Src, 1.5f, 2, 30); },
         [&](BaseDrawManager& D) { D.Blt("a.png", 1, 2, 200, Src, 1.5f, 2, 30); }},
        {"AddBlt", [&](IDMAccessor& X) { X.AddBlt("a.png", 3, 4, 255, Src, 1, 1, 0); },
         [&](BaseDrawManager& D) { D.AddBlt("a.png", 3, 4, 255, Src, 1, 1, 0); }},
        {"SubBlt", [&](IDMAccessor& X) { X.SubBlt("a.png", 5, 6, 255, Src, 1, 1, 0); },
         [&](BaseDrawManager& D) { D.SubBlt("a.png", 5, 6, 255, Src, 1, 1, 0); }},
        {"BltNoColorKey", [&](IDMAccessor& X) { X.BltNoColorKey("a.png", 7, 8, 9, Src, 1, 1, 0); },
         [&](BaseDrawManager& D) { D.BltNoColorKey("a.png", 7, 8, 9, Src, 1, 1, 0); }},
        {"AddBltNoColorKey", [&](IDMAccessor& X) { X.AddBltNoColorKey("a.png", 7, 8, 9, Src, 1, 1, 0); },
         [&](BaseDrawManager& D) { D.AddBltNoColorKey("a.png", 7, 8, 9, Src, 1, 1, 0); }},
        {"SubBltNoColorKey", [&](IDMAccessor& X) { X.SubBltNoColorKey("a.png", 7, 8, 9, Src, 1, 1, 0); },
         [&](BaseDrawManager& D) { D.SubBltNoColorKey("a.png", 7, 8, 9, Src, 1, 1, 0); }},
        {"plain text",
         [&](IDMAccessor& X) { X.DrawFreeText("hi", 10, 20, 128, "font", 24, RGB(1, 2, 3), true, false, 45); },
         [&](BaseDrawManager& D) { D.DrawFreeText("hi", 10, 20, 128, "font", 24, RGB(1, 2, 3), true, false, 45); }},
        {"one-colour text", [&](IDMAccessor& X) { X.DrawFreeText(Text, 10, 20, 255, RGB(9, 9, 9)); },
         [&](BaseDrawManager& D) { D.DrawFreeText(Text, 10, 20, 255, RGB(9, 9, 9)); }},
        {"own-colour text", [&](IDMAccessor& X) { X.DrawFreeText(Text, 10, 20, 255); },
         [&](BaseDrawManager& D) { D.DrawFreeText(Text, 10, 20, 255); }},
        {"DrawRect",
         [&](IDMAccessor& X) {
             X.DrawRect({1, 2, 30, 40}, RGB(4, 5, 6), 77, 12);
         },
         [&](BaseDrawManager& D) {
             D.DrawRect({1, 2, 30, 40}, RGB(4, 5, 6), 77, 12);
         }},
        {"DrawBox",
         [&](IDMAccessor& X) {
             X.DrawBox({10, 10, 50, 40}, RGB(4, 5, 6), 255, 2, RGB(7, 8, 9));
         },
         [&](BaseDrawManager& D) {
             D.DrawBox({10, 10, 50, 40}, RGB(4, 5, 6), 255, 2, RGB(7, 8, 9));
         }},
    };
    std::vector<std::vector<std::string>> Seen;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A fresh recorder for each case holds only that case's direct output, and it needs no
        // engine.
        RecordingDrawManager Expected;
        C.Direct(Expected);
        Draw.ClearCalls();
        C.ThroughAccessor(*A);
        // A non-empty record keeps the equality below from passing with nothing drawn.
        EXPECT_FALSE(Draw.Calls().empty());
        EXPECT_EQ(Draw.Calls(), Expected.Calls());
        Seen.push_back(Draw.Calls());
    }
    // The two laid-out forms are told apart by the colour drawn.
    EXPECT_NE(Seen[7], Seen[8]);

    // Empty or null file names, alpha 0, inverted rectangles and null or empty text must all be
    // rejected before anything reaches Draw.
    Draw.ClearCalls();
    A->Blt("", 0, 0, 255, Src, 1, 1, 0);
    A->Blt(nullptr, 0, 0, 255, Src, 1, 1, 0);
    A->AddBlt("a.png", 0, 0, 0, Src, 1, 1, 0);
    A->SubBltNoColorKey("a.png", 0, 0, 255, Bad, 1, 1, 0);
    A->DrawFreeText(nullptr, 0, 0, 255, nullptr, 20, 0, false, false, 0);
    A->DrawFreeText("", 0, 0, 255, "font", 20, 0, false, false, 0);
    A->DrawRect(Bad, 0, 255, 0);
    EXPECT_TRUE(Draw.Calls().empty());
}

// With no engine, or an engine whose draw manager is unset, each call must exit with EXIT_FAILURE.
// The fatal message must name the operation's full signature.
TEST_F(DrawAccessorDeathTest, AnEngineWithoutADrawManagerStopsNamingTheOperation) {
    FakeNovelEngine WithoutDrawManager;
    struct Case {
        std::function<void()> Call;
        const char* Text;
    };
    const std::vector<Case> Cases = {
        {[&] { SetDMAccessor(nullptr), A->Clear(); }, "DMAccessor::Clear()"},
        {[&] { SetDMAccessor(nullptr), A->GetClearColor(); }, "DMAccessor::GetClearColor()"},
        {[&] { SetDMAccessor(&WithoutDrawManager), A->SetClearColor(0); }, "DMAccessor::SetClearColor(COLORREF Color)"},
        {[&] { SetDMAccessor(nullptr), A->SubBltNoColorKey("a", 0, 0, 255, {}, 1, 1, 0); },
         "DMAccessor::SubBltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, "
         "float ScalingY, float Degree)"},
        {[&] { SetDMAccessor(nullptr), A->DrawFreeText(TextTokenSection(), 0, 0, 255); },
         "DMAccessor::DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A)"},
        {[&] { SetDMAccessor(&WithoutDrawManager), A->DrawBox({}, 0, 255, 1, 0); },
         "DMAccessor::DrawBox(RECT Rect, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        // The expected output pattern is built by FatalBox from the signature text.
        EXPECT_EXIT((PrintBoxesWithOwner(), C.Call()), testing::ExitedWithCode(EXIT_FAILURE),
                    FatalBox(nullptr, C.Text));
    }
}

}  // namespace
