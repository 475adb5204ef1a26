// Whether the player is being stopped, asked before every read of picture
// data (and by libjpeg's progress calls): a decoding that a stop meets fails
// there as a damaged picture does, so that a player ends at once, whatever
// the picture it is decoding holds.
#pragma once

using PictureStopTest = bool (*)();

// From now on Test is asked before each read; null asks nothing. Test must
// be safe to call from any thread that decodes.
void SetPictureStopTest(PictureStopTest Test);

// True when the test set answers that the player is being stopped.
bool IsPictureDecodingStopped();
