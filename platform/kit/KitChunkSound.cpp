/*
 * Plays one decoded SDL_mixer chunk on a channel reserved from the shared mixer. Without a chunk
 * or a channel, every call does nothing and answers 0 (IsPlay false).
 */
#include "KitChunkSound.h"

#include <SDL_mixer.h>

#include "KitMixVolume.h"
#include "KitMixer.h"

KitChunkSound::KitChunkSound(std::shared_ptr<KitMixer> Mixer, Mix_Chunk* Chunk)
    : m_Mixer(std::move(Mixer)), m_Chunk(Chunk) {
    if (m_Chunk) m_Channel = m_Mixer->AcquireChannel();
    // No free channel: the chunk is freed at once and the sound stays silent.
    if (m_Channel < 0) Release();
}

KitChunkSound::~KitChunkSound() { Release(); }

int KitChunkSound::Play() {
    if (!m_Chunk) return 0;
    // Mix_PlayChannel answers the channel it used; loops -1 repeat without end, 0 plays once. Any
    // other answer gives 1.
    return Mix_PlayChannel(m_Channel, m_Chunk, m_Loop ? -1 : 0) == m_Channel ? 0 : 1;
}

int KitChunkSound::Stop() {
    if (m_Chunk) Mix_HaltChannel(m_Channel);
    return 0;
}

int KitChunkSound::Release() {
    // The channel goes back to the mixer before the chunk is freed.
    if (m_Channel >= 0) m_Mixer->ReleaseChannel(m_Channel);
    m_Channel = -1;
    if (m_Chunk) Mix_FreeChunk(m_Chunk);
    m_Chunk = nullptr;
    return 0;
}

bool KitChunkSound::IsPlay() { return m_Chunk && Mix_Playing(m_Channel) != 0; }

void KitChunkSound::SetVolume(int32_t Attenuation) {
    if (m_Chunk) Mix_VolumeChunk(m_Chunk, KitMixVolume(Attenuation));
}
