/*
 * Keeps kit sounds of three kinds: one music in m_BGM, and effects and voices in maps by name.
 * Each sound is opened through the current application's sound factory. Loading replaces a sound
 * of the same name, and unloading drops a sound only when Release answers 0. Volume changes reach
 * only the sounds already loaded, and the destructor releases whatever remains.
 */
#include "SoundManagerfK.h"

#include "kit/CAppFrame.h"
#include "kit/CSoundFactory.h"
#include "managers/VolumeToAttenuation.h"

using nsTovrelLib::nsSoundManager::VolumeToAttenuation;

namespace {

// A sound opened through the current application's factory; null when the
// thread has no application or the factory gave nothing.
std::unique_ptr<ISound> OpenSound(const char* Name, KitSoundUse Use) {
    CAppFrame* App = GetCurrentApp();
    // With no current application on this thread, no sound opens and every load fails.
    if (!App) return nullptr;
    return App->GetSoundFactory().Open(Name, Use);
}

}  // namespace

SoundManagerfK::SoundManagerfK() = default;

SoundManagerfK::~SoundManagerfK() {
    for (SoundMap* Map : {&m_SE, &m_Voice})
        for (auto& Entry : *Map)
            if (Entry.second) Entry.second->Release();
    if (m_BGM) m_BGM->Release();
}

void SoundManagerfK::SetVolumeOf(SoundMap& Map, int Volume) {
    // The volume is converted once and applied to each loaded sound; a sound loaded later keeps
    // its own volume.
    int32_t Attenuation = VolumeToAttenuation(Volume);
    for (auto& Entry : Map)
        if (Entry.second) Entry.second->SetVolume(Attenuation);
}

ISound* SoundManagerfK::Find(SoundMap& Map, const char* Name) {
    auto It = Map.find(Name);
    return It == Map.end() ? nullptr : It->second.get();
}

bool SoundManagerfK::LoadInto(SoundMap& Map, const char* Name) {
    // operator[] adds an empty slot for a new name. An old sound under the same name is released
    // first, so a reload never holds two sounds.
    std::unique_ptr<ISound>& Slot = Map[Name];
    if (Slot) {
        Slot->Release();
        Slot.reset();
    }
    Slot = OpenSound(Name, KitSoundUse::Effect);
    if (Slot) return true;
    // A failed open erases the slot it added, so the map keeps no empty entry after a load.
    Map.erase(Name);
    return false;
}

bool SoundManagerfK::UnloadFrom(SoundMap& Map, const char* Name) {
    auto It = Map.find(Name);
    if (It == Map.end()) return true;
    // A nonzero answer from Release leaves the entry in place and reports failure; an unknown name
    // counts as already unloaded.
    if (It->second && It->second->Release() != 0) return false;
    Map.erase(It);
    return true;
}

void SoundManagerfK::_SetSEVolume(int Volume) { SetVolumeOf(m_SE, Volume); }

bool SoundManagerfK::_PlaySE(const char* Name) {
    ISound* Sound = Find(m_SE, Name);
    return Sound && Sound->Play() == 0;
}

bool SoundManagerfK::_StopSE(const char* Name) {
    ISound* Sound = Find(m_SE, Name);
    return Sound && Sound->Stop() == 0;
}

bool SoundManagerfK::_LoadSE(const char* Name) { return LoadInto(m_SE, Name); }

bool SoundManagerfK::_UnloadSE(const char* Name) { return UnloadFrom(m_SE, Name); }

bool SoundManagerfK::_IsPlayingSE(const char* Name) {
    ISound* Sound = Find(m_SE, Name);
    return Sound && Sound->IsPlay();
}

void SoundManagerfK::_SetBGMVolume(int Volume) {
    if (m_BGM) m_BGM->SetVolume(VolumeToAttenuation(Volume));
}

bool SoundManagerfK::_PlayBGM(bool Once) {
    if (!m_BGM) return false;
    // When Once is false the music loops; when it is true the music plays a single time.
    m_BGM->SetLoopMode(!Once);
    return m_BGM->Play() == 0;
}

bool SoundManagerfK::_StopBGM() { return m_BGM && m_BGM->Stop() == 0; }

bool SoundManagerfK::_LoadBGM(const char* Name) {
    if (m_BGM) {
        m_BGM->Release();
        m_BGM.reset();
    }
    m_BGM = OpenSound(Name, KitSoundUse::Music);
    return m_BGM != nullptr;
}

bool SoundManagerfK::_UnloadBGM() {
    if (!m_BGM) return true;
    // As with effects, music whose Release does not answer 0 is kept.
    if (m_BGM->Release() != 0) return false;
    // A released music is gone: it can neither play nor sound any more.
    m_BGM.reset();
    return true;
}

bool SoundManagerfK::_IsPlayingBGM() { return m_BGM && m_BGM->IsPlay(); }

void SoundManagerfK::_SetVoiceVolume(int Volume) { SetVolumeOf(m_Voice, Volume); }

bool SoundManagerfK::_PlayVoice(const char* Name) {
    ISound* Sound = Find(m_Voice, Name);
    return Sound && Sound->Play() == 0;
}

bool SoundManagerfK::_StopVoice(const char* Name) {
    ISound* Sound = Find(m_Voice, Name);
    return Sound && Sound->Stop() == 0;
}

bool SoundManagerfK::_LoadVoice(const char* Name) { return LoadInto(m_Voice, Name); }

bool SoundManagerfK::_UnloadVoice(const char* Name) { return UnloadFrom(m_Voice, Name); }

bool SoundManagerfK::_IsPlayingVoice(const char* Name) {
    ISound* Sound = Find(m_Voice, Name);
    return Sound && Sound->IsPlay();
}
