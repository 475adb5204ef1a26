// Boxes on a display are shown by a helper process. These tests stand a
// shell script in for the helper: it answers, fails, or hangs until it is
// taken down.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/FakeBoxHelper.h"
#include "win32/MessageBox.h"

using tovrel_test::FakeBoxHelper;
using tovrel_test::IsProcessGone;
using tovrel_test::ProcessEndsSoon;

namespace {

// u8 literals have char8_t elements in C++20, so the macro casts them to const char* for the char
// APIs and std::string comparisons.
#define U8(Text) reinterpret_cast<const char*>(u8##Text)

// Boxes are asked again after each test, whatever it ended.
struct HelperBoxTest : testing::Test {
    // Resumes boxes so that an EndMessageBoxes in one test does not silence the next.
    void TearDown() override { ResumeMessageBoxes(); }
};

TEST_F(HelperBoxTest, TheHelpersAnswerIsTheBoxsAndItGetsTypeCaptionAndTextInUtf8) {
    // The script writes its arguments one per line to args and prints 6, which the box returns as
    // IDYES.
    FakeBoxHelper Helper("printf '%s\\n' \"$@\" > args\necho 6\n");
    EXPECT_EQ(MessageBoxA(nullptr, "終了しますか？", "確認", MB_YESNO), IDYES);
    // The helper gets the type as a number, then the caption, then the text.
    EXPECT_EQ(Helper.Folder().Read("args"), std::to_string(MB_YESNO) + U8("\n確認\n終了しますか？\n"));
}

TEST_F(HelperBoxTest, AHelperThatShowsNoBoxLeavesTheDefaultAnswer) {
    struct Case {
        const char* What;
        const char* Body;
    } Cases[] = {{"fails", "exit 1\n"}, {"answers nothing", "exit 0\n"}, {"answers nonsense", "echo yes\n"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        FakeBoxHelper Helper(C.Body);
        testing::internal::CaptureStderr();
        // Without an answer the box falls back to IDNO for MB_YESNO and IDOK for MB_OK, and writes
        // caption: text to stderr.
        EXPECT_EQ(MessageBoxA(nullptr, "本文", "確認", MB_YESNO), IDNO);
        EXPECT_EQ(MessageBoxA(nullptr, "本文", "エラー！", MB_OK), IDOK);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), U8("確認: 本文\nエラー！: 本文\n"));
    }
}

TEST_F(HelperBoxTest, EndingTheBoxesTakesTheHelperAndItsChildrenDownAtOnce) {
    // The script records its own pid and that of a background sleep, then waits, so the box stays
    // open.
    FakeBoxHelper Helper("echo $$ > helper.pid\nsleep 60 &\necho $! > child.pid\nwait\n");
    std::atomic<int> Answer{0};
    std::thread Asking([&] { Answer = MessageBoxA(nullptr, "本文", "確認", MB_YESNO); });
    const pid_t Shown = Helper.WaitForPid("helper.pid"), Child = Helper.WaitForPid("child.pid");
    // After 200 ms the box must still be waiting.
    usleep(200000);
    EXPECT_EQ(Answer.load(), 0) << "the box waits for its helper";

    testing::internal::CaptureStderr();
    // Called from this thread while the other waits in MessageBoxA, it ends that box with the
    // default answer.
    EndMessageBoxes();
    Asking.join();
    EXPECT_EQ(Answer.load(), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), U8("確認: 本文\n"));
    ASSERT_GT(Shown, 0);
    ASSERT_GT(Child, 0);
    EXPECT_TRUE(IsProcessGone(Shown)) << "the helper was waited for";
    EXPECT_TRUE(ProcessEndsSoon(Child)) << "the helper's group went with it";
}

TEST_F(HelperBoxTest, AfterTheEndNoBoxIsAskedUntilTheyResume) {
    FakeBoxHelper Helper("echo ran > ran\necho 6\n");
    int Asked = 0;
    // The comma expression counts the call and then answers IDYES.
    SetMessageBoxAnswerer([&](HWND, const char*, const char*, UINT) { return ++Asked, IDYES; });
    EndMessageBoxes();
    testing::internal::CaptureStderr();
    // After EndMessageBoxes neither the answerer nor the helper is asked; only the default answer
    // and the stderr line remain.
    EXPECT_EQ(MessageBoxA(nullptr, "本文", "確認", MB_YESNO), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), U8("確認: 本文\n"));
    EXPECT_EQ(Asked, 0);
    EXPECT_FALSE(Helper.Folder().Exists("ran"));

    ResumeMessageBoxes();
    EXPECT_EQ(MessageBoxA(nullptr, "本文", "確認", MB_YESNO), IDYES);
    EXPECT_EQ(Asked, 1);
    // An empty answerer hands boxes back to the helper, which then runs and answers.
    SetMessageBoxAnswerer({});
    EXPECT_EQ(MessageBoxA(nullptr, "本文", "確認", MB_YESNO), IDYES);
    EXPECT_TRUE(Helper.Folder().Exists("ran"));
}

TEST_F(HelperBoxTest, TheHelperEndsWithTheProgramThatShowsTheBox) {
    // exec makes the sleep keep the pid the script recorded.
    FakeBoxHelper Helper("echo $$ > helper.pid\nexec sleep 60\n");
    const pid_t Program = fork();
    ASSERT_GE(Program, 0);
    if (Program == 0) {
        MessageBoxA(nullptr, "本文", "確認", MB_YESNO);
        _exit(0);
    }
    const pid_t Shown = Helper.WaitForPid("helper.pid");
    // SIGKILL leaves the program no chance to end the helper itself.
    kill(Program, SIGKILL);
    int Status = 0;
    waitpid(Program, &Status, 0);
    ASSERT_GT(Shown, 0);
    EXPECT_TRUE(ProcessEndsSoon(Shown)) << "the box outlived its program";
}

}  // namespace
