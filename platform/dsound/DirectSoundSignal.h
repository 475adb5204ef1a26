// How the mixer wakes the owner of a notification position.
#pragma once
#include "dsound/dsound.h"

namespace nsDirectSound {

// Signals the event of a notification position that the play cursor crossed.
// Called with the device's mutex held: it must not call back into the mixer.
void SignalNotifyEvent(HANDLE Event);

}  // namespace nsDirectSound
