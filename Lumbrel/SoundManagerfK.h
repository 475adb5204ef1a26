// The desktop player's sound back-end: the base's primitives on the kit's
// sounds, opened through the sound factory of the calling thread's current
// application. Used from the window thread only.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "kit/ISound.h"
#include "managers/BaseSoundManager.h"

class SoundManagerfK : public nsTovrelLib::nsSoundManager::BaseSoundManager {
public:
    SoundManagerfK();
    // Releases every sound it holds.
    ~SoundManagerfK() override;

    void _SetSEVolume(int Volume) override;
    bool _PlaySE(const char* Name) override;
    bool _StopSE(const char* Name) override;
    bool _LoadSE(const char* Name) override;
    bool _UnloadSE(const char* Name) override;
    bool _IsPlayingSE(const char* Name) override;
    void _SetBGMVolume(int Volume) override;
    bool _PlayBGM(bool Once) override;
    bool _StopBGM() override;
    bool _LoadBGM(const char* Name) override;
    bool _UnloadBGM() override;
    bool _IsPlayingBGM() override;
    void _SetVoiceVolume(int Volume) override;
    bool _PlayVoice(const char* Name) override;
    bool _StopVoice(const char* Name) override;
    bool _LoadVoice(const char* Name) override;
    bool _UnloadVoice(const char* Name) override;
    bool _IsPlayingVoice(const char* Name) override;

private:
    // By name, in byte order; an entry holds no sound only while it loads.
    using SoundMap = std::map<std::string, std::unique_ptr<ISound>>;

    static void SetVolumeOf(SoundMap& Map, int Volume);
    static ISound* Find(SoundMap& Map, const char* Name);
    static bool LoadInto(SoundMap& Map, const char* Name);
    static bool UnloadFrom(SoundMap& Map, const char* Name);

    std::unique_ptr<ISound> m_BGM;
    SoundMap m_SE;
    SoundMap m_Voice;
};
