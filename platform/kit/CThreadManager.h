// The kit's threads. Each started thread is owned here until JoinAll has
// waited for it; the kit initialiser calls JoinAll when it is destroyed.
#pragma once

class CThread;

class CThreadManager {
public:
    // Takes Thread over and starts it. A thread that cannot be started is
    // deleted, and the failure answers false.
    static bool Start(CThread* Thread);
    // Waits until every started thread has ended, then deletes them. Threads
    // that a running thread starts meanwhile are waited for as well. Never
    // called from a kit thread.
    static void JoinAll();
    // Asks every running thread to end.
    static void RequestStopAll();
    // Threads started and not yet joined.
    static int Count();
};
