// The sound manager as plug-ins see it. The order of the operations is part of
// the plug-in contract: add nothing in between, and no destructor.
#pragma once

namespace nsTovrelLib::nsSoundManager {

// Volumes run from 0 (silent) to 10000 (full); a script volume outside that
// range, usually -1, stands for the player's default.
class ISoundManager {
public:
    // The volume sounds of the kind are played at.
    virtual int GetSEVolume() const = 0;
    virtual int GetBGMVolume() const = 0;
    virtual int GetVoiceVolume() const = 0;
    // The script volume; the sounds keep theirs until they are played again.
    virtual void SetSEVolume(int Volume) = 0;
    virtual void SetBGMVolume(int Volume) = 0;
    virtual void SetVoiceVolume(int Volume) = 0;
    // The script volume, applied at once to every loaded sound of the kind.
    virtual void SetSEVolumeAndApply(int Volume) = 0;
    virtual void SetBGMVolumeAndApply(int Volume) = 0;
    virtual void SetVoiceVolumeAndApply(int Volume) = 0;
    virtual int GetDefaultSEVolume() const = 0;
    virtual int GetDefaultBGMVolume() const = 0;
    virtual int GetDefaultVoiceVolume() const = 0;
    // A value outside 0 to 10000 ends the program.
    virtual void SetDefaultSEVolume(int Volume) = 0;
    virtual void SetDefaultBGMVolume(int Volume) = 0;
    virtual void SetDefaultVoiceVolume(int Volume) = 0;
    // The script volume asks for the default.
    virtual bool IsDefaultSEVolume() const = 0;
    virtual bool IsDefaultBGMVolume() const = 0;
    virtual bool IsDefaultVoiceVolume() const = 0;

    virtual bool StopAllSE() = 0;
    virtual bool UnloadAllSE() = 0;
    virtual bool PlaySE(const char* Name) = 0;
    virtual bool StopSE(const char* Name) = 0;
    virtual bool LoadSE(const char* Name) = 0;
    virtual bool UnloadSE(const char* Name) = 0;

    virtual bool StopBGM() = 0;
    virtual bool PlayBGM(const char* Name) = 0;  // looping
    virtual bool PlayBGMOnce(const char* Name) = 0;

    virtual bool StopAllVoice() = 0;
    virtual bool UnloadAllVoice() = 0;
    virtual bool PlayVoice(const char* Name) = 0;
    virtual bool StopVoice(const char* Name) = 0;
    virtual bool LoadVoice(const char* Name) = 0;
    virtual bool UnloadVoice(const char* Name) = 0;

    virtual bool IsPlayingSE(const char* Name) = 0;
    virtual bool IsPlayingBGM(const char* Name) = 0;
    virtual bool IsPlayingVoice(const char* Name) = 0;
};

}  // namespace nsTovrelLib::nsSoundManager
