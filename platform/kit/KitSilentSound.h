// The sound of a file that could not be read or decoded, and of every file
// while no audio device is open: it plays nothing and refuses nothing, so a
// wait for it to end never hangs.
#pragma once
#include "ISound.h"

class KitSilentSound : public ISound {
public:
    int Play() override { return 0; }
    int Stop() override { return 0; }
    int Release() override { return 0; }
    bool IsPlay() override { return false; }
    void SetVolume(int32_t) override {}
    void SetLoopMode(bool) override {}
};
