/*
 * Sets up the DirectSound device for the whole player. Init creates the device on the default
 * output with priority cooperation, sets the primary buffer to 16-bit stereo at 44100 Hz, and
 * starts a silent buffer that loops until destruction. The destructor stops and releases that
 * buffer before the device it came from.
 */
#include "sound/DX9TSound.h"

#include <cstring>

#include "DX9TTrace.h"

namespace nsDX9T::nsSound {

// The buffer is mono 16-bit at 8000 Hz, so its 64000 bytes at 16000 bytes per second hold two
// seconds.
bool CreateVoidBuffer(IDirectSound8* Device, IDirectSoundBuffer** Out) {
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = 64000;
    desc.lpwfxFormat = &format;
    desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(Device->CreateSoundBuffer(&desc, &buffer, nullptr))) {
        DX9TTrace("Failed : CreateVoidBuffer CreateSoundBuffer\n");
        return false;
    }
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(buffer->Lock(0, 64000, &p1, &n1, &p2, &n2, 0))) {
        buffer->Release();
        DX9TTrace("Failed : CreateVoidBuffer Lock\n");
        return false;
    }
    // Zero bytes are silence in signed 16-bit PCM.
    std::memset(p1, 0, n1);
    if (p2) std::memset(p2, 0, n2);
    if (FAILED(buffer->Unlock(p1, n1, p2, n2))) {
        buffer->Unlock(p1, n1, p2, n2);
        buffer->Release();
        DX9TTrace("Failed : CreateVoidBuffer Unlock\n");
        return false;
    }
    *Out = buffer;
    return true;
}

bool DX9TSound::Init(HWND Window) {
    // A second Init is refused while a device exists.
    if (m_Device) {
        DX9TTrace("Failed : DX9TSound::Init Already Initialized\n");
        return false;
    }
    if (FAILED(DirectSoundCreate8(nullptr, &m_Device, nullptr))) {
        m_Device = nullptr;
        DX9TTrace("Failed : DX9TSound::Init DirectSoundCreate8\n");
        return false;
    }
    // Priority cooperation is the level that lets SetFormat change the primary buffer.
    if (FAILED(m_Device->SetCooperativeLevel(Window, DSSCL_PRIORITY))) {
        DX9TTrace("Failed : DX9TSound::Init SetCooperativeLevel\n");
        return false;
    }
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    desc.dwBufferBytes = 0;
    desc.lpwfxFormat = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    if (FAILED(m_Device->CreateSoundBuffer(&desc, &primary, nullptr))) {
        DX9TTrace("Failed : DX9TSound::Init CreateSoundBuffer\n");
        return false;
    }
    // 176400 bytes per second is 44100 frames times 4 bytes (two 16-bit channels).
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    if (FAILED(primary->SetFormat(&format))) {
        primary->Release();
        DX9TTrace("Failed : DX9TSound::Init SetFormat\n");
        return false;
    }
    // Init still succeeds when the silent buffer cannot be made or started.
    if (!CreateVoidBuffer(m_Device, &m_SilentBuffer)) {
        m_SilentBuffer = nullptr;
        DX9TTrace("Failed : DX9TSound::Init CreateVoidBuffer\n");
    } else if (FAILED(m_SilentBuffer->Play(0, 0, DSBPLAY_LOOPING))) {
        DX9TTrace("Failed : DX9TSound::Init Play\n");
    }
    primary->Release();
    return true;
}

DX9TSound::~DX9TSound() {
    // The silent buffer is stopped and released before the device, because it was created from the
    // device.
    if (m_SilentBuffer) {
        if (FAILED(m_SilentBuffer->Stop())) {
            DX9TTrace("Failed : DX9TSound::~DX9TSound Stop\n");
            m_SilentBuffer->Stop();
        }
        m_SilentBuffer->Release();
        m_SilentBuffer = nullptr;
    }
    if (m_Device) {
        m_Device->Release();
        m_Device = nullptr;
    }
}

}  // namespace nsDX9T::nsSound
