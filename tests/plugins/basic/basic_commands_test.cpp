/*
 * Tests the basic plug-in's script commands through a FakeNovelEngine. SetUp loads the plug-ins
 * from the program folder and TearDown unloads them, so every engine lives inside a test body and
 * is gone before the unload. Build turns a script description into the engine's command list,
 * label heap and symbol heap through ObjectFixture. The tests then run commands one frame at a
 * time against a test clock. They check the command index, the variable heaps, what the draw
 * manager received, the scene stack, or each command's printed form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ICmd_Base.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/FakeNovelEngine.h"
#include "support/ObjectFixture.h"
#include "support/RecordingDrawManager.h"
#include "support/RecordingTextStream.h"
#include "support/ReportRecorder.h"
#include "support/TestClock.h"

using tovrel_test::FakeNovelEngine;

namespace {

class BasicCommands : public testing::Test {
protected:
    void SetUp() override {
        nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        // Checks that loading found the plug-in. A fatal failure here skips the test body, so no
        // test runs against an empty registry.
        ASSERT_TRUE(nsTovrelLib::Registries().PFactoryMap.count(8)) << "basic plug-in not found";
    }
    void TearDown() override { nsTovrelLib::UnloadPlugins(); }

    // The engine is made in the test body, so that its commands are released
    // before the plug-in is unloaded.
    void Build(FakeNovelEngine& E, const char* Description) {
        std::string Error;
        ASSERT_TRUE(tovrel_test::ObjectFixture::Build(Description, E, E.Commands(), E.LabelHeap(), E.SymbolHeap(),
                                                      Error))
            << Error;
    }

    // Runs the current command Steps times, a frame of FrameTime
    // milliseconds each, and gives the index after each.
    std::vector<int> Steps(FakeNovelEngine& E, int Steps, DWORD FrameTime = 10) {
        // Run comes before Advance, so the n-th run of a command sees (n-1)*FrameTime ms since its
        // first run. With the default 10 ms, a "wait 10" stays on its first run and goes on at its
        // second.
        std::vector<int> Indices;
        for (int i = 0; i < Steps; ++i) {
            E.Commands().Run();
            Clock.Advance(FrameTime);
            Indices.push_back(E.Commands().GetIterator());
        }
        return Indices;
    }

    tovrel_test::ReportRecorder Quiet;
    tovrel_test::TestClock Clock;
};

}  // namespace

TEST_F(BasicCommands, EachCommandMovesTheIndexStackItself) {
    tovrel_test::RecordingDrawManager Draw;
    FakeNovelEngine E;
    E.SetDrawManager(&Draw);
    Build(E,
          "@start:\n"         // 0
          "set local x 2\n"   // 0
          "call @sub\n"       // 1
          "if @yes x 3 ==\n"  // 2
          "text \"no\"\n"     // 3
          "@yes:\n"
          "wait 10\n"             // 4
          "text \"A\" \"yes\"\n"  // 5
          "jump @start\n"         // 6
          "@sub:\n"
          "set global x x 1 +\n"  // 7: the local x is read
          "set local x x 1 +\n"   // 8
          "return\n");            // 9
    E.Commands().SetIterator(E.LabelHeap().Get("@start"));
    // Trace: set (1), call (7), global x = local 2 + 1 = 3 (8), local x = 3 (9), return to 2, "if
    // x 3 ==" holds so it jumps to 4, wait stays one frame (4, 4), text (5), jump (6) back to 0.
    EXPECT_EQ(Steps(E, 10), (std::vector<int>{1, 7, 8, 9, 2, 4, 4, 5, 6, 0}));
    EXPECT_EQ(E.LocalVariableHeap().Get("x"), 3);
    EXPECT_EQ(E.GlobalVariableHeap().Get("x"), 3);

    // The call left its return point below the subroutine, and return took
    // the subroutine's entry off again: the stack is back to one entry.
    tovrel_test::RecordingTextStream Stack;
    // PrintIterators gives the number of entries on the index stack. A single entry shows that
    // call and return balanced.
    EXPECT_EQ(E.Commands().PrintIterators(&Stack), 1);

    // The second pass sets x to 2 again and goes the same way; the wait
    // counts its time afresh.
    EXPECT_EQ(Steps(E, 10), (std::vector<int>{1, 7, 8, 9, 2, 4, 4, 5, 6, 0}));
}

TEST_F(BasicCommands, TextIsLaidOutInTheDrawManagersFontsAndShown) {
    tovrel_test::RecordingDrawManager Draw;
    FakeNovelEngine E;
    E.SetDrawManager(&Draw);
    Draw.SetNovelEngine(&E);
    Draw.SetNameFontSize(20);
    Draw.SetTextFontSize(24);
    Draw.SetTextColor(RGB(1, 2, 3));
    Build(E, "text \"ミナ\" \"こんにちは\"\ntext \"ok\"\n");
    E.Commands().SetIterator(0);
    E.Commands().Run();
    EXPECT_EQ(E.Commands().GetIterator(), 1);
    ASSERT_EQ(Draw.GetName().size(), 1u);
    ASSERT_EQ(Draw.GetText().size(), 1u);
    const nsTovrelLib::TextToken& Name = Draw.GetName().at(0).at(0);
    const nsTovrelLib::TextToken& Text = Draw.GetText().at(0).at(0);
    EXPECT_EQ(Name.Text, "ミナ");
    // Pixel widths here are character count times font size in this recording draw manager.
    EXPECT_EQ(Name.Width, 40u);  // two double-byte characters, each a 20-pixel square
    EXPECT_EQ(Name.Height, 20u);
    EXPECT_EQ(Text.Text, "こんにちは");
    // Five characters at 24 pixels each.
    EXPECT_EQ(Text.Width, 120u);
    EXPECT_EQ(Text.Height, 24u);
    EXPECT_EQ(Text.Color, RGB(1, 2, 3));
    EXPECT_EQ(Text.FontName, Draw.GetTextFont());
    EXPECT_EQ(Text.A, 255);

    // Narration has no name.
    E.Commands().Run();
    EXPECT_TRUE(Draw.GetName().empty());
    EXPECT_EQ(Draw.GetText().at(0).at(0).Text, "ok");
}

TEST_F(BasicCommands, ConditionThatHoldsJumpsAndOneThatFailsGoesOn) {
    FakeNovelEngine E;
    Build(E,
          "if @target flag\n"
          "end\n"
          "@target:\n"
          "end\n");
    E.LocalVariableHeap().Set("flag", 0);
    E.Commands().SetIterator(0);
    // A flag of 0 falls through to index 1. The later -5 shows that any nonzero value, negative
    // included, takes the jump.
    E.Commands().Run();
    EXPECT_EQ(E.Commands().GetIterator(), 1);
    E.LocalVariableHeap().Set("flag", -5);
    E.Commands().SetIterator(0);
    E.Commands().Run();
    EXPECT_EQ(E.Commands().GetIterator(), 2);
}

TEST_F(BasicCommands, WaitOfZeroGoesOnAtOnceAndInitForgetsTheTimeWaited) {
    FakeNovelEngine E;
    Build(E, "wait 0\nwait 20\nend\n");
    E.Commands().SetIterator(0);
    EXPECT_EQ(Steps(E, 1), (std::vector<int>{1}));
    // "wait 20" at 10 ms frames sees 0 and then 10 ms elapsed, so it stays both times.
    EXPECT_EQ(Steps(E, 2), (std::vector<int>{1, 1}));
    E.Commands().Init();  // as when the engine resets
    E.Commands().SetIterator(1);
    // After Init the wait starts counting again from its next run. It sees 0, 10 and 20 ms, and
    // goes on only at the third run.
    EXPECT_EQ(Steps(E, 3), (std::vector<int>{1, 1, 2}));
}

// A wait counts the clock's milliseconds from its first frame: it goes on in
// the first frame 100 ms or more after that, whatever the frame rate; the
// clock may wrap meanwhile.
TEST_F(BasicCommands, WaitTakesItsMillisecondsAtAnyFrameRate) {
    const struct {
        DWORD Start, FrameTime;
        int Frames;  // frames the script stays on the wait
    } Cases[] = {{0, 33, 4}, {0, 3, 34}, {0, 100, 1}, {0xFFFFFFF0u, 5, 20}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.FrameTime << " ms a frame from " << C.Start);
        Clock.Set(C.Start);
        FakeNovelEngine E;
        Build(E, "wait 100\nend\n");
        E.Commands().SetIterator(0);
        std::vector<int> Expected(size_t(C.Frames), 0);
        Expected.push_back(1);
        EXPECT_EQ(Steps(E, C.Frames + 1, C.FrameTime), Expected);
    }
}

TEST_F(BasicCommands, EndAsksTheProgramToCloseAndStaysWhereItIs) {
    FakeNovelEngine E;
    Build(E, "end\n");
    E.Commands().SetIterator(0);
    E.Commands().Run();
    // End only pushes the exit scene. It does not advance the index, so a further Run would meet
    // end again.
    EXPECT_EQ(E.SceneStack(), (std::vector<int>{nsTovrelLib::SCENE_EXIT}));
    EXPECT_EQ(E.Commands().GetIterator(), 0);
}

TEST_F(BasicCommands, JumpToALabelTheScriptLacksEndsTheProgram) {
    FakeNovelEngine E;
    Build(E, "jump @nowhere\nlabel @nowhere 0\n");
    // The label line lets the description build. Clearing the heap afterwards leaves the jump with
    // no target when it runs.
    E.LabelHeap().Clear();
    E.Commands().SetIterator(0);
    // The answerer is set inside the death-test block, so it applies in the process that runs the
    // command and exits.
    EXPECT_EXIT(
        {
            SetMessageBoxAnswerer({});
            E.Commands().Run();
        },
        testing::ExitedWithCode(EXIT_FAILURE), U8("@nowhereは存在しないシンボルです！"));
}

TEST_F(BasicCommands, EveryCommandPrintsOneLineInTheDescriptionsWords) {
    // Printed forms quote strings and put each term of an expression in parentheses in postfix
    // order. A text with one argument prints an empty name before it.
    const std::vector<std::pair<const char*, const char*>> Cases = {
        {"text \"ミナ\" \"こんにちは\"", "text \"ミナ\" \"こんにちは\"\n"},
        {"text \"%s%d\"", "text \"\" \"%s%d\"\n"},
        {"jump @end", "jump @end\n"},
        {"call @sub", "call @sub\n"},
        {"return", "return\n"},
        {"set local x x 1 +", "set local x (x)(1)(+)\n"},
        {"set global g -7", "set global g (-7)\n"},
        {"if @yes a b == !", "if @yes (a)(b)(==)(!)\n"},
        {"wait 30", "wait 30\n"},
        {"end", "end\n"},
    };
    for (const auto& [Line, Printed] : Cases) {
        SCOPED_TRACE(Line);
        FakeNovelEngine E;
        Build(E, Line);
        ASSERT_EQ(E.Commands().GetList().size(), 1u);
        tovrel_test::RecordingTextStream Out;
        E.Commands().GetList()[0]->Print(&Out);
        EXPECT_EQ(Out.Text(), Printed);
    }
}

TEST_F(BasicCommands, TextCommandsTakeTheSystemKeys) {
    const std::vector<unsigned>& Enabled = nsTovrelLib::Registries().PEnableSystemCommandList;
    // Exactly one entry of the enabled list is 1, the type number that "text" maps to.
    EXPECT_EQ(std::count(Enabled.begin(), Enabled.end(), 1u), 1);
    EXPECT_EQ(nsTovrelLib::Registries().PCommandNameMap.at("text"), 1u);
    EXPECT_EQ(nsTovrelLib::Registries().PCommandNameMap.at("end"), 8u);
}
