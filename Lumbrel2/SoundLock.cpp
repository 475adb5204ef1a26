#include "SoundLock.h"

namespace nsDX9T::nsSound {

std::recursive_mutex& SoundLockMutex() {
    // Made on first use, before any sound object can take it, and never
    // destroyed: a feeder may still hold it while the process ends.
    static auto* s_Mutex = new std::recursive_mutex;
    return *s_Mutex;
}

SoundLock::SoundLock() { SoundLockMutex().lock(); }
SoundLock::~SoundLock() { SoundLockMutex().unlock(); }

}  // namespace nsDX9T::nsSound
