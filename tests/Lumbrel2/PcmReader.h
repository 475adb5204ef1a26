// A sound reader over PCM bytes in memory, which may stop delivering early
// (as a damaged file does), and the manual audio clock around a sound device.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "dsound/DSoundTestHooks.h"
#include "sound/CSoundBGM.h"
#include "sound/DX9TSound.h"
#include "sound/ISoundReader.h"

namespace d3d_test {

inline WAVEFORMATEX PcmFormat(WORD Channels, DWORD Rate, WORD Bits) {
    WORD align = WORD(Channels * Bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, Channels, Rate, Rate * align, align, Bits, 0};
}

// Bytes whose 16-bit samples are all different for a long while.
inline std::vector<uint8_t> PatternBytes(size_t Bytes, unsigned Seed = 1) {
    std::vector<uint8_t> v(Bytes);
    uint32_t x = Seed * 2654435761u;
    for (size_t i = 0; i < Bytes; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = uint8_t(x >> 16);
    }
    return v;
}

class PcmReader : public nsDX9T::nsSound::nsISoundReader::ISoundReader {
public:
    // Delivered: how many bytes it gives before it stops (all by default).
    PcmReader(WAVEFORMATEX Format, std::vector<uint8_t> Data, size_t Delivered = size_t(-1))
        : m_Format(Format), m_Data(std::move(Data)), m_Delivered(std::min(Delivered, m_Data.size())) {
        m_LoopEnd = GetLength();
    }
    bool m_Open = true;

    bool IsOpen() override { return m_Open; }
    bool Read(void* Buffer, unsigned Bytes, unsigned* BytesRead) override {
        size_t n = m_Pos < m_Delivered ? std::min<size_t>(Bytes, m_Delivered - m_Pos) : 0;
        std::memcpy(Buffer, m_Data.data() + m_Pos, n);
        m_Pos += n;
        if (BytesRead) *BytesRead = unsigned(n);
        return true;
    }
    bool Seek(unsigned Sample) override {
        size_t at = size_t(Sample) * m_Format.nBlockAlign;
        if (at > m_Data.size()) return false;
        m_Pos = at;
        return true;
    }
    unsigned Tell() override { return unsigned(m_Pos / m_Format.nBlockAlign); }
    bool IsEOF() override { return m_Pos >= m_Data.size(); }
    void GetFormat(WAVEFORMATEX* Format) override { std::memcpy(Format, &m_Format, 16); }
    unsigned GetLength() override { return unsigned(m_Data.size() / m_Format.nBlockAlign); }
    unsigned GetLoopStart() override { return m_LoopStart; }
    unsigned GetLoopEnd() override { return m_LoopEnd; }
    int GetLoopCount() override { return m_LoopCount; }
    void SetLoopStart(unsigned S) override { m_LoopStart = S; }
    void SetLoopEnd(unsigned S) override { m_LoopEnd = S; }
    void SetLoopCount(int C) override { m_LoopCount = C; }

private:
    WAVEFORMATEX m_Format;
    std::vector<uint8_t> m_Data;
    size_t m_Delivered;
    size_t m_Pos = 0;
    unsigned m_LoopStart = 0, m_LoopEnd = 0;
    int m_LoopCount = 0;
};

// A sound device on the manual clock, capturing everything it mixes.
class ManualSoundTest : public testing::Test {
protected:
    void SetUp() override {
        dsound_test::SetManualClock(true);
        m_Sound = new nsDX9T::nsSound::DX9TSound;
        ASSERT_TRUE(m_Sound->Init(nullptr));
        dsound_test::StartCapture();
    }
    void TearDown() override {
        delete m_Sound;
        dsound_test::SetManualClock(false);
    }

    // Runs the clock by Frames and, for each notification it crossed, waits
    // until the music's feeder has handled it.
    static void Step(nsDX9T::nsSound::nsISound::CSoundBGM& Music, uint32_t Frames) {
        unsigned before = Music.WakeCount();
        uint32_t crossed = dsound_test::Advance(Frames);
        ASSERT_LE(crossed, 1u) << "a step crosses one block boundary at most";
        while (Music.WakeCount() < before + crossed) std::this_thread::yield();
    }

    nsDX9T::nsSound::DX9TSound* m_Sound = nullptr;
};

}  // namespace d3d_test
