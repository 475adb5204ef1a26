#include "sound/SoundLock.h"

#include "win32/gui/WinSync.h"

namespace nsDX9T::nsSound {

namespace {

// Made before any sound object can take it and never deleted: an exit from
// anywhere (a library's handler among them) runs the static destructors
// while the music feeders may still take the lock.
CRITICAL_SECTION* Section() {
    static CRITICAL_SECTION* s_Section = [] {
        auto* Section = new CRITICAL_SECTION;
        InitializeCriticalSection(Section);
        return Section;
    }();
    return s_Section;
}

}  // namespace

SoundLock::SoundLock() { EnterCriticalSection(Section()); }
SoundLock::~SoundLock() { LeaveCriticalSection(Section()); }

}  // namespace nsDX9T::nsSound
