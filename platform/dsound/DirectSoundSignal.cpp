#include "dsound/DirectSoundSignal.h"

#include "win32/gui/WinSync.h"

namespace nsDirectSound {

// A handle that is no event (closed, or never made) is refused by SetEvent.
void SignalNotifyEvent(HANDLE Event) { SetEvent(Event); }

}  // namespace nsDirectSound
