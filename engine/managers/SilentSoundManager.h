// A sound back-end whose every load and play succeeds, so that reading a
// record shows no warning; nothing is heard.
#pragma once

#include "managers/BaseSoundManager.h"

namespace nsTovrelLib::nsSoundManager {

// Fills in only the underscore primitives that BaseSoundManager declares, and every load, play,
// stop and unload reports success.
class SilentSoundManager final : public BaseSoundManager {
public:
    // Volume changes are dropped, because nothing here holds a volume.
    void _SetSEVolume(int) override {}
    bool _PlaySE(const char*) override { return true; }
    bool _StopSE(const char*) override { return true; }
    bool _LoadSE(const char*) override { return true; }
    bool _UnloadSE(const char*) override { return true; }
    // Always false, even right after a successful play, because no sound is ever playing here.
    bool _IsPlayingSE(const char*) override { return false; }
    void _SetBGMVolume(int) override {}
    // The flag is not read; unlike the SE and voice primitives, this one takes no name.
    bool _PlayBGM(bool) override { return true; }
    bool _StopBGM() override { return true; }
    bool _LoadBGM(const char*) override { return true; }
    bool _UnloadBGM() override { return true; }
    bool _IsPlayingBGM() override { return false; }
    void _SetVoiceVolume(int) override {}
    bool _PlayVoice(const char*) override { return true; }
    bool _StopVoice(const char*) override { return true; }
    bool _LoadVoice(const char*) override { return true; }
    bool _UnloadVoice(const char*) override { return true; }
    bool _IsPlayingVoice(const char*) override { return false; }
};

}  // namespace nsTovrelLib::nsSoundManager
