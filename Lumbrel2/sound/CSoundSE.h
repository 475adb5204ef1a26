// A sound effect or voice: the whole sound in one static buffer, with
// duplicates of it for plays that overlap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "sound/DX9TSound.h"
#include "sound/ISound.h"

namespace nsDX9T::nsSound::nsISound {

class CSoundSE : public ISound {
public:
    CSoundSE(DX9TSound* Sound, nsISoundReader::ISoundReader* Reader);
    ~CSoundSE() override;
    CSoundSE(const CSoundSE&) = delete;
    CSoundSE& operator=(const CSoundSE&) = delete;

    long GetVolume() override;
    void SetVolume(long Volume) override;
    bool Play(bool Loop) override;
    bool IsPlaying() override;
    bool Stop() override;
    nsISoundReader::ISoundReader* GetReader() override { return m_Reader; }
    const nsISoundReader::ISoundReader* GetReader() const override { return m_Reader; }
    bool SetReader(nsISoundReader::ISoundReader* Reader) override;

    // The buffers made so far: the sound and its duplicates.
    size_t BufferCount() const { return m_Buffers.size(); }
    // Why the last load got no buffer, in plain words; empty after a success.
    const std::string& LoadFailure() const { return m_LoadFailure; }

private:
    static constexpr DWORD kLoadPieceBytes = 1 << 20;

    void Unload();
    static bool ReadWhole(nsISoundReader::ISoundReader* Reader, uint8_t* Out, DWORD Bytes, WORD Align, unsigned* Got);
    IDirectSoundBuffer* MakeBuffer(WAVEFORMATEX& Format, DWORD Bytes);
    // A buffer of Bytes bytes holding the first Bytes of Full, or null.
    IDirectSoundBuffer* CopyOfStart(IDirectSoundBuffer* Full, WAVEFORMATEX& Format, DWORD Bytes);

    std::list<IDirectSoundBuffer*> m_Buffers;
    nsISoundReader::ISoundReader* m_Reader = nullptr;
    DX9TSound* m_Sound;
    std::string m_LoadFailure;
};

}  // namespace nsDX9T::nsSound::nsISound
