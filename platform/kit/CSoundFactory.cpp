#include "CSoundFactory.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "KitChunkSound.h"
#include "KitInitializer.h"
#include "KitMixer.h"
#include "KitMusicSound.h"
#include "KitSilentSound.h"
#include "KitSoundCheck.h"
#include "KitSoundSource.h"
#include "KitSoundStream.h"
#include "win32/CodePage.h"

namespace {

// A file that must be read whole (from a packed archive, or through a
// reader that gives whole files) is not read beyond this.
constexpr uint64_t kMaxWholeSoundSize = uint64_t(96) << 20;

// An effect is decoded whole; one that plays longer is refused.
constexpr double kMaxEffectSeconds = 6 * 60;

Mix_MusicType MusicType(KitSoundKind Kind) {
    switch (Kind) {
        case KitSoundKind::Wave: return MUS_WAV;
        case KitSoundKind::Mp3: return MUS_MP3;
        case KitSoundKind::OggVorbis: return MUS_OGG;
        case KitSoundKind::OggOpus: return MUS_OPUS;
        case KitSoundKind::Midi: return MUS_MID;
    }
    return MUS_NONE;
}

std::unique_ptr<ISound> Silent(const std::string& Name, const std::string& Why) {
    // A stop fails the load on purpose: that is no fault of the file.
    if (!IsKitStopSignalled())
        std::fprintf(stderr, "sound \"%s\" is silent: %s\n", Cp932ToUtf8(Name).c_str(), Why.c_str());
    return std::make_unique<KitSilentSound>();
}

}  // namespace

CSoundFactory::CSoundFactory() = default;
CSoundFactory::~CSoundFactory() = default;

bool CSoundFactory::IsMidiName(const std::string& Name) {
    // The file name starts after the last separator that is not the second
    // byte of a double-byte character; "." is never such a byte.
    size_t FileStart = 0, Dot = std::string::npos;
    for (size_t I = 0; I < Name.size(); ++I) {
        unsigned char C = static_cast<unsigned char>(Name[I]);
        if (IsCp932LeadByte(C) && I + 1 < Name.size()) {
            ++I;
        } else if (C == '\\' || C == '/') {
            FileStart = I + 1;
            Dot = std::string::npos;
        } else if (C == '.') {
            Dot = I;
        }
    }
    if (Dot == std::string::npos || Dot < FileStart || Name.size() - Dot != 4) return false;
    for (size_t I = 0; I < 3; ++I) {
        char C = Name[Dot + 1 + I];
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
        if (C != "mid"[I]) return false;
    }
    return true;
}

std::unique_ptr<ISound> CSoundFactory::Open(const std::string& Name, KitSoundUse Use) {
    if (!m_Tried) {
        m_Tried = true;
        m_Mixer = KitMixer::Acquire();
        if (!m_Mixer)
            std::fprintf(stderr, "no audio device could be opened (%s): every sound is silent\n", SDL_GetError());
    }
    if (!m_Mixer) return std::make_unique<KitSilentSound>();

    std::unique_ptr<KitSoundSource> Source = KitOpenSoundSource(Name, kMaxWholeSoundSize);
    if (!Source) return Silent(Name, "it cannot be read");
    KitSoundLayout Layout;
    std::string Refusal = CheckKitSound(*Source, IsMidiName(Name), Use == KitSoundUse::Effect, Layout);
    if (Refusal.empty() && Use == KitSoundUse::Effect && Layout.Seconds > kMaxEffectSeconds)
        Refusal = "as an effect it would play longer than 6 minutes";
    if (!Refusal.empty()) return Silent(Name, Refusal);

    SDL_RWops* Stream = MakeKitSoundStream(std::move(Source), Layout);
    if (!Stream) return Silent(Name, SDL_GetError());
    if (Use == KitSoundUse::Music) {
        // The music streams from the file; the mixer closes the stream with
        // the music, or at once when it fails. The type is the one checked:
        // the mixer guesses nothing.
        Mix_Music* Music = Mix_LoadMUSType_RW(Stream, MusicType(Layout.Kind), 1);
        if (!Music) return Silent(Name, Mix_GetError());
        return std::make_unique<KitMusicSound>(m_Mixer, Music);
    }

    // An effect is decoded whole here, MIDI too, so that it sounds beside
    // the music. The stream is closed here, not by the mixer: where no
    // decoder takes the data, the mixer fails without closing it.
    Mix_Chunk* Chunk = Mix_LoadWAV_RW(Stream, 0);
    SDL_RWclose(Stream);
    if (!Chunk) return Silent(Name, Mix_GetError());
    return std::make_unique<KitChunkSound>(m_Mixer, Chunk);
}
