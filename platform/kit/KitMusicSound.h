// The background music: streamed from its file on the mixer's one music
// stream.
#pragma once
#include <cstdint>
#include <memory>

#include "ISound.h"

class KitMixer;
struct _Mix_Music;

class KitMusicSound : public ISound {
public:
    // Takes over the music, which closes the stream it reads.
    KitMusicSound(std::shared_ptr<KitMixer> Mixer, _Mix_Music* Music);
    ~KitMusicSound() override;
    KitMusicSound(const KitMusicSound&) = delete;
    KitMusicSound& operator=(const KitMusicSound&) = delete;

    int Play() override;
    int Stop() override;
    int Release() override;
    bool IsPlay() override;
    void SetVolume(int32_t Attenuation) override;
    void SetLoopMode(bool Loop) override { m_Loop = Loop; }

private:
    std::shared_ptr<KitMixer> m_Mixer;
    _Mix_Music* m_Music;
    int m_Volume;
    bool m_Loop = false;
};
