/*
 * Tests the reporting exports through a ReportRecorder or captured standard error. It checks their
 * captions and box styles, the 1024-character cut of formatted text, and that only Message shows
 * when debug reporting is off. It also checks the UTF-8 fallback to standard error, and that
 * RuntimeError ends the process unless a fatal-stop handler unwinds instead. The last tests cover
 * MakeRect's edge arithmetic and the global operator new and delete for zero sizes, null pointers
 * and the new-handler loop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/MakeRect.h"
#include "foundation/Reporting.h"
#include "support/ReportRecorder.h"

using tovrel_test::ReportRecorder;

namespace {

// Switches the program to release reporting for one test.
struct ReleaseReporting {
    // Turns debug reporting off for the object's lifetime; the destructor turns it back on, so a
    // failed assertion that leaves the test early still restores it.
    ReleaseReporting() { nsTovrelLib::SetDebugReporting(false); }
    ~ReleaseReporting() { nsTovrelLib::SetDebugReporting(true); }
};

}  // namespace

TEST(Reporting, EachExportShowsItsCaptionAndStyle) {
    ReportRecorder Recorder;
    // Formatting is printf-style: "%s=%d" with "a" and 1 gives "a=1".
    Message(nullptr, "%s=%d", "a", 1);
    DebugMessage(nullptr, "debug");
    RuntimeWarning(nullptr, "warn\n");
    ASSERT_EQ(Recorder.Boxes().size(), 3u);
    EXPECT_EQ(Recorder.Boxes()[0].Caption, "メッセージ");
    EXPECT_EQ(Recorder.Boxes()[0].Text, "a=1");
    EXPECT_EQ(Recorder.Boxes()[0].Type, UINT(MB_OK));
    EXPECT_EQ(Recorder.Boxes()[1].Caption, "メッセージ（デバッグ用）");
    EXPECT_EQ(Recorder.Boxes()[1].Type, UINT(MB_OK));
    EXPECT_EQ(Recorder.Boxes()[2].Caption, "警告！");
    EXPECT_EQ(Recorder.Boxes()[2].Text, "warn\n");  // a trailing line break stays
    // Only the warning adds the exclamation icon to MB_OK.
    EXPECT_EQ(Recorder.Boxes()[2].Type, UINT(MB_OK | MB_ICONEXCLAMATION));
}

TEST(Reporting, LongTextIsCutAt1024Characters) {
    ReportRecorder Recorder;
    const std::string Long(2000, 'x');
    Message(nullptr, "%s", Long.c_str());
    ASSERT_EQ(Recorder.Boxes().size(), 1u);
    // Of the 2000 formatted characters, only the first 1024 reach the box.
    EXPECT_EQ(Recorder.Boxes()[0].Text, std::string(1024, 'x'));
}

TEST(Reporting, ReleaseProgramsShowOnlyMessage) {
    ReportRecorder Recorder;
    ReleaseReporting Release;
    DebugMessage(nullptr, "debug");
    RuntimeWarning(nullptr, "warn");
    Message(nullptr, "shown");
    ASSERT_EQ(Recorder.Boxes().size(), 1u);
    EXPECT_EQ(Recorder.Boxes()[0].Text, "shown");
}

TEST(Reporting, WithoutDisplayTheBoxGoesToStandardErrorAsUtf8) {
    // With no recorder installed, the box goes to standard error as caption, colon, text and a
    // line break, converted to UTF-8.
    testing::internal::CaptureStderr();
    Message(nullptr, "%sは存在しないスプライトです！", "bg");
    const std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Err, std::string(U8("メッセージ: bgは存在しないスプライトです！\n")));
}

TEST(Reporting, CutInsideADoubleByteCharacterStillShows) {
    // 1023 ASCII bytes then a two-byte character: the cut leaves half of it.
    testing::internal::CaptureStderr();
    // 1023 letters plus the two-byte character make 1025 bytes, so the cut at 1024 leaves a lone
    // lead byte. The output drops that byte while the 1023 letters still show.
    const std::string Head(1023, 'a');
    Message(nullptr, "%s表", Head.c_str());
    const std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Err, std::string(U8("メッセージ: ")) + Head + "\n");
}

TEST(ReportingDeathTest, RuntimeErrorEndsTheProcessAfterItsText) {
    // EXPECT_EXIT runs the block in a child process; if RuntimeError returned, exit(0) would give
    // the wrong exit code and fail the test.
    EXPECT_EXIT(
        {
            RuntimeError(nullptr, "%sは存在しないスプライトです！", "bg");
            std::exit(0);  // never reached
        },
        testing::ExitedWithCode(EXIT_FAILURE), U8("エラー！: bgは存在しないスプライトです！"));
}

TEST(ReportingDeathTest, RuntimeErrorEndsTheProcessInReleasePrograms) {
    // The setting is changed only inside the child process, so the parent's debug reporting is
    // untouched.
    EXPECT_EXIT(
        {
            nsTovrelLib::SetDebugReporting(false);
            RuntimeError(nullptr, "fatal");
        },
        testing::ExitedWithCode(EXIT_FAILURE), U8("エラー！: fatal"));
}

TEST(Reporting, AFatalStopHandlerGetsTheTextAndMayUnwindInsteadOfTheEnd) {
    struct Stop {
        std::string Text;
    };
    ReportRecorder Recorder;
    // The handler receives the formatted text without its caption and throws, so RuntimeError
    // unwinds to the caller instead of ending the process.
    nsTovrelLib::SetFatalStopHandler([](const char* Text) { throw Stop{Text}; });
    // Two rounds show that the handler stays installed after it has been used once.
    for (int Round = 0; Round < 2; ++Round) {
        try {
            RuntimeError(nullptr, "%sは存在しないシンボルです！", "x");
            ADD_FAILURE() << "RuntimeError came back";
        } catch (const Stop& S) {
            EXPECT_EQ(S.Text, "xは存在しないシンボルです！");
        }
    }
    // Each stop was reported, the second too.
    EXPECT_EQ(Recorder.Boxes().size(), 2u);
    try {
        // StopWithDiagnostic formats its arguments like RuntimeError and reaches the same handler.
        nsTovrelLib::StopWithDiagnostic("gave up at %d", 7);
    } catch (const Stop& S) {
        EXPECT_EQ(S.Text, "gave up at 7");
    }
    // Clearing the handler brings back the process end for later tests.
    nsTovrelLib::SetFatalStopHandler(nullptr);
}

TEST(MakeRect, TurnsPositionAndSizeIntoEdges) {
    // MakeRect gives right = X + W and bottom = Y + H; for example, 10 + -30 = -20 and 20 + 0 =
    // 20.
    struct Case {
        int X, Y, W, H;
        RECT Expected;
    } Cases[] = {
        {10, 20, 30, 40, {10, 20, 40, 60}},
        {10, 20, -30, 0, {10, 20, -20, 20}},
        {0x7FFFFFFF, 0, 1, 0, {0x7FFFFFFF, 0, INT32_MIN, 0}},  // wraps, no trap
    };
    for (const Case& C : Cases) {
        RECT R = nsTovrelLib::MakeRect(C.X, C.Y, C.W, C.H);
        EXPECT_EQ(R.left, C.Expected.left);
        EXPECT_EQ(R.top, C.Expected.top);
        EXPECT_EQ(R.right, C.Expected.right);
        EXPECT_EQ(R.bottom, C.Expected.bottom);
    }
}

TEST(GlobalAllocation, ZeroBytesGiveDistinctBlocksAndNullIsIgnored) {
    // Zero-byte requests still return distinct non-null blocks, and deleting null does nothing, as
    // the C++ standard requires.
    void* A = ::operator new(0);
    void* B = ::operator new(0);
    EXPECT_NE(A, nullptr);
    EXPECT_NE(A, B);
    ::operator delete(A);
    ::operator delete(B);
    ::operator delete(nullptr);
    ::operator delete[](nullptr);
}

// An allocation that cannot be met must come back as a null block, as it
// does without the address sanitizer, so that the new-handler loop runs.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "allocator_may_return_null=1"; }

TEST(GlobalAllocation, NewHandlerIsCalledUntilItGivesUp) {
    // The variable is static so the capture-less lambda can reach it, and it is reset so a
    // repeated run starts from 0.
    static int Calls = 0;
    Calls = 0;
    // The handler counts itself and then removes itself, so the next failed attempt throws
    // std::bad_alloc with the count at 1.
    std::new_handler Old = std::set_new_handler([] {
        ++Calls;
        std::set_new_handler(nullptr);
    });
    // Half the address space cannot be met, so the allocation fails once, calls the handler, then
    // throws.
    EXPECT_THROW((void)::operator new(static_cast<size_t>(-1) / 2), std::bad_alloc);
    EXPECT_EQ(Calls, 1);
    // Restores the previous handler so later tests see the usual behaviour.
    std::set_new_handler(Old);
}
