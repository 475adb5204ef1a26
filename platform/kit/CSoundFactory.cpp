#include "CSoundFactory.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstring>

#include "KitChunkSound.h"
#include "KitFileReader.h"
#include "KitMixer.h"
#include "KitMusicSound.h"
#include "KitSilentSound.h"
#include "win32/CodePage.h"

namespace {

uint32_t Le32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (uint32_t(P[3]) << 24); }

// The mixer's wave reader knows no MP3 inside a RIFF wave (format 0x0055),
// which the system codecs decode on Windows; the MP3 decoder takes the
// frames alone. Answers the offset and size of the frames of such a file.
bool FindWaveMp3(const std::vector<uint8_t>& Bytes, size_t& Offset, size_t& Size) {
    if (Bytes.size() < 12 || std::memcmp(Bytes.data(), "RIFF", 4) != 0 || std::memcmp(Bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool Mp3 = false;
    size_t Pos = 12;
    while (Bytes.size() - Pos >= 8) {
        const uint8_t* Head = Bytes.data() + Pos;
        size_t Length = Le32(Head + 4);
        size_t Body = Pos + 8;
        if (Length > Bytes.size() - Body) return false;
        if (std::memcmp(Head, "fmt ", 4) == 0) {
            if (Length < 2) return false;
            Mp3 = (Bytes[Body] | (Bytes[Body + 1] << 8)) == 0x0055;
        } else if (std::memcmp(Head, "data", 4) == 0) {
            if (!Mp3) return false;
            Offset = Body;
            Size = Length;
            return true;
        }
        Pos = Body + Length + (Length & 1);  // chunks are padded to even sizes
        if (Pos > Bytes.size()) return false;
    }
    return false;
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
    }
    std::vector<uint8_t> Bytes;
    if (!m_Mixer || KitReadFile(Name, Bytes) != 0 || Bytes.empty()) return std::make_unique<KitSilentSound>();

    bool Midi = IsMidiName(Name);
    size_t Offset = 0, Size = Bytes.size();
    if (!Midi && FindWaveMp3(Bytes, Offset, Size)) {
        Bytes.erase(Bytes.begin() + static_cast<std::ptrdiff_t>(Offset + Size), Bytes.end());
        Bytes.erase(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Offset));
    }
    if (Bytes.empty() || Bytes.size() > static_cast<size_t>(INT_MAX)) return std::make_unique<KitSilentSound>();

    // A file of that suffix is MIDI or nothing: the mixer would otherwise
    // guess from the bytes.
    if (Midi && (Bytes.size() < 4 || std::memcmp(Bytes.data(), "MThd", 4) != 0))
        return std::make_unique<KitSilentSound>();

    if (Use == KitSoundUse::Music) {
        SDL_RWops* Source = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
        if (!Source) return std::make_unique<KitSilentSound>();
        // The music streams from Bytes, which the sound keeps; the mixer
        // closes the source with the music.
        Mix_Music* Music = Midi ? Mix_LoadMUSType_RW(Source, MUS_MID, 1) : Mix_LoadMUS_RW(Source, 1);
        if (!Music) return std::make_unique<KitSilentSound>();
        return std::make_unique<KitMusicSound>(m_Mixer, Music, std::move(Bytes));
    }

    // An effect is decoded whole here, MIDI too, so that it sounds beside
    // the music.
    SDL_RWops* Source = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
    if (!Source) return std::make_unique<KitSilentSound>();
    Mix_Chunk* Chunk = Mix_LoadWAV_RW(Source, 1);
    if (!Chunk) return std::make_unique<KitSilentSound>();
    return std::make_unique<KitChunkSound>(m_Mixer, Chunk);
}
