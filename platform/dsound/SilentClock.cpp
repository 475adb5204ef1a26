#include "dsound/SilentClock.h"

#include <pthread.h>

// <chrono> itself holds a literal that has no CP932 form; <thread> and
// <condition_variable> bring the clocks.

namespace nsDirectSound {

SilentClock::SilentClock(uint32_t Rate, uint32_t Frames, std::function<void(uint32_t)> Mix)
    : m_Rate(Rate), m_Frames(Frames), m_Mix(std::move(Mix)), m_Thread(&SilentClock::Run, this) {}

SilentClock::~SilentClock() {
    {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_one();
    m_Thread.join();
}

void SilentClock::Run() {
    // Named, so that a look at the process tells the silent device is there.
    pthread_setname_np(pthread_self(), "silent sound");
    const auto Period = std::chrono::nanoseconds(uint64_t(m_Frames) * 1000000000u / m_Rate);
    auto Next = std::chrono::steady_clock::now() + Period;
    std::unique_lock<std::mutex> Lock(m_Mutex);
    while (!m_Wake.wait_until(Lock, Next, [this] { return m_Stop; })) {
        Lock.unlock();
        m_Mix(m_Frames);
        Lock.lock();
        // Each period's mix is due at its own time, so the cursors keep to
        // the clock. After a stall of several periods the lost time is not
        // made up at once, as a sound card would not make it up either.
        Next += Period;
        const auto Now = std::chrono::steady_clock::now();
        if (Now > Next + 4 * Period) Next = Now + Period;
    }
}

}  // namespace nsDirectSound
