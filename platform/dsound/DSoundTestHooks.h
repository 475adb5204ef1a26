// Test hooks of the DirectSound stand-in; the program never calls them.
#pragma once
#include <cstdint>
#include <vector>

namespace dsound_test {

// On: devices made from now on open no SDL audio device; their mixer runs
// only when Advance is called. Off (the default): the SDL callback mixes.
void SetManualClock(bool On);
// Mixes Frames output frames (44100 Hz stereo) on the newest live device,
// signalling the notification positions it crosses; answers how many
// positions were crossed. Does nothing without a manual device.
uint32_t Advance(uint32_t Frames);
// Every mixed frame is appended (left, right) while capture is on.
void StartCapture();
std::vector<int16_t> TakeCapture();
// Bytes of sound the newest live device holds: every buffer's sound once
// (duplicates share it) and every copy that a lock has made.
uint64_t BytesHeld();
// The next DirectSoundCreate8 fails.
void FailNextCreate();

}  // namespace dsound_test
