// SDL keeps its hints in a list without a lock, and every thread SDL starts
// reads that list as it starts. So the second player's layers set their
// hints in one place, once, and the program starts the SDL subsystems whose
// start adds to the list before anything starts an SDL thread (the audio
// device does): later starts of them only count up.
#pragma once

// Every hint these layers want; the first call sets them, later ones write
// nothing.
void SetSdlHints();

// For the program's start-up, before its sound: the hints, then video,
// events and joysticks, held while the object lives.
class SdlStartup {
public:
    SdlStartup();
    ~SdlStartup();
    SdlStartup(const SdlStartup&) = delete;
    SdlStartup& operator=(const SdlStartup&) = delete;

private:
    unsigned m_Started = 0;
};
