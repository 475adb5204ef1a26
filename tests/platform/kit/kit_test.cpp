// The kit's own pieces that the player shell stands on: the single-instance
// guard, threads, the stop signals, the debug window and the owning pointer.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "kit/CAppBase.h"
#include "kit/CDbg.h"
#include "kit/CMutex.h"
#include "kit/CThread.h"
#include "kit/CThreadManager.h"
#include "kit/KitInitializer.h"
#include "kit/KitOwner.h"
#include "picture/PictureDecoder.h"
#include "support/FakeBoxHelper.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"
#include "win32/MessageBox.h"

namespace {

TEST(KitMutexTest, SecondHolderOfANameIsRefusedAndRaisesTheFirst) {
    tovrel_test::TempFolder Folder;
    // The lock folder is reset to empty before Folder leaves scope, so later tests do not keep
    // using a folder that is about to be removed.
    CMutex::SetLockFolder(Folder.Path());
    {
        CMutex First("game");
        ASSERT_TRUE(First.IsFirstInstance());
        EXPECT_FALSE(CMutex::TakeRaiseRequest());
        {
            CMutex Second("game");
            EXPECT_FALSE(Second.IsFirstInstance());
            CMutex Other("other game");
            EXPECT_TRUE(Other.IsFirstInstance());
        }
        // Second was refused, and that refusal left one raise request for the holder of "game";
        // "other game" left none.
        EXPECT_TRUE(CMutex::TakeRaiseRequest());
        EXPECT_FALSE(CMutex::TakeRaiseRequest());  // one request, taken once
        CMutex Again("game");                      // still held while the first lives
        EXPECT_FALSE(Again.IsFirstInstance());
    }
    // First has been destroyed by now, so the name is free again and a new holder wins.
    CMutex Later("game");
    EXPECT_TRUE(Later.IsFirstInstance());
    CMutex::SetLockFolder("");
}

TEST(KitMutexTest, EmptyNameIsTheProgramPathAndAnUnusableFolderLetsTheProgramRun) {
    // A folder that does not exist still gives a first instance, so a broken lock place never
    // keeps the program from starting.
    CMutex::SetLockFolder("/no/such/folder");
    CMutex Guard("");
    EXPECT_TRUE(Guard.IsFirstInstance());
    // An empty name becomes one that contains the running executable's file name, read here
    // through the Linux /proc/self/exe link.
    const std::string Program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_NE(Guard.GetName().find(Program), std::string::npos) << Guard.GetName();
    CMutex::SetLockFolder("");
}

// ThreadStart adds 1 and ThreadMain adds 10 after its stop, so each thread that runs both adds 11.
class CountingThread : public CThread {
public:
    explicit CountingThread(std::atomic<int>& Steps) : m_Steps(Steps) {}
    void ThreadStart() override { m_Steps += 1; }
    void ThreadMain() override {
        // Inside ThreadMain, Current is this object; after every thread has been joined, it is
        // nullptr.
        EXPECT_EQ(CThread::Current(), this);
        // The loop only spins, so a stop request is the only way out of it.
        while (!IsStopRequested()) {
        }
        m_Steps += 10;
    }

private:
    std::atomic<int>& m_Steps;
};

TEST(KitThreadTest, ManagerRunsOwnsAndJoinsItsThreadsAndASignalStopsThem) {
    std::atomic<int> Steps{0};
    {
        KitInitializer Kit(nullptr, nullptr, nullptr, 0);
        ASSERT_TRUE(CThreadManager::Start(new CountingThread(Steps)));
        ASSERT_TRUE(CThreadManager::Start(new CountingThread(Steps)));
        EXPECT_EQ(CThreadManager::Count(), 2);
        // SIGTERM sets the kit's stop flag, and each running thread sees it as a stop request.
        std::raise(SIGTERM);  // the threads end; the process does not
        EXPECT_TRUE(IsKitStopSignalled());
    }  // waits for both
    // Two threads at 11 each: 22.
    EXPECT_EQ(Steps.load(), 22);
    EXPECT_EQ(CThreadManager::Count(), 0);
    EXPECT_EQ(CThread::Current(), nullptr);
    // The flag outlives the kit, and clearing it is what lets the Dispatch below return true.
    ClearKitStopSignal();
    struct Idle : CAppBase {
        void MainRoutine() override {}
    } Later;
    EXPECT_TRUE(Later.Dispatch()) << "a window of a later run still runs";

    // Without a signal, a thread runs until it is asked.
    ASSERT_TRUE(CThreadManager::Start(new CountingThread(Steps)));
    CThreadManager::RequestStopAll();
    CThreadManager::JoinAll();
    // A third thread takes the total from 22 to 33, and JoinAll returns only after its ThreadMain
    // has added its 10.
    EXPECT_EQ(Steps.load(), 33);
}

TEST(KitThreadTest, AStopSignalTakesDownABoxThatIsUpAndTheRestAreNotAsked) {
    // The script records its pid and then sleeps, so the box stays up until something kills the
    // helper.
    tovrel_test::FakeBoxHelper Helper("echo $$ > helper.pid\nexec sleep 60\n");
    std::atomic<int> First{0}, Second{0};
    {
        KitInitializer Kit(nullptr, nullptr, nullptr, 0);
        std::thread Asking([&] {
            // Both answers come back as IDNO: the first because its box was taken down, the second
            // because it is never shown once the signal is set.
            First = MessageBoxA(nullptr, "終了しますか？", "確認", MB_YESNO);
            Second = MessageBoxA(nullptr, "二つ目", "確認", MB_YESNO);
        });
        // Waiting for the pid makes sure the signal arrives while the first box is actually on
        // screen.
        const pid_t Shown = Helper.WaitForPid("helper.pid");
        std::raise(SIGTERM);
        Asking.join();
        ASSERT_GT(Shown, 0);
        EXPECT_TRUE(tovrel_test::IsProcessGone(Shown));
    }
    EXPECT_EQ(First.load(), IDNO);
    EXPECT_EQ(Second.load(), IDNO);
    ClearKitStopSignal();
    // After the clear, a helper that prints 6 is answered as IDYES, so boxes work again.
    Helper.Use("echo 6\n");
    EXPECT_EQ(MessageBoxA(nullptr, "終了しますか？", "確認", MB_YESNO), IDYES) << "asked again";
}

// All picture types are allowed here (~0u), and only the result is kept.
PictureDecodeResult DecodedAs(const std::string& Bytes) {
    return DecodePicture(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), ~0u).Result;
}

