// The one lock that the music objects and their feeder threads share.
// Re-entrant: a holder may take it again.
#pragma once
#include <mutex>

namespace nsDX9T::nsSound {

class SoundLock {
public:
    SoundLock();
    ~SoundLock();
    SoundLock(const SoundLock&) = delete;
    SoundLock& operator=(const SoundLock&) = delete;
};

// The lock itself, for tests that must look at a music object between two
// wake-ups of its feeder.
std::recursive_mutex& SoundLockMutex();

}  // namespace nsDX9T::nsSound
