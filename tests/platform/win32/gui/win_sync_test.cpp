// Events, named mutexes, critical sections, threads and the clock of the
// second player's Windows stand-ins.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "win32/gui/WinGui.h"
#include "win32/gui/WinGuiTestHooks.h"

namespace {

// Polls the test hook each millisecond until Count threads sit inside a wait, so a test can signal
// after the waiter is blocked and prove the wake-up rather than a signal already set.
void WaitUntilBlocked(int Count) {
    while (w32gui_test::BlockedWaiters() < Count) Sleep(1);
}

TEST(WinEventTest, AutoResetIsTakenOnceAndManualResetStays) {
    HANDLE Auto = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE Manual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    ASSERT_NE(Auto, nullptr);
    // A zero timeout only polls; a short timeout must also run out while the auto-reset event is
    // unset.
    EXPECT_EQ(WaitForSingleObject(Auto, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(Auto, 5), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(Auto));
    ASSERT_TRUE(SetEvent(Auto));  // a second signal before a wait is still one
    EXPECT_EQ(WaitForSingleObject(Auto, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(Auto, 0), WAIT_TIMEOUT);

    EXPECT_EQ(WaitForSingleObject(Manual, 0), WAIT_OBJECT_0);
    // A manual-reset event stays set through any number of satisfied waits, so even INFINITE
    // returns at once.
    EXPECT_EQ(WaitForSingleObject(Manual, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(Manual));
    EXPECT_EQ(WaitForSingleObject(Manual, 0), WAIT_TIMEOUT);

    // The lowest signalled index wins and only that one is taken.
    HANDLE Pair[2] = {Auto, CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    // Pair[1] is set first, so the answer below depends on index and not on the order of signals.
    SetEvent(Pair[1]);
    SetEvent(Pair[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, Pair, FALSE, INFINITE), WAIT_OBJECT_0);
    // The first wait took only Pair[0]; Pair[1] is still set and answers now, after which neither
    // is.
    EXPECT_EQ(WaitForMultipleObjects(2, Pair, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, Pair, FALSE, 0), WAIT_TIMEOUT);

    // Pair[0] is Auto, so this loop already closes it.
    for (HANDLE H : {Pair[0], Pair[1], Manual}) EXPECT_TRUE(CloseHandle(H));
    EXPECT_FALSE(CloseHandle(Auto)) << "closed already";
    // A wait on a closed handle fails at once instead of blocking, even with INFINITE.
    EXPECT_EQ(WaitForSingleObject(Auto, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(nullptr));
}

TEST(WinEventTest, SignalWakesABlockedThreadAndIsConsumed) {
    HANDLE Events[2] = {CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    // Starts at a value no wait answers here, so a waiter that never stored would fail the check.
    std::atomic<DWORD> Result{0xDEAD};
    std::thread Waiter([&] { Result = WaitForMultipleObjects(2, Events, FALSE, INFINITE); });
    // Signalling before the thread blocks would let it take the event without ever waiting.
    WaitUntilBlocked(1);
    SetEvent(Events[1]);
    Waiter.join();
    EXPECT_EQ(Result.load(), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForSingleObject(Events[1], 0), WAIT_TIMEOUT) << "the waiter took the signal";
    // The woken thread is no longer counted as blocked.
    EXPECT_EQ(w32gui_test::BlockedWaiters(), 0);
    CloseHandle(Events[0]);
    CloseHandle(Events[1]);
}

TEST(WinEventTest, BeginThreadRunsDetachedAndCriticalSectionIsReentrant) {
    // Static because the lambda given to _beginthread must convert to a plain function pointer and
    // so cannot capture.
    static HANDLE Done;
    static CRITICAL_SECTION Section;
    static int Counter;
    Done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    InitializeCriticalSection(&Section);
    Counter = 0;
    EnterCriticalSection(&Section);
    EnterCriticalSection(&Section);  // the holder may enter again
    // The main thread holds the section twice before the new thread starts, so the thread blocks
    // on its own enter.
    uintptr_t Thread = _beginthread(
        [](void* Arg) {
            EnterCriticalSection(&Section);
            int* Amount = static_cast<int*>(Arg);
            Counter += *Amount;
            delete Amount;
            LeaveCriticalSection(&Section);
            SetEvent(Done);
        },
        0, new int(5));
    ASSERT_NE(Thread, uintptr_t(-1));
    // Gives the thread time to reach the section; Counter still 0 shows it is blocked there.
    Sleep(1);
    EXPECT_EQ(Counter, 0) << "the thread waits for the section";
    // Two enters need two leaves; only after the second can the thread get in.
    LeaveCriticalSection(&Section);
    LeaveCriticalSection(&Section);
    EXPECT_EQ(WaitForSingleObject(Done, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(Counter, 5);
    DeleteCriticalSection(&Section);
    CloseHandle(Done);
    // A null start routine is refused with the same failure value, uintptr_t(-1).
    EXPECT_EQ(_beginthread(nullptr, 0, nullptr), uintptr_t(-1));
}

// Runs CreateMutexA in a child process and answers its last error (or 255 without a handle).
int CreateInChild(const char* Name) {
    // A separate process is needed to see the name held across processes, not only within one.
    pid_t Child = fork();
    if (Child == 0) {
        HANDLE H = CreateMutexA(nullptr, TRUE, Name);
        // An exit status keeps only 8 bits, so the last error is masked; 255 stands for no handle
        // at all.
        _exit(H ? int(GetLastError() & 0xFF) : 255);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    // A child ended by a signal gives -1, which matches neither answer.
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

TEST(WinMutexTest, SecondHolderOfANameIsRefusedUntilTheFirstCloses) {
    tovrel_test::TempFolder Folder;
    // Lock files go to a temporary folder for this test, and the setting is cleared at the end.
    w32gui_test::SetMutexLockFolder(Folder.Path());
    HANDLE First = CreateMutexA(nullptr, TRUE, "Lumbrel2");
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // The held name shows on disk as a file named after the mutex with .lock added.
    EXPECT_TRUE(Folder.Exists("Lumbrel2.lock"));

    // Another process still gets a handle, since 255 would mean none, but with
    // ERROR_ALREADY_EXISTS.
    EXPECT_EQ(CreateInChild("Lumbrel2"), int(ERROR_ALREADY_EXISTS)) << "another process";
    // Within the same process a second create also succeeds and reports the name as already there.
    HANDLE Again = CreateMutexA(nullptr, TRUE, "Lumbrel2");
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS)) << "the same process";
    EXPECT_EQ(CreateInChild("Other"), int(ERROR_SUCCESS));

    // Created with initial ownership TRUE, so First owns the mutex once and can release it once.
    EXPECT_TRUE(ReleaseMutex(First));
    EXPECT_FALSE(ReleaseMutex(First)) << "no longer owned";
    EXPECT_TRUE(CloseHandle(Again));
    // Closing one of two handles keeps the name held.
    EXPECT_EQ(CreateInChild("Lumbrel2"), int(ERROR_ALREADY_EXISTS)) << "one handle still holds the name";
    EXPECT_TRUE(CloseHandle(First));
    EXPECT_EQ(CreateInChild("Lumbrel2"), int(ERROR_SUCCESS));
    w32gui_test::SetMutexLockFolder("");
}

TEST(WinTimeTest, FakeClockWrapsAt32Bits) {
    // Fake time replaces the clock until UseRealTime is called.
    w32gui_test::SetFakeTime(0xFFFFFFF0u);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 plus 0x20 is 0x1_0000_0010, which wraps in 32 bits to 0x10.
    w32gui_test::AdvanceFakeTime(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);
    w32gui_test::UseRealTime();
    DWORD A = timeGetTime();
    Sleep(2);
    // Unsigned subtraction gives the elapsed ticks even if the real clock wraps in between.
    EXPECT_GE(timeGetTime() - A, 2u);
    EXPECT_EQ(timeBeginPeriod(1), UINT(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), UINT(TIMERR_NOERROR));
}

}  // namespace
