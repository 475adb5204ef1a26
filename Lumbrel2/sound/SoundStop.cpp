/*
 * Keeps the stop test atomic, so any thread can set or ask it.
 */
#include "sound/SoundStop.h"

#include <atomic>

namespace nsDX9T::nsSound {

namespace {
std::atomic<SoundStopTest> g_Test{nullptr};
}  // namespace

void SetSoundStopTest(SoundStopTest Test) { g_Test.store(Test); }

bool IsSoundLoadingStopped() {
    const SoundStopTest Test = g_Test.load();
    // With no test set, loading is never stopped.
    return Test && Test();
}

}  // namespace nsDX9T::nsSound
