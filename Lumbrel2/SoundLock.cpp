#include "SoundLock.h"

#include "win32/gui/WinSync.h"

namespace nsDX9T::nsSound {

namespace {

struct SoundSection {
    CRITICAL_SECTION Section;
    SoundSection() { InitializeCriticalSection(&Section); }
    ~SoundSection() { DeleteCriticalSection(&Section); }
};

// Made before any sound object can take it; deleted at exit, after the
// shell has torn every music (and so every feeder) down.
CRITICAL_SECTION* Section() {
    static SoundSection s_Section;
    return &s_Section.Section;
}

}  // namespace

SoundLock::SoundLock() { EnterCriticalSection(Section()); }
SoundLock::~SoundLock() { LeaveCriticalSection(Section()); }

}  // namespace nsDX9T::nsSound
