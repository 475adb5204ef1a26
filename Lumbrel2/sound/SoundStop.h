// Whether the player is being stopped, asked by the readers as they read a
// sound file: a load that a stop meets ends there as a damaged file does, so
// that the player ends at once, whatever the file it is loading.
#pragma once

namespace nsDX9T::nsSound {

using SoundStopTest = bool (*)();

// From now on Test is asked before each read; null asks nothing. Test must
// be safe to call from any thread (the music's feeder reads too).
void SetSoundStopTest(SoundStopTest Test);

// True when the test set answers that the player is being stopped.
bool IsSoundLoadingStopped();

}  // namespace nsDX9T::nsSound
