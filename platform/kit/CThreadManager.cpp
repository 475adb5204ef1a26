/*
 * Keeps every started kit thread and its std::thread in one list under one lock. Start takes the
 * object over and launches a worker that marks itself current, runs the start hook and body, then
 * clears the mark. JoinAll repeatedly takes the whole list out and joins it until the list stays
 * empty.
 */
#include "CThreadManager.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "CThread.h"

namespace {

struct Entry {
    std::unique_ptr<CThread> Object;
    std::thread Thread;
};

std::mutex g_Lock;
std::vector<Entry> g_Threads;

}  // namespace

bool CThreadManager::Start(CThread* Thread) {
    if (!Thread) return false;
    // Owned before anything can fail, so a launch that throws deletes the object on the way out.
    std::unique_ptr<CThread> Owned(Thread);
    std::lock_guard<std::mutex> Guard(g_Lock);
    try {
        std::thread Worker([Thread] {
            CThread::SetCurrent(Thread);
            Thread->ThreadStart();
            Thread->ThreadMain();
            CThread::SetCurrent(nullptr);
        });
        g_Threads.push_back(Entry{std::move(Owned), std::move(Worker)});
    } catch (const std::system_error& Error) {
        std::fprintf(stderr, "CThreadManager::Start: %s\n", Error.what());
        return false;
    }
    return true;
}

void CThreadManager::JoinAll() {
    for (;;) {
        std::vector<Entry> Taken;
        {
            std::lock_guard<std::mutex> Guard(g_Lock);
            if (g_Threads.empty()) return;
            // The list is moved out under the lock and joined without it, so running threads may
            // still call Start or Count; anything they start lands in the emptied list and is
            // taken in the next round.
            Taken.swap(g_Threads);
        }
        for (Entry& E : Taken)
            if (E.Thread.joinable()) E.Thread.join();
        // Deleted only after every thread of this round has ended: one may
        // still look at another while it runs.
        Taken.clear();
    }
}

void CThreadManager::RequestStopAll() {
    std::lock_guard<std::mutex> Guard(g_Lock);
    // Only threads still in the list are asked; those already taken by JoinAll are not.
    for (Entry& E : g_Threads) E.Object->RequestStop();
}

int CThreadManager::Count() {
    std::lock_guard<std::mutex> Guard(g_Lock);
    return static_cast<int>(g_Threads.size());
}
