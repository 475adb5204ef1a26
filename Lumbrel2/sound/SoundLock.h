// The one lock that the music objects and their feeder threads share.
// Re-entrant: a holder may take it again.
#pragma once

namespace nsDX9T::nsSound {

class SoundLock {
public:
    SoundLock();
    ~SoundLock();
    SoundLock(const SoundLock&) = delete;
    SoundLock& operator=(const SoundLock&) = delete;
};

}  // namespace nsDX9T::nsSound
