// Opens the kit's sounds from files. A name whose suffix (the text after
// the last "." of the file name, letters compared without case) is "mid" is
// MIDI; any other is a RIFF wave (MP3 inside one too), an Ogg Vorbis or
// Opus file or an MP3 file. The bytes come through the kit's sound sources (KitSoundSource.h),
// and only files whose headers pass KitSoundCheck.h reach the mixer.
#pragma once
#include <memory>
#include <string>

#include "ISound.h"

class KitMixer;

class CSoundFactory {
public:
    CSoundFactory();
    virtual ~CSoundFactory();
    CSoundFactory(const CSoundFactory&) = delete;
    CSoundFactory& operator=(const CSoundFactory&) = delete;

    // Never null: a file that cannot be read or decoded, and every file when
    // no audio device could be opened, gives a silent sound. The device is
    // opened with the first sound.
    virtual std::unique_ptr<ISound> Open(const std::string& Name, KitSoundUse Use);

    // Whether Name (CP932) is opened as MIDI.
    static bool IsMidiName(const std::string& Name);

private:
    std::shared_ptr<KitMixer> m_Mixer;
    bool m_Tried = false;  // opening the device was tried
};
