/*
 * Opens the audio device once and shares it: every Acquire returns the same KitMixer while an
 * owner lives, and the last owner's destructor halts all sound and closes the device. Channels are
 * marked by number; AcquireChannel takes the first free one or grows the mixer, and ReleaseChannel
 * halts and frees it.
 */
#include "KitMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <mutex>

namespace {

std::mutex g_Lock;
std::weak_ptr<KitMixer> g_Open;

// MIDI is rendered with the General MIDI sound font the player ships with.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

}  // namespace

std::shared_ptr<KitMixer> KitMixer::Acquire() {
    std::lock_guard<std::mutex> Guard(g_Lock);
    // Only a weak pointer is kept, so after the last owner dies the next call opens the device
    // again.
    if (auto Open = g_Open.lock()) return Open;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // Codecs that cannot be loaded only make their files silent.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID);
    for (const char* Font : kSoundFonts) {
        if (access(Font, R_OK) == 0) {
            Mix_SetSoundFonts(Font);
            break;
        }
    }
    // On failure Mix_Init and the audio subsystem are undone, so a later call starts clean.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<KitMixer> Mixer(new KitMixer);
    // A count of -1 asks for the current number of channels without changing it.
    Mixer->m_Used.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), false);
    g_Open = Mixer;
    return Mixer;
}

KitMixer::~KitMixer() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int KitMixer::AcquireChannel() {
    for (size_t I = 0; I < m_Used.size(); ++I) {
        if (!m_Used[I]) {
            m_Used[I] = true;
            return static_cast<int>(I);
        }
    }
    // Growing keeps the channels that are playing.
    int Wanted = m_Used.empty() ? 8 : static_cast<int>(m_Used.size() * 2);
    // E.g. with 8 channels all busy, 16 are asked for; channel 8 is returned and 9 to 15 stay
    // free.
    int Got = Mix_AllocateChannels(Wanted);
    if (Got <= static_cast<int>(m_Used.size())) return -1;
    int Channel = static_cast<int>(m_Used.size());
    m_Used.resize(static_cast<size_t>(Got), false);
    m_Used[static_cast<size_t>(Channel)] = true;
    return Channel;
}

void KitMixer::ReleaseChannel(int Channel) {
    if (Channel < 0 || static_cast<size_t>(Channel) >= m_Used.size()) return;
    Mix_HaltChannel(Channel);
    m_Used[static_cast<size_t>(Channel)] = false;
}
