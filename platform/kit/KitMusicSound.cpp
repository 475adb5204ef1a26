/*
 * Owns one music handle for the mixer's single stream; the mixer's current-music pointer tells
 * whether this music holds the stream.
 */
#include "KitMusicSound.h"

#include <SDL_mixer.h>

#include "KitMixVolume.h"
#include "KitMixer.h"

KitMusicSound::KitMusicSound(std::shared_ptr<KitMixer> Mixer, _Mix_Music* Music)
    : m_Mixer(std::move(Mixer)), m_Music(Music), m_Volume(MIX_MAX_VOLUME) {}

KitMusicSound::~KitMusicSound() { Release(); }

int KitMusicSound::Play() {
    if (!m_Music) return 0;
    // The stream's volume is the mixer's, not this music's: set it anew.
    Mix_VolumeMusic(m_Volume);
    // Loop -1 plays forever, 1 plays once; a failure leaves the current music unchanged.
    if (Mix_PlayMusic(m_Music, m_Loop ? -1 : 1) != 0) return 1;
    m_Mixer->SetCurrentMusic(m_Music);
    return 0;
}

int KitMusicSound::Stop() {
    if (IsPlay()) Mix_HaltMusic();
    return 0;
}

int KitMusicSound::Release() {
    if (!m_Music) return 0;
    // Only music on the stream is halted, and Release clears m_Music so a second call does
    // nothing.
    if (m_Mixer->IsCurrentMusic(m_Music)) {
        Mix_HaltMusic();
        m_Mixer->SetCurrentMusic(nullptr);
    }
    Mix_FreeMusic(m_Music);
    m_Music = nullptr;
    return 0;
}

// The current pointer outlives the music's end, so the stream must still be playing.
bool KitMusicSound::IsPlay() { return m_Mixer && m_Mixer->IsCurrentMusic(m_Music) && Mix_PlayingMusic() != 0; }

void KitMusicSound::SetVolume(int32_t Attenuation) {
    m_Volume = KitMixVolume(Attenuation);
    if (IsPlay()) Mix_VolumeMusic(m_Volume);
}
