// The second player's sound back-end: sound effects and voices as whole
// sounds by name, and one streamed music.
#pragma once
#include <map>
#include <string>

#include "managers/BaseSoundManager.h"
#include "sound/CSoundBGM.h"
#include "sound/DX9TSound.h"
#include "sound/ISound.h"

namespace nsDX9T::nsFramework::nsFilePack {
class FilePackDirectory;
}

namespace nsDX9T::nsFramework::nsTovrelLib::nsSoundManagerfD {

class SoundManagerfD : public ::nsTovrelLib::nsSoundManager::BaseSoundManager {
public:
    SoundManagerfD(nsSound::DX9TSound* Sound, nsFilePack::FilePackDirectory* PackDirectory,
                   const std::string& PackName);
    ~SoundManagerfD() override;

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

    // For tests: the loaded sounds and the music object.
    const std::map<std::string, nsSound::nsISound::ISound*>& SETable() const { return m_SE; }
    const std::map<std::string, nsSound::nsISound::ISound*>& VoiceTable() const { return m_Voice; }
    nsSound::nsISound::CSoundBGM& BGM() { return m_BGM; }

private:
    using Table = std::map<std::string, nsSound::nsISound::ISound*>;

    // The reader of Name, open or not; null for a name of neither kind.
    // Leaves a line on standard error when it cannot be played as it is.
    nsSound::nsISoundReader::ISoundReader* MakeReader(const std::string& Name);
    bool LoadInto(Table& T, const char* Name, const char* OpenTrace);
    static void SetVolumeOf(Table& T, int Volume);
    static nsSound::nsISound::ISound* Find(Table& T, const char* Name);
    static bool UnloadFrom(Table& T, const char* Name);

    nsSound::DX9TSound* m_Sound;
    nsFilePack::FilePackDirectory* m_PackDirectory;
    std::string m_PackName;
    Table m_SE;
    nsSound::nsISound::CSoundBGM m_BGM;
    Table m_Voice;
};

}  // namespace nsDX9T::nsFramework::nsTovrelLib::nsSoundManagerfD
