/*
 * RevealPage wires a local fake engine with fresh task, text and input managers around the
 * caller's draw manager. It styles a text window, builds a one-message script, and runs the
 * command list one frame at a time. Each frame is drawn and read until the draw manager switches
 * to the click cursor. ExpectRevealKeepsEveryShownPixel compares the partial frames pixel by pixel
 * with the blank and whole ones.
 */
#include "support/RevealFrames.h"

#include <gtest/gtest.h>

#include "managers/TaskManager.h"
#include "managers/TextManager.h"
#include "support/FakeNovelEngine.h"
#include "support/ObjectFixture.h"
#include "support/ScriptedInputManager.h"
#include "support/TestClock.h"

namespace tovrel_test {

namespace {

// The click cursor shows once the page is whole.
constexpr int kClickCursor = 1;
// Milliseconds a character, and so a frame.
constexpr int kInterval = 10;

}  // namespace

RevealedPage RevealPage(nsTovrelLib::nsDrawManager::BaseDrawManager& Draw, const std::string& Message,
                        const ReadFrame& Read) {
    FakeNovelEngine Engine;
    nsTovrelLib::nsTaskManager::TaskManager Tasks;
    nsTovrelLib::nsTextManager::TextManager Text;
    ScriptedInputManager Input;
    Tasks.SetNovelEngine(&Engine);
    Engine.SetTaskManager(&Tasks);
    Engine.SetTextManager(&Text);
    Engine.SetInputManager(&Input);
    Engine.SetDrawManager(&Draw);
    // Draw now points at the local Engine, so the last step of RevealPage sets it back to null
    // before Engine ends.
    Draw.SetNovelEngine(&Engine);

    Draw.SetTextWindow(RECT{25, 425, 775, 575}, RGB(20, 30, 60), 176, 2, RGB(255, 220, 230));
    Draw.SetTextWindowShow(true);
    Draw.SetTextPosition(40, 450);
    Draw.SetTextWidth(720);
    Draw.SetTextHeight(120);
    Draw.SetTextFont("ＭＳ ゴシック");
    Draw.SetTextFontSize(25);
    Draw.SetRubyFont("ＭＳ ゴシック");
    Draw.SetRubyFontSize(10);
    Draw.SetTextColor(RGB(255, 255, 255));
    Draw.SetTextSpeed(kInterval);

    RevealedPage Page;
    std::string Error;
    const bool Built = ObjectFixture::Build("message \"" + Message + "\"\nend\n", Engine, Engine.Commands(),
                                            Engine.LabelHeap(), Engine.SymbolHeap(), Error);
    EXPECT_TRUE(Built) << Error;
    // A failed build returns a page with every vector empty, which
    // ExpectRevealKeepsEveryShownPixel then rejects.
    if (!Built) return Page;
    Engine.Commands().SetIterator(0);

    // Read runs after the window, name and text are drawn and before Present, once per frame,
    // including the blank one.
    auto Shown = [&] {
        Draw.Clear();
        Draw.DrawTextWindow();
        Draw.DrawName();
        Draw.DrawText();
        std::vector<uint32_t> Frame = Read();
        Draw.Present();
        return Frame;
    };
    Page.Blank = Shown();
    TestClock Clock;
    // At most 1000 frames. If the cursor never switches, Whole stays empty and the check reports
    // that the page never showed whole.
    for (int Frame = 0; Frame < 1000; ++Frame) {
        Input.Queue(MouseSnapshot{});
        Input.Update();
        Input.CountDownWait();
        Engine.Commands().Run();
        std::vector<uint32_t> Picture = Shown();
        // The frame that shows the click cursor becomes Whole and is not added to Partial.
        if (Draw.m_TextCursorMode == kClickCursor) {
            Page.Whole = std::move(Picture);
            break;
        }
        Page.Partial.push_back(std::move(Picture));
        // The clock moves 10 ms a frame, the text speed set above.
        Clock.Advance(kInterval);
    }
    Draw.SetNovelEngine(nullptr);
    return Page;
}

void ExpectRevealKeepsEveryShownPixel(const RevealedPage& Page, int Width, int Top, unsigned FirstRubyFrame) {
    ASSERT_FALSE(Page.Partial.empty());
    ASSERT_EQ(Page.Whole.size(), Page.Blank.size()) << "the page never showed whole";
    size_t Before = 0;
    for (size_t f = 0; f < Page.Partial.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f << " of " << Page.Partial.size());
        const std::vector<uint32_t>& Frame = Page.Partial[f];
        ASSERT_EQ(Frame.size(), Page.Blank.size());
        size_t Inked = 0, Elsewhere = 0, OverTheLine = 0;
        for (size_t i = 0; i < Frame.size(); ++i) {
            if (Frame[i] == Page.Blank[i]) continue;
            ++Inked;
            if (Frame[i] != Page.Whole[i]) ++Elsewhere;
            // i / Width is the pixel's row. With Width 800 and Top 450, pixel 359999 is row 449
            // and counts as over the line.
            if (int(i / size_t(Width)) < Top) ++OverTheLine;
        }
        EXPECT_EQ(Elsewhere, 0u) << "inked pixels that the whole page has otherwise";
        EXPECT_GT(Inked, 0u);
        // Before starts at 0, so the first frame only has to ink something.
        EXPECT_GE(Inked, Before) << "a frame shows less than the one before";
        // With FirstRubyFrame 3, frames 0 to 2 must ink nothing above Top, and every frame from 3
        // on must ink some.
        if (f < FirstRubyFrame) {
            EXPECT_EQ(OverTheLine, 0u) << "a ruby over a base that is not whole yet";
        } else {
            EXPECT_GT(OverTheLine, 0u) << "no ruby over its whole base";
        }
        Before = Inked;
    }
}

}  // namespace tovrel_test
