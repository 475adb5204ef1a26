// Whether the desktop player's start failed: the game could not be played
// (no window, or the script did not load) and a box said so. The window
// thread notes it; the entry point reads it once every kit thread has ended.
#pragma once

void NoteFailedStart();
bool StartFailed();
