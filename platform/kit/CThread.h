// A kit thread. The thread manager owns it, runs it in a thread of its own
// and deletes it once that thread has ended.
#pragma once
#include <atomic>

class CThread {
public:
    CThread() = default;
    virtual ~CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Runs in the new thread: the start hook, then the body.
    virtual void ThreadStart() {}
    virtual void ThreadMain() = 0;

    // Asks the thread to end; its loop sees it through IsStopRequested. Safe
    // from any thread.
    virtual void RequestStop() { m_Stop.store(true); }
    // True once RequestStop was called, or once the process was told by a
    // signal to end.
    bool IsStopRequested() const;

    // The kit thread that the caller runs in; null outside kit threads.
    static CThread* Current();

private:
    friend class CThreadManager;
    static void SetCurrent(CThread* Thread);

    std::atomic<bool> m_Stop{false};
};