TEST(KitThreadTest, AStopSignalFailsThePicturesDecodedUntilItIsForgotten) {
    const std::string Png = tovrel_test::picture_bytes::MakePng(3, 2, {1, 2, 3, 4, 5, 6});
    {
        KitInitializer Kit(nullptr, nullptr, nullptr, 0);
        EXPECT_EQ(DecodedAs(Png), PictureDecodeResult::Decoded);
        std::raise(SIGTERM);
        EXPECT_EQ(DecodedAs(Png), PictureDecodeResult::Broken);
        ClearKitStopSignal();
        EXPECT_EQ(DecodedAs(Png), PictureDecodeResult::Decoded);
        std::raise(SIGTERM);
    }
    // The flag is still set at this point, but with no kit alive the decoder ignores it.
    EXPECT_EQ(DecodedAs(Png), PictureDecodeResult::Decoded) << "without a kit, nothing stops a decoding";
    ClearKitStopSignal();
}

TEST(KitDebugWindowTest, EachWriteIsOneLineWithoutItsLastBreak) {
    CDbg Window;
    Window.Write("%s", "one\n");
    // Only the last break is dropped, so "two：2\n\n" is stored as "two：2\n".
    Window.Write("%s：%d\n\n", "two", 2);
    Window.Write("%s", std::string(3000, 'z').c_str());
    ASSERT_EQ(Window.Lines().size(), 3u);
    EXPECT_EQ(Window.Lines()[0], "one");
    EXPECT_EQ(Window.Lines()[1], "two：2\n");
    EXPECT_EQ(Window.Lines()[2].size(), 3000u);
    Window.Clear();
    EXPECT_TRUE(Window.Lines().empty());
    // Clear empties the lines, but the count of writes stays at 3.
    EXPECT_EQ(Window.TotalWritten(), 3);
}

// Each destruction adds one to the counter it refers to, which shows when the owner deletes.
struct Counted {
    explicit Counted(int& Deaths) : m_Deaths(Deaths) {}
    ~Counted() { ++m_Deaths; }
    int& m_Deaths;
};

TEST(KitOwnerTest, SettingDeletesTheOldObjectAndReadingAnEmptyOneEndsTheProgram) {
    int Deaths = 0;
    {
        KitOwner<Counted> Owner;
        EXPECT_TRUE(Owner.IsEmpty());
        Owner = new Counted(Deaths);
        // Assigning a new object deletes the old one, so Deaths becomes 1 here and 2 once the
        // owner leaves scope.
        Owner = new Counted(Deaths);
        EXPECT_EQ(Deaths, 1);
        EXPECT_EQ(&Owner->m_Deaths, &Deaths);
    }
    EXPECT_EQ(Deaths, 2);
    KitOwner<Counted> Empty;
    EXPECT_EQ(Empty.Peek(), nullptr);
    // Peek on an empty owner gives nullptr, while -> exits with EXIT_FAILURE and a message that
    // names KitOwner.
    EXPECT_EXIT((void)Empty->m_Deaths, testing::ExitedWithCode(EXIT_FAILURE), "KitOwner");
}

}  // namespace
