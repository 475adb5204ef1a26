// A playable sound of the second player: a whole sound effect in one buffer,
// or streamed music.
#pragma once
#include "dsound/dsound.h"

namespace nsDX9T::nsSound::nsISoundReader {
class ISoundReader;
}

namespace nsDX9T::nsSound::nsISound {

class ISound {
public:
    virtual ~ISound() = default;
    virtual void Release() { delete this; }
    // Hundredths of a decibel.
    virtual long GetVolume() = 0;
    // -10000 (silent) to 0 (full).
    virtual void SetVolume(long Volume) = 0;
    virtual bool Play(bool Loop) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool Stop() = 0;
    virtual nsISoundReader::ISoundReader* GetReader() = 0;
    virtual const nsISoundReader::ISoundReader* GetReader() const = 0;
    // Loads the sound from Reader, which the sound then owns; null unloads.
    virtual bool SetReader(nsISoundReader::ISoundReader* Reader) = 0;
};

}  // namespace nsDX9T::nsSound::nsISound
