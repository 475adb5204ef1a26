/*
 * Holds effects and voices in two name-keyed tables of sounds, plus one music object whose reader
 * is replaced on each load. Each sound is made from a reader that MakeReader picks by the name's
 * extension, and the shared helpers LoadInto, Find, SetVolumeOf and UnloadFrom serve both tables
 * alike. Each reader gets its own new file reader: from the pack named at construction, or from
 * loose files when that name is empty.
 */
#include "framework/SoundManagerfD.h"

#include "DX9TTrace.h"
#include "files/CFilePackReader.h"
#include "files/CFileReader.h"
#include "managers/VolumeToAttenuation.h"
#include "sound/COggReader.h"
#include "sound/CSoundSE.h"
#include "sound/CWavReader.h"
#include "sound/SoundTrouble.h"

namespace nsDX9T::nsFramework::nsTovrelLib::nsSoundManagerfD {

using nsSound::nsISound::ISound;
using nsSound::nsISoundReader::ISoundReader;

namespace {
// A damaged setting is taken to the nearest end of 0 to 10000, so the
// sound objects' range check never stops the player.
long Attenuation(int Volume) { return ::nsTovrelLib::nsSoundManager::VolumeToAttenuation(Volume); }
}  // namespace

SoundManagerfD::SoundManagerfD(nsSound::DX9TSound* Sound, nsFilePack::FilePackDirectory* PackDirectory,
                               const std::string& PackName)
    : m_Sound(Sound), m_PackDirectory(PackDirectory), m_PackName(PackName), m_BGM(Sound, nullptr) {}

// Voices, then the music, then the effects. The engine has unloaded them all
// by now; whatever is still held goes with the back-end.
SoundManagerfD::~SoundManagerfD() {
    // Each stored sound is released once and its table emptied, and a null reader makes the music
    // drop its current one.
    for (auto& [name, sound] : m_Voice) sound->Release();
    m_Voice.clear();
    m_BGM.SetReader(nullptr);
    for (auto& [name, sound] : m_SE) sound->Release();
    m_SE.clear();
}

ISoundReader* SoundManagerfD::MakeReader(const std::string& Name) {
    // The extensions are looked for anywhere in the name and ".wav" wins, so "a.wav.ogg" gets the
    // WAV reader.
    const bool wav = Name.find(".wav") != std::string::npos;
    if (!wav && Name.find(".ogg") == std::string::npos) {
        nsSound::ReportSoundTrouble(Name, "not played: its name holds neither \".wav\" nor \".ogg\"");
        return nullptr;
    }
    nsFile::nsFileReader::IFileReader* file;
    if (m_PackName.empty()) file = new nsFile::nsFileReader::CFileReader;
    else file = new nsFilePack::CFilePackReader(m_PackDirectory, m_PackName);
    if (wav) {
        auto* reader = new nsSound::nsISoundReader::CWavReader(file, Name);
        if (!reader->IsOpen()) nsSound::ReportSoundTrouble(Name, "not played: " + reader->Refusal());
        // A reader that failed to open is still returned; LoadInto and _LoadBGM check IsOpen and
        // release it.
        return reader;
    }
    auto* reader = new nsSound::nsISoundReader::COggReader(file, Name);
    if (!reader->IsOpen()) nsSound::ReportSoundTrouble(Name, "not played: " + reader->Refusal());
    else if (reader->EndsAtFormatChange())
        nsSound::ReportSoundTrouble(Name, "played only up to where a later part changes its rate or channels");
    return reader;
}

bool SoundManagerfD::LoadInto(Table& T, const char* Name, const char* OpenTrace) {
    // A null or empty name counts as success without loading anything.
    if (!Name || !*Name) return true;
    // A name already held keeps its first sound and is not read again, even when that sound holds
    // no buffers.
    if (T.count(Name)) return true;
    ISoundReader* reader = MakeReader(Name);
    if (!reader || !reader->IsOpen()) {
        if (reader) reader->Release();
        DX9TTrace("%s", OpenTrace);
        return false;
    }
    auto* sound = new nsSound::nsISound::CSoundSE(m_Sound, reader);
    // A sound with no buffers is only reported; it is still stored and true is returned, so the
    // name counts as loaded until it is unloaded.
    if (sound->BufferCount() == 0) nsSound::ReportSoundTrouble(Name, "not played: " + sound->LoadFailure());
    T[Name] = sound;
    return true;
}

void SoundManagerfD::SetVolumeOf(Table& T, int Volume) {
    // One attenuation is set on every sound held now; sounds loaded later are not touched by this
    // call.
    const long v = Attenuation(Volume);
    for (auto& [name, sound] : T) sound->SetVolume(v);
}

ISound* SoundManagerfD::Find(Table& T, const char* Name) {
    // The null check comes first because a std::string cannot be built from a null pointer.
    if (!Name) return nullptr;
    auto it = T.find(Name);
    return it == T.end() ? nullptr : it->second;
}

bool SoundManagerfD::UnloadFrom(Table& T, const char* Name) {
    if (!Name) return false;
    auto it = T.find(Name);
    if (it == T.end()) return false;
    it->second->Release();
    T.erase(it);
    return true;
}

void SoundManagerfD::_SetSEVolume(int Volume) { SetVolumeOf(m_SE, Volume); }

// A name that is not loaded plays nothing and returns false; the stop and playing queries of both
// tables work the same way.
bool SoundManagerfD::_PlaySE(const char* Name) {
    ISound* s = Find(m_SE, Name);
    return s && s->Play(false);
}

bool SoundManagerfD::_StopSE(const char* Name) {
    ISound* s = Find(m_SE, Name);
    return s && s->Stop();
}

bool SoundManagerfD::_LoadSE(const char* Name) {
    return LoadInto(m_SE, Name, "Failed : SoundManagerfD::_LoadSE Open\n");
}

bool SoundManagerfD::_UnloadSE(const char* Name) { return UnloadFrom(m_SE, Name); }

bool SoundManagerfD::_IsPlayingSE(const char* Name) {
    ISound* s = Find(m_SE, Name);
    return s && s->IsPlaying();
}

void SoundManagerfD::_SetBGMVolume(int Volume) { m_BGM.SetVolume(Attenuation(Volume)); }

// Play gets the inverse of Once, while effects and voices always pass false.
bool SoundManagerfD::_PlayBGM(bool Once) { return m_BGM.Play(!Once); }

bool SoundManagerfD::_StopBGM() { return m_BGM.Stop(); }

bool SoundManagerfD::_LoadBGM(const char* Name) {
    // Unlike LoadInto there is no check for the same name, so each call replaces the current music
    // with a new reader.
    if (!Name || !*Name) return true;
    ISoundReader* reader = MakeReader(Name);
    if (!reader || !reader->IsOpen()) {
        if (reader) reader->Release();
        DX9TTrace("Failed : SoundManagerfD::_LoadBGM Open\n");
        return false;
    }
    // A refused reader is only reported, and the call still returns true.
    if (!m_BGM.SetReader(reader)) nsSound::ReportSoundTrouble(Name, "not played: " + m_BGM.LoadFailure());
    return true;
}

bool SoundManagerfD::_UnloadBGM() {
    // A null reader drops the current music, and this call always reports success.
    m_BGM.SetReader(nullptr);
    return true;
}

bool SoundManagerfD::_IsPlayingBGM() { return m_BGM.IsPlaying(); }

void SoundManagerfD::_SetVoiceVolume(int Volume) { SetVolumeOf(m_Voice, Volume); }

bool SoundManagerfD::_PlayVoice(const char* Name) {
    ISound* s = Find(m_Voice, Name);
    return s && s->Play(false);
}

bool SoundManagerfD::_StopVoice(const char* Name) {
    ISound* s = Find(m_Voice, Name);
    return s && s->Stop();
}

bool SoundManagerfD::_LoadVoice(const char* Name) {
    return LoadInto(m_Voice, Name, "Failed : SoundManagerfD::_LoadVoice Open\n");
}

bool SoundManagerfD::_UnloadVoice(const char* Name) { return UnloadFrom(m_Voice, Name); }

bool SoundManagerfD::_IsPlayingVoice(const char* Name) {
    ISound* s = Find(m_Voice, Name);
    return s && s->IsPlaying();
}

}  // namespace nsDX9T::nsFramework::nsTovrelLib::nsSoundManagerfD
