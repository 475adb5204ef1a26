// Streamed music: a looping buffer of 16 blocks that a feeder thread of its
// own refills as the play cursor leaves each block. Whether the music loops
// or ends is the feeder's decision, from the reader's loop description.
#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "sound/DX9TSound.h"
#include "sound/ISound.h"

namespace nsDX9T::nsSound::nsISound {

class CSoundBGM : public ISound {
public:
    static constexpr unsigned BlockCount = 16;

    CSoundBGM(DX9TSound* Sound, nsISoundReader::ISoundReader* Reader);
    ~CSoundBGM() override;
    CSoundBGM(const CSoundBGM&) = delete;
    CSoundBGM& operator=(const CSoundBGM&) = delete;

    long GetVolume() override;
    void SetVolume(long Volume) override;
    bool Play(bool Loop) override;
    bool IsPlaying() override;
    bool Stop() override;
    nsISoundReader::ISoundReader* GetReader() override { return m_Reader; }
    const nsISoundReader::ISoundReader* GetReader() const override { return m_Reader; }
    bool SetReader(nsISoundReader::ISoundReader* Reader) override;

    // Notifications the feeder has handled since the music was loaded; tests
    // wait on it between two steps of the audio clock.
    unsigned WakeCount();
    uint32_t GetBlockSize() const { return m_BlockSize; }
    // Why the last SetReader made no music, in plain words; empty after a success.
    const std::string& LoadFailure() const { return m_LoadFailure; }

private:
    enum class LoopCache { Untried, Held, Refused };
    bool JumpToLoopStart();
    bool ReadLoopOnce();
    void Teardown();
    bool FillBlock();
    bool PlayCursorHasLeftOldestBlock();
    void FeederThread();
    static void FeederThreadEntry(void* Argument);

    IDirectSoundBuffer* m_Buffer = nullptr;
    nsISoundReader::ISoundReader* m_Reader = nullptr;
    DX9TSound* m_Sound;
    uint32_t m_BufferSize = 0;
    uint32_t m_BlockSize = 0;
    HANDLE m_NotifyEvent = nullptr;
    HANDLE m_QuitEvent = nullptr;
    WAVEFORMATEX m_Format{};
    std::thread m_Thread;  // not joinable: no feeder
    uint32_t m_WriteCursor = 0;
    uint32_t m_ReadPos = 0;
    uint32_t m_LoopStart = 0;
    uint32_t m_LoopEnd = 0;
    uint32_t m_End = 0;
    int32_t m_LoopsLeft = 0;
    int32_t m_Queued = 0;
    // The reader delivered its last byte before the length it claimed.
    bool m_Exhausted = false;
    unsigned m_Wakes = 0;
    // A short endless loop's samples, played from here instead of the reader.
    std::vector<uint8_t> m_LoopPcm;
    LoopCache m_LoopCache = LoopCache::Untried;
    bool m_FromLoopCache = false;
    uint32_t m_LoopOffset = 0;
    std::string m_LoadFailure;
};

}  // namespace nsDX9T::nsSound::nsISound
