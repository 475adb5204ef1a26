/*
 * Implements the in-memory sound back-end. Each primitive first appends "Name(arg)" to Log through
 * Call, then checks the call against the model's state and records any breach in Violations, and
 * only then updates the state unless the name is in the matching Fail set. Effects and voices
 * share helpers that take a Channel and a kind string used in the log text, while music keeps one
 * loaded name in the BGM fields. Volumes pass through VolumeToAttenuation, and both the raw value
 * and the result are kept.
 */
#include "support/ModelSoundManager.h"

#include "managers/VolumeToAttenuation.h"

namespace tovrel_test {

using nsTovrelLib::nsSoundManager::VolumeToAttenuation;

// Keeps every entry that does not start with "_IsPlaying" (rfind at position 0 is a prefix test),
// in log order: "_PlaySE(a)" stays, while "_IsPlayingSE(a)" and "_IsPlayingBGM()" are dropped.
std::vector<std::string> ModelSoundManager::Actions() const {
    std::vector<std::string> Result;
    for (const std::string& Entry : Log) {
        if (Entry.rfind("_IsPlaying", 0) != 0) Result.push_back(Entry);
    }
    return Result;
}

// An empty Arg still gets its parentheses, as in "_StopBGM()".
void ModelSoundManager::Call(const std::string& Primitive, const std::string& Arg) {
    Log.push_back(Primitive + "(" + Arg + ")");
}

// Records the breach but lets the call go on, giving for example "_PlaySE of a, which is not
// loaded".
void ModelSoundManager::NeedLoaded(const Channel& C, const char* Kind, const std::string& Primitive,
                                   const std::string& Name) {
    if (!C.Loaded.count(Name)) Violations.push_back(Primitive + Kind + " of " + Name + ", which is not loaded");
}

void ModelSoundManager::SetVolume(Channel& C, const char* Kind, int Volume) {
    Call(std::string("_Set") + Kind + "Volume", std::to_string(Volume));
    // The valid range is 0 to 10000 inclusive; an out-of-range value is still stored and
    // converted, so a test sees what the device was handed.
    if (Volume < 0 || Volume > 10000) Violations.push_back(std::string("volume out of range for ") + Kind);
    C.Volume = Volume;
    C.Attenuation = VolumeToAttenuation(Volume);
}

bool ModelSoundManager::Play(Channel& C, const char* Kind, const std::string& Name) {
    Call(std::string("_Play") + Kind, Name);
    NeedLoaded(C, Kind, "_Play", Name);
    // A play that fails leaves Playing unchanged; playing a name that is already sounding changes
    // nothing, since Playing is a set.
    if (!C.Loaded.count(Name) || FailPlay.count(Name)) return false;
    C.Playing.insert(Name);
    return true;
}

bool ModelSoundManager::Stop(Channel& C, const char* Kind, const std::string& Name) {
    Call(std::string("_Stop") + Kind, Name);
    NeedLoaded(C, Kind, "_Stop", Name);
    // Stopping a name that is not loaded is noted as a violation but still succeeds unless the
    // name is in FailStop.
    if (FailStop.count(Name)) return false;
    C.Playing.erase(Name);
    return true;
}

bool ModelSoundManager::Load(Channel& C, const char* Kind, const std::string& Name) {
    Call(std::string("_Load") + Kind, Name);
    // A repeated load is a violation, yet it still succeeds; if the name is also in FailLoad, the
    // name that is already loaded stays loaded.
    if (C.Loaded.count(Name)) Violations.push_back(std::string("_Load") + Kind + " of " + Name + " again");
    if (FailLoad.count(Name)) return false;
    C.Loaded.insert(Name);
    return true;
}

bool ModelSoundManager::Unload(Channel& C, const char* Kind, const std::string& Name) {
    Call(std::string("_Unload") + Kind, Name);
    NeedLoaded(C, Kind, "_Unload", Name);
    // A failed unload leaves both sets as they were; a successful one also drops the name from
    // Playing, so unloading a sounding effect silences it.
    if (FailUnload.count(Name)) return false;
    C.Loaded.erase(Name);
    C.Playing.erase(Name);
    return true;
}

bool ModelSoundManager::IsPlaying(Channel& C, const char* Kind, const std::string& Name) {
    Call(std::string("_IsPlaying") + Kind, Name);
    NeedLoaded(C, Kind, "_IsPlaying", Name);
    // The answer reflects Playing, which FinishSE or FinishVoice can empty to model a sound that
    // ends by itself.
    return C.Playing.count(Name) != 0;
}

void ModelSoundManager::_SetSEVolume(int Volume) { SetVolume(SE, "SE", Volume); }
bool ModelSoundManager::_PlaySE(const char* Name) { return Play(SE, "SE", Name); }
bool ModelSoundManager::_StopSE(const char* Name) { return Stop(SE, "SE", Name); }
bool ModelSoundManager::_LoadSE(const char* Name) { return Load(SE, "SE", Name); }
bool ModelSoundManager::_UnloadSE(const char* Name) { return Unload(SE, "SE", Name); }
bool ModelSoundManager::_IsPlayingSE(const char* Name) { return IsPlaying(SE, "SE", Name); }

void ModelSoundManager::_SetVoiceVolume(int Volume) { SetVolume(Voice, "Voice", Volume); }
bool ModelSoundManager::_PlayVoice(const char* Name) { return Play(Voice, "Voice", Name); }
bool ModelSoundManager::_StopVoice(const char* Name) { return Stop(Voice, "Voice", Name); }
bool ModelSoundManager::_LoadVoice(const char* Name) { return Load(Voice, "Voice", Name); }
bool ModelSoundManager::_UnloadVoice(const char* Name) { return Unload(Voice, "Voice", Name); }
bool ModelSoundManager::_IsPlayingVoice(const char* Name) { return IsPlaying(Voice, "Voice", Name); }

// Uses the same range check as SetVolume but stores into the BGM fields.
void ModelSoundManager::_SetBGMVolume(int Volume) {
    Call("_SetBGMVolume", std::to_string(Volume));
    if (Volume < 0 || Volume > 10000) Violations.push_back("volume out of range for BGM");
    BGMVolume = Volume;
    BGMAttenuation = VolumeToAttenuation(Volume);
}

bool ModelSoundManager::_PlayBGM(bool Once) {
    Call("_PlayBGM", Once ? "once" : "loop");
    // With no music loaded, this fails without recording a violation.
    if (BGM.empty() || FailPlay.count(BGM)) return false;
    // Played from its start, whether it had ended or not.
    BGMPlaying = true;
    BGMOnce = Once;
    return true;
}

bool ModelSoundManager::_StopBGM() {
    Call("_StopBGM", "");
    // BGMOnce is left as it was after a stop.
    if (BGM.empty() || FailStop.count(BGM)) return false;
    BGMPlaying = false;
    return true;
}

bool ModelSoundManager::_LoadBGM(const char* Name) {
    Call("_LoadBGM", Name);
    // A device that lets go of the old music before it tries the new one.
    BGM.clear();
    BGMPlaying = false;
    // Because the old music was cleared first, a failed load leaves nothing loaded: loading "b"
    // after "a" when "b" is in FailLoad ends with BGM empty and nothing playing.
    if (FailLoad.count(Name)) return false;
    BGM = Name;
    return true;
}

bool ModelSoundManager::_UnloadBGM() {
    Call("_UnloadBGM", "");
    // Unloading when no music is loaded always succeeds; FailUnload is consulted only while a name
    // is loaded.
    if (!BGM.empty() && FailUnload.count(BGM)) return false;
    BGM.clear();
    BGMPlaying = false;
    return true;
}

bool ModelSoundManager::_IsPlayingBGM() {
    Call("_IsPlayingBGM", "");
    // True only while music is loaded and has been neither stopped, unloaded nor ended through
    // FinishBGM.
    return !BGM.empty() && BGMPlaying;
}

}  // namespace tovrel_test
