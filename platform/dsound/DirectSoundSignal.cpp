#include "dsound/DirectSoundSignal.h"

namespace nsDirectSound {

void SignalNotifyEvent(HANDLE /*Event*/) {}

}  // namespace nsDirectSound
