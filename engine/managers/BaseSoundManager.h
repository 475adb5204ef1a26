// The rules of the sound manager above the primitives that each player's
// back-end supplies: what is loaded, what plays, at which volume, and the
// sound manager's part of the save and settings files.
#pragma once
#include <string>
#include <vector>

#include "foundation/mystr.h"
#include "managers/ISoundManager.h"

namespace nsTovrelLib {
class IIOStream;
}

namespace nsTovrelLib::nsSoundManager {

class BaseSoundManager : public ISoundManager {
public:
    BaseSoundManager();
    // Releases nothing: the back-end's destructor releases its sounds.
    virtual ~BaseSoundManager();

    int GetSEVolume() const override;
    int GetBGMVolume() const override;
    int GetVoiceVolume() const override;
    void SetSEVolume(int Volume) override;
    void SetBGMVolume(int Volume) override;
    void SetVoiceVolume(int Volume) override;
    void SetSEVolumeAndApply(int Volume) override;
    void SetBGMVolumeAndApply(int Volume) override;
    void SetVoiceVolumeAndApply(int Volume) override;
    int GetDefaultSEVolume() const override;
    int GetDefaultBGMVolume() const override;
    int GetDefaultVoiceVolume() const override;
    void SetDefaultSEVolume(int Volume) override;
    void SetDefaultBGMVolume(int Volume) override;
    void SetDefaultVoiceVolume(int Volume) override;
    bool IsDefaultSEVolume() const override;
    bool IsDefaultBGMVolume() const override;
    bool IsDefaultVoiceVolume() const override;

    bool StopAllSE() override;
    bool UnloadAllSE() override;
    bool PlaySE(const char* Name) override;
    bool StopSE(const char* Name) override;
    bool LoadSE(const char* Name) override;
    bool UnloadSE(const char* Name) override;

    bool StopBGM() override;
    bool PlayBGM(const char* Name) override;
    bool PlayBGMOnce(const char* Name) override;

    bool StopAllVoice() override;
    bool UnloadAllVoice() override;
    bool PlayVoice(const char* Name) override;
    bool StopVoice(const char* Name) override;
    bool LoadVoice(const char* Name) override;
    bool UnloadVoice(const char* Name) override;

    bool IsPlayingSE(const char* Name) override;
    bool IsPlayingBGM(const char* Name) override;
    bool IsPlayingVoice(const char* Name) override;

    // The back-end's primitives. Volumes are effective volumes, 0 to 10000;
    // the base passes only names it has listed for the kind, and loads a
    // name at most once while it is listed.
    virtual void _SetSEVolume(int Volume) = 0;
    virtual bool _PlaySE(const char* Name) = 0;
    virtual bool _StopSE(const char* Name) = 0;
    virtual bool _LoadSE(const char* Name) = 0;
    virtual bool _UnloadSE(const char* Name) = 0;
    virtual bool _IsPlayingSE(const char* Name) = 0;
    virtual void _SetBGMVolume(int Volume) = 0;
    virtual bool _PlayBGM(bool Once) = 0;
    virtual bool _StopBGM() = 0;
    // Replaces any loaded music.
    virtual bool _LoadBGM(const char* Name) = 0;
    // True also when no music is loaded.
    virtual bool _UnloadBGM() = 0;
    virtual bool _IsPlayingBGM() = 0;
    virtual void _SetVoiceVolume(int Volume) = 0;
    virtual bool _PlayVoice(const char* Name) = 0;
    virtual bool _StopVoice(const char* Name) = 0;
    virtual bool _LoadVoice(const char* Name) = 0;
    virtual bool _UnloadVoice(const char* Name) = 0;
    virtual bool _IsPlayingVoice(const char* Name) = 0;

    // Stops everything, unloads the sound effects and voices and gives the
    // script volumes back to the defaults; the music stays loaded.
    void Init();
    // Stops and releases the music.
    bool UnloadBGM();
    // The three default volumes. On loading, one outside 0 to 10000 is taken
    // to the nearest end, and a record cut short changes nothing.
    void LoadEnvironmentData(IIOStream* Stream);
    void SaveEnvironmentData(IIOStream* Stream);
    // The script volumes and the music; loading restarts the saved music.
    // A record cut short changes nothing (the stream tells).
    void LoadLocalData(IIOStream* Stream);
    void SaveLocalData(IIOStream* Stream);

private:
    enum class Kind { SE, Voice };

    std::vector<std::string>& ListOf(Kind K);
    bool IsListed(Kind K, const std::string& Name) const;
    void Unlist(Kind K, const std::string& Name);

    bool LoadOf(Kind K, const char* Name);
    bool PlayOf(Kind K, const char* Name);
    bool StopOf(Kind K, const char* Name);
    bool UnloadOf(Kind K, const char* Name);
    bool StopAllOf(Kind K);
    bool UnloadAllOf(Kind K);
    bool IsPlayingOf(Kind K, const char* Name);

    bool PlayMusic(const char* Name, bool Once);

    mystr m_BGMName;  // empty: no music
    bool m_BGMOnce;
    std::vector<std::string> m_SEList;     // in load order
    std::vector<std::string> m_VoiceList;  // in load order
    int m_SEVolume;
    int m_BGMVolume;
    int m_VoiceVolume;
    int m_DefaultSEVolume;
    int m_DefaultBGMVolume;
    int m_DefaultVoiceVolume;
};

}  // namespace nsTovrelLib::nsSoundManager
