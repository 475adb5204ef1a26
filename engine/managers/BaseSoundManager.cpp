/*
 * Keeps the engine's own record of sound on top of a back-end's underscored primitives: a list of
 * loaded names for sound effects and another for voices, one music slot with its name and
 * play-once flag, and a script volume and a default volume for each kind. A script volume outside
 * 0 to 10000 means "follow the default", so the getters and every play pass on the effective
 * value. The public load, play, stop and unload calls go through private helpers taking a Kind,
 * which keep the lists in step with what the back-end has loaded. Init and the settings and
 * save-file pairs are built from these same calls.
 */
#include "managers/BaseSoundManager.h"

#include <algorithm>

#include "foundation/IIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/Reporting.h"

namespace nsTovrelLib::nsSoundManager {

namespace {

constexpr int kMinVolume = 0;
constexpr int kMaxVolume = 10000;
// Any value outside 0 to 10000 would do; -1 is what the constructor and Init store to make the
// script volumes follow the defaults.
constexpr int kDefaultScriptVolume = -1;

bool InRange(int Volume) { return Volume >= kMinVolume && Volume <= kMaxVolume; }

// Plug-ins may hand over a null name; it means no sound, as the empty one.
const char* NameOrEmpty(const char* Name) { return Name ? Name : ""; }

}  // namespace

// Script volumes start out following the defaults, and the defaults start at full volume, so each
// effective volume is 10000 until something is set.
BaseSoundManager::BaseSoundManager()
    : m_BGMOnce(false),
      m_SEVolume(kDefaultScriptVolume),
      m_BGMVolume(kDefaultScriptVolume),
      m_VoiceVolume(kDefaultScriptVolume),
      m_DefaultSEVolume(kMaxVolume),
      m_DefaultBGMVolume(kMaxVolume),
      m_DefaultVoiceVolume(kMaxVolume) {}

BaseSoundManager::~BaseSoundManager() = default;

// Volumes

int BaseSoundManager::GetSEVolume() const { return IsDefaultSEVolume() ? GetDefaultSEVolume() : m_SEVolume; }
// With m_BGMVolume -1 and a default of 8000 this gives 8000; with m_BGMVolume 5000 it gives 5000
// whatever the default is.
int BaseSoundManager::GetBGMVolume() const { return IsDefaultBGMVolume() ? GetDefaultBGMVolume() : m_BGMVolume; }
int BaseSoundManager::GetVoiceVolume() const {
    return IsDefaultVoiceVolume() ? GetDefaultVoiceVolume() : m_VoiceVolume;
}

// The script setters store any value unchecked: an out-of-range one is not an error but the
// request to follow the default.
void BaseSoundManager::SetSEVolume(int Volume) { m_SEVolume = Volume; }
void BaseSoundManager::SetBGMVolume(int Volume) { m_BGMVolume = Volume; }
void BaseSoundManager::SetVoiceVolume(int Volume) { m_VoiceVolume = Volume; }

// Only the effective volume reaches the back-end: SetSEVolumeAndApply(-1) sends the default SE
// volume.
void BaseSoundManager::SetSEVolumeAndApply(int Volume) {
    SetSEVolume(Volume);
    _SetSEVolume(GetSEVolume());
}

void BaseSoundManager::SetBGMVolumeAndApply(int Volume) {
    SetBGMVolume(Volume);
    _SetBGMVolume(GetBGMVolume());
}

void BaseSoundManager::SetVoiceVolumeAndApply(int Volume) {
    SetVoiceVolume(Volume);
    _SetVoiceVolume(GetVoiceVolume());
}

int BaseSoundManager::GetDefaultSEVolume() const { return m_DefaultSEVolume; }
int BaseSoundManager::GetDefaultBGMVolume() const { return m_DefaultBGMVolume; }
int BaseSoundManager::GetDefaultVoiceVolume() const { return m_DefaultVoiceVolume; }

// Defaults have no sentinel, so a value outside 0 to 10000 is reported through RuntimeError.
void BaseSoundManager::SetDefaultSEVolume(int Volume) {
    if (!InRange(Volume)) RuntimeError(nullptr, "SEの音量設定（デフォルト）が不正です！（%d）", Volume);
    m_DefaultSEVolume = Volume;
}

void BaseSoundManager::SetDefaultBGMVolume(int Volume) {
    if (!InRange(Volume)) RuntimeError(nullptr, "BGMの音量設定（デフォルト）が不正です！（%d）", Volume);
    m_DefaultBGMVolume = Volume;
}

void BaseSoundManager::SetDefaultVoiceVolume(int Volume) {
    if (!InRange(Volume)) RuntimeError(nullptr, "音声の音量設定（デフォルト）が不正です！（%d）", Volume);
    m_DefaultVoiceVolume = Volume;
}

bool BaseSoundManager::IsDefaultSEVolume() const { return !InRange(m_SEVolume); }
bool BaseSoundManager::IsDefaultBGMVolume() const { return !InRange(m_BGMVolume); }
bool BaseSoundManager::IsDefaultVoiceVolume() const { return !InRange(m_VoiceVolume); }

// Sound effects and voices: one set of rules over two lists.

std::vector<std::string>& BaseSoundManager::ListOf(Kind K) { return K == Kind::SE ? m_SEList : m_VoiceList; }

bool BaseSoundManager::IsListed(Kind K, const std::string& Name) const {
    const std::vector<std::string>& List = K == Kind::SE ? m_SEList : m_VoiceList;
    return std::find(List.begin(), List.end(), Name) != List.end();
}

void BaseSoundManager::Unlist(Kind K, const std::string& Name) {
    std::vector<std::string>& List = ListOf(K);
    const auto Found = std::find(List.begin(), List.end(), Name);
    if (Found != List.end()) List.erase(Found);
}

// An empty or null name, or one already listed, counts as loaded with no back-end call, so a name
// is loaded at most once while listed. The name is listed before the back-end load and taken off
// again if that fails, so a later call tries afresh.
bool BaseSoundManager::LoadOf(Kind K, const char* Name) {
    const std::string Key = NameOrEmpty(Name);
    if (Key.empty() || IsListed(K, Key)) return true;
    ListOf(K).push_back(Key);
    const bool Loaded = K == Kind::SE ? _LoadSE(Key.c_str()) : _LoadVoice(Key.c_str());
    if (!Loaded) Unlist(K, Key);
    return Loaded;
}

bool BaseSoundManager::PlayOf(Kind K, const char* Name) {
    const std::string Key = NameOrEmpty(Name);
    if (Key.empty()) return true;
    // An unlisted name is first loaded through the public LoadSE or LoadVoice; if that fails
    // nothing plays and false comes back.
    if (!IsListed(K, Key) && !(K == Kind::SE ? LoadSE(Key.c_str()) : LoadVoice(Key.c_str()))) return false;
    // A sound loaded earlier takes a volume set since.
    if (K == Kind::SE) {
        _SetSEVolume(GetSEVolume());
        return _PlaySE(Key.c_str());
    }
    _SetVoiceVolume(GetVoiceVolume());
    return _PlayVoice(Key.c_str());
}

bool BaseSoundManager::StopOf(Kind K, const char* Name) {
    const std::string Key = NameOrEmpty(Name);
    // Empty, null or unlisted names, and sounds that are not playing, count as stopped without the
    // back-end being asked to stop.
    if (Key.empty() || !IsListed(K, Key)) return true;
    if (K == Kind::SE) return !_IsPlayingSE(Key.c_str()) || _StopSE(Key.c_str());
    return !_IsPlayingVoice(Key.c_str()) || _StopVoice(Key.c_str());
}

// A playing sound is stopped first; the name is taken off the list only after the back-end unload
// works, so a failed stop or unload leaves it listed and returns false.
bool BaseSoundManager::UnloadOf(Kind K, const char* Name) {
    const std::string Key = NameOrEmpty(Name);
    if (Key.empty() || !IsListed(K, Key)) return true;
    if (K == Kind::SE) {
        if (_IsPlayingSE(Key.c_str()) && !StopSE(Key.c_str())) return false;
        if (!_UnloadSE(Key.c_str())) return false;
    } else {
        if (_IsPlayingVoice(Key.c_str()) && !StopVoice(Key.c_str())) return false;
        if (!_UnloadVoice(Key.c_str())) return false;
    }
    Unlist(K, Key);
    return true;
}

bool BaseSoundManager::StopAllOf(Kind K) {
    bool All = true;
    // By copy: a stop must not be able to pull the list from under the walk.
    const std::vector<std::string> Names = ListOf(K);
    // Every name is tried even after a failure; the result is false if any stop failed.
    for (const std::string& Key : Names) {
        if (!(K == Kind::SE ? StopSE(Key.c_str()) : StopVoice(Key.c_str()))) All = false;
    }
    return All;
}

// Trace with [a, b, c] where only a fails: a fails, b goes and the walk restarts on [a, c]; a
// fails, c goes and it restarts on [a]; a fails and the walk ends. The list is left as [a] and the
// result is false. Each success shortens the list, so the walk ends.
bool BaseSoundManager::UnloadAllOf(Kind K) {
    bool All = true;
    std::vector<std::string>& List = ListOf(K);
    // After a success the walk starts over, so a name that failed is tried
    // again once a later one has gone.
    for (size_t i = 0; i < List.size();) {
        const std::string Key = List[i];
        if (K == Kind::SE ? UnloadSE(Key.c_str()) : UnloadVoice(Key.c_str())) {
            i = 0;
        } else {
            All = false;
            ++i;
        }
    }
    return All;
}

bool BaseSoundManager::IsPlayingOf(Kind K, const char* Name) {
    const std::string Key = NameOrEmpty(Name);
    // Unlisted names, the empty one among them, are reported as not playing without asking the
    // back-end.
    if (!IsListed(K, Key)) return false;
    return K == Kind::SE ? _IsPlayingSE(Key.c_str()) : _IsPlayingVoice(Key.c_str());
}

bool BaseSoundManager::StopAllSE() { return StopAllOf(Kind::SE); }
bool BaseSoundManager::UnloadAllSE() { return UnloadAllOf(Kind::SE); }
bool BaseSoundManager::PlaySE(const char* Name) { return PlayOf(Kind::SE, Name); }
bool BaseSoundManager::StopSE(const char* Name) { return StopOf(Kind::SE, Name); }
bool BaseSoundManager::LoadSE(const char* Name) { return LoadOf(Kind::SE, Name); }
bool BaseSoundManager::UnloadSE(const char* Name) { return UnloadOf(Kind::SE, Name); }

bool BaseSoundManager::StopAllVoice() { return StopAllOf(Kind::Voice); }
bool BaseSoundManager::UnloadAllVoice() { return UnloadAllOf(Kind::Voice); }
bool BaseSoundManager::PlayVoice(const char* Name) { return PlayOf(Kind::Voice, Name); }
bool BaseSoundManager::StopVoice(const char* Name) { return StopOf(Kind::Voice, Name); }
bool BaseSoundManager::LoadVoice(const char* Name) { return LoadOf(Kind::Voice, Name); }
bool BaseSoundManager::UnloadVoice(const char* Name) { return UnloadOf(Kind::Voice, Name); }

bool BaseSoundManager::IsPlayingSE(const char* Name) { return IsPlayingOf(Kind::SE, Name); }
bool BaseSoundManager::IsPlayingVoice(const char* Name) { return IsPlayingOf(Kind::Voice, Name); }

// Music

bool BaseSoundManager::IsPlayingBGM(const char* Name) { return m_BGMName == NameOrEmpty(Name) && _IsPlayingBGM(); }

bool BaseSoundManager::StopBGM() {
    // Music that ended by itself keeps its name: it is still the loaded one.
    if (m_BGMName == "" || !_IsPlayingBGM()) return true;
    // A stop that works forgets the name and the once flag, so playing the same music again
    // reloads it; a failed stop keeps both and returns false.
    if (!_StopBGM()) return false;
    m_BGMName = "";
    m_BGMOnce = false;
    return true;
}

bool BaseSoundManager::PlayBGM(const char* Name) { return PlayMusic(Name, false); }
bool BaseSoundManager::PlayBGMOnce(const char* Name) { return PlayMusic(Name, true); }

// With "a" loaded and looping, PlayBGM("a") returns true and leaves it playing, while
// PlayBGMOnce("a") stops it, which forgets the name, so "a" is loaded again and played once. With
// "a" played once and ended, PlayBGMOnce("a") plays it again without a reload.
bool BaseSoundManager::PlayMusic(const char* Name, bool Once) {
    // By copy: the caller may hand us our own name, which a stop empties.
    const std::string Key = NameOrEmpty(Name);
    if (Key.empty()) return true;
    if (m_BGMName == Key.c_str() && m_BGMOnce == Once) {
        // Looping music that is set goes on; a once-played one that has
        // ended is played again.
        if (!Once || _IsPlayingBGM()) return true;
    }
    if (_IsPlayingBGM() && !StopBGM()) return false;
    // The load is skipped when the music asked for is still the loaded one, as for a replay of an
    // ended once-played track.
    if (m_BGMName != Key.c_str() && !_LoadBGM(Key.c_str())) {
        // Whatever was loaded may be gone now: load afresh next time.
        m_BGMName = "";
        return false;
    }
    // The volume is pushed just before play, so a volume changed while no music played takes
    // effect here.
    _SetBGMVolume(GetBGMVolume());
    const bool Played = _PlayBGM(Once);
    // The name is kept only if the play worked; after a failed play the next call loads afresh.
    m_BGMName = Played ? Key.c_str() : "";
    m_BGMOnce = Once;
    return Played;
}

// The music is stopped before it is unloaded, and false comes back if either step fails.
bool BaseSoundManager::UnloadBGM() {
    if (_IsPlayingBGM() && !StopBGM()) return false;
    if (!_UnloadBGM()) return false;
    m_BGMName = "";
    return true;
}

// Stops come before unloads and their results are not checked, so a sound that would not unload
// stays listed; the script volumes go back to -1 so every kind follows its default.
void BaseSoundManager::Init() {
    StopBGM();
    StopAllSE();
    UnloadAllSE();
    StopAllVoice();
    UnloadAllVoice();
    SetSEVolume(kDefaultScriptVolume);
    SetBGMVolume(kDefaultScriptVolume);
    SetVoiceVolume(kDefaultScriptVolume);
}

// Records

void BaseSoundManager::SaveEnvironmentData(IIOStream* Stream) {
    // Written in the order SE, BGM, voice, which LoadEnvironmentData reads back.
    Stream->WriteInt(m_DefaultSEVolume);
    Stream->WriteInt(m_DefaultBGMVolume);
    Stream->WriteInt(m_DefaultVoiceVolume);
}

void BaseSoundManager::LoadEnvironmentData(IIOStream* Stream) {
    // The array starts from the current defaults and is copied in only after a whole read; a read
    // value is clamped, so 12000 becomes 10000 and -5 becomes 0.
    int Volumes[3] = {m_DefaultSEVolume, m_DefaultBGMVolume, m_DefaultVoiceVolume};
    for (int& Volume : Volumes) Stream->ReadInt(&Volume);
    if (Stream->ReadFailed()) return;
    // An edited or damaged file must not reach the devices as it is.
    m_DefaultSEVolume = std::clamp(Volumes[0], kMinVolume, kMaxVolume);
    m_DefaultBGMVolume = std::clamp(Volumes[1], kMinVolume, kMaxVolume);
    m_DefaultVoiceVolume = std::clamp(Volumes[2], kMinVolume, kMaxVolume);
}

void BaseSoundManager::SaveLocalData(IIOStream* Stream) {
    // Three script volumes, the music name and its once flag, in the order LoadLocalData reads
    // them.
    Stream->WriteInt(m_SEVolume);
    Stream->WriteInt(m_BGMVolume);
    Stream->WriteInt(m_VoiceVolume);
    Stream->WriteString(m_BGMName);
    WriteValue(Stream, m_BGMOnce);
}

void BaseSoundManager::LoadLocalData(IIOStream* Stream) {
    // Read whole before anything stops: the game goes on as it was when the
    // record is cut short, and the engine turns the file down.
    int Volumes[3] = {m_SEVolume, m_BGMVolume, m_VoiceVolume};
    for (int& Volume : Volumes) Stream->ReadInt(&Volume);
    mystr Name;
    bool Once = false;
    Stream->ReadString(Name);
    ReadValue(Stream, Once);
    if (Stream->ReadFailed()) return;

    // Loaded sounds stay loaded.
    StopBGM();
    StopAllSE();
    StopAllVoice();
    // Script volumes out of range are kept: they ask for the default.
    m_SEVolume = Volumes[0];
    m_BGMVolume = Volumes[1];
    m_VoiceVolume = Volumes[2];
    // The saved music is restarted in its saved mode, and a failure only warns. An empty saved
    // name plays nothing and returns true, so the music stays stopped.
    if (Once) {
        if (!PlayBGMOnce(Name.c_str()))
            RuntimeWarning(nullptr, "BGM（%s）が再生出来ません！（playonce）", Name.c_str());
    } else {
        if (!PlayBGM(Name.c_str())) RuntimeWarning(nullptr, "BGM（%s）が再生出来ません！（play）", Name.c_str());
    }
}

}  // namespace nsTovrelLib::nsSoundManager
