// An effect or voice: decoded whole into memory and played on a mixer
// channel that it alone uses, so any number sound at once.
#pragma once
#include <memory>

#include "ISound.h"

class KitMixer;
struct Mix_Chunk;

class KitChunkSound : public ISound {
public:
    // Takes the chunk over; a mixer without a free channel leaves the sound silent.
    KitChunkSound(std::shared_ptr<KitMixer> Mixer, Mix_Chunk* Chunk);
    ~KitChunkSound() override;
    KitChunkSound(const KitChunkSound&) = delete;
    KitChunkSound& operator=(const KitChunkSound&) = delete;

    int Play() override;
    int Stop() override;
    int Release() override;
    bool IsPlay() override;
    void SetVolume(int32_t Attenuation) override;
    void SetLoopMode(bool Loop) override { m_Loop = Loop; }

private:
    std::shared_ptr<KitMixer> m_Mixer;
    Mix_Chunk* m_Chunk;
    int m_Channel = -1;
    bool m_Loop = false;
};
