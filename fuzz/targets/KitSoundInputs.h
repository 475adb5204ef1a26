// What the kit's two sound targets share: the input as a file that the
// sound factory opens (named as MIDI when it starts as MIDI does, so that
// the MIDI path is reached), the factory that keeps the one audio device
// open across inputs, and the seeds of every kind the kit takes.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "Lumbrel/Mp3Files.h"
#include "Lumbrel/SoundFiles.h"
#include "kit/CSoundFactory.h"
#include "support/FuzzTarget.h"
#include "support/OggFiles.h"

namespace tovrel_fuzz {

inline CSoundFactory& KitSoundFactory() {
    static CSoundFactory s_Factory;
    return s_Factory;
}

inline void UseDummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

// Opens the input in Use and plays it a moment, looping or not.
inline void OpenAndPlay(const uint8_t* Data, size_t Size, KitSoundUse Use) {
    const bool Midi = Size >= 4 && std::string(reinterpret_cast<const char*>(Data), 4) == "MThd";
    const std::string Path = WriteScratchFile(Midi ? "input.mid" : "input.snd", Data, Size);
    std::unique_ptr<ISound> Sound = KitSoundFactory().Open(Path, Use);
    Sound->SetLoopMode(Size & 1);
    Sound->Play();
    Sound->IsPlay();
    Sound->Stop();
    Sound->Release();
}

inline std::vector<std::string> KitSoundSeeds() {
    using tovrel_test::MakeWaveOf;
    using tovrel_test::WaveFormat;
    std::string Odd = "junk";
    tovrel_test::PutLe(Odd, 3, 4);
    Odd += "abc";
    std::string Adpcm = MakeWaveOf({0x11, 1, 22050, 256, 4}, "", std::string(512, '\x21'));
    return {
        tovrel_test::MakeWave(50),
        MakeWaveOf({1, 2, 11025, 2, 8}, Odd + '\0', std::string(400, '\x40')),
        MakeWaveOf({3, 1, 8000, 4, 32}, "", std::string(400, '\0')),
        Adpcm,
        tovrel_test::MakeWaveMp3(4),
        tovrel_test::EncodeOgg(2000, 1, 22050),
        tovrel_test::EncodeOgg(1500, 2, 44100),
        tovrel_test::EncodeMonoMp3(22050, 100),
        tovrel_test::EncodeMonoMp3(11025, 60),
        tovrel_test::MakeMidi(),
        tovrel_test::MakeMidiHeld(3),
    };
}

}  // namespace tovrel_fuzz
