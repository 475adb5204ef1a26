// The clock of a device that has no sound card behind it: a thread that asks
// for the mix at the pace an audio device would and lets it fall silent, so
// that play cursors move and notifications come as they do on a real one.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace nsDirectSound {

class SilentClock {
public:
    // Calls Mix(Frames) from a thread of its own, Frames at a time, Rate
    // frames a second, until it is destroyed. Throws std::system_error when
    // no thread can be started.
    SilentClock(uint32_t Rate, uint32_t Frames, std::function<void(uint32_t)> Mix);
    // Returns once a Mix that is running has returned.
    ~SilentClock();
    SilentClock(const SilentClock&) = delete;
    SilentClock& operator=(const SilentClock&) = delete;

private:
    void Run();

    const uint32_t m_Rate;
    const uint32_t m_Frames;
    const std::function<void(uint32_t)> m_Mix;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Thread;
};

}  // namespace nsDirectSound
