// A sound back-end that models a sound device in memory: which names are
// loaded and which are sounding. It logs every primitive call, can be told to
// fail chosen names, lets a sound end by itself, and notes every call that
// breaks what the base promises its back-ends.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "managers/BaseSoundManager.h"

namespace tovrel_test {

class ModelSoundManager : public nsTovrelLib::nsSoundManager::BaseSoundManager {
public:
    // One kind of listed sound (effects or voices).
    struct Channel {
        std::set<std::string> Loaded;
        std::set<std::string> Playing;
        int Volume = -1;          // last volume handed over
        int32_t Attenuation = 1;  // what the device took; 1: never set
    };

    Channel SE;
    Channel Voice;

    std::string BGM;  // the loaded music; empty: none
    bool BGMPlaying = false;
    bool BGMOnce = false;
    int BGMVolume = -1;
    int32_t BGMAttenuation = 1;

    // Names (of effects, voices or music) whose load, play, stop or unload fails.
    std::set<std::string> FailLoad, FailPlay, FailStop, FailUnload;

    // Every primitive call, as "_PlaySE(a)" or "_SetBGMVolume(5000)".
    std::vector<std::string> Log;
    // Calls that break the base's promises.
    std::vector<std::string> Violations;

    // The calls that change something (no _IsPlaying queries).
    std::vector<std::string> Actions() const;
    void ClearLog() { Log.clear(); }

    // A sound that ends by itself.
    void FinishBGM() { BGMPlaying = false; }
    void FinishSE(const std::string& Name) { SE.Playing.erase(Name); }
    void FinishVoice(const std::string& Name) { Voice.Playing.erase(Name); }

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
    void Call(const std::string& Primitive, const std::string& Arg);
    void SetVolume(Channel& C, const char* Kind, int Volume);
    bool Play(Channel& C, const char* Kind, const std::string& Name);
    bool Stop(Channel& C, const char* Kind, const std::string& Name);
    bool Load(Channel& C, const char* Kind, const std::string& Name);
    bool Unload(Channel& C, const char* Kind, const std::string& Name);
    bool IsPlaying(Channel& C, const char* Kind, const std::string& Name);
    void NeedLoaded(const Channel& C, const char* Kind, const std::string& Primitive, const std::string& Name);
};

}  // namespace tovrel_test
