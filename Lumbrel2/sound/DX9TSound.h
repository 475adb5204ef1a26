// The second player's sound device: the DirectSound device with its primary
// format set, and a silent buffer that keeps the output running.
#pragma once
#include "dsound/dsound.h"

namespace nsDX9T::nsSound {

class DX9TSound {
public:
    DX9TSound() = default;
    ~DX9TSound();
    DX9TSound(const DX9TSound&) = delete;
    DX9TSound& operator=(const DX9TSound&) = delete;

    bool Init(HWND Window);
    IDirectSound8* GetDevice() { return m_Device; }

private:
    IDirectSound8* m_Device = nullptr;
    IDirectSoundBuffer* m_SilentBuffer = nullptr;
};

// Four seconds of 8000 Hz 16-bit mono silence.
bool CreateVoidBuffer(IDirectSound8* Device, IDirectSoundBuffer** Out);

}  // namespace nsDX9T::nsSound
