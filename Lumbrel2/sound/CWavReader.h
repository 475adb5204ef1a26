// Uncompressed PCM from a RIFF/WAVE file.
#pragma once
#include "files/IFileReader.h"
#include "sound/ISoundReader.h"

#include <cstdint>
#include <string>

namespace nsDX9T {
namespace nsSound {
namespace nsISoundReader {

class CWavReader : public ISoundReader {
public:
    // Owns FileReader; a non-empty FileName is opened at once.
    CWavReader(nsFile::nsFileReader::IFileReader* FileReader, const std::string& FileName);
    ~CWavReader() override;
    CWavReader(const CWavReader&) = delete;
    CWavReader& operator=(const CWavReader&) = delete;

    bool Open(const std::string& FileName);

    bool IsOpen() override;
    bool Read(void* Buffer, unsigned Bytes, unsigned* BytesRead) override;
    bool Seek(unsigned Sample) override;
    unsigned Tell() override;
    bool IsEOF() override;
    void GetFormat(WAVEFORMATEX* Format) override;
    unsigned GetLength() override;
    unsigned GetLoopStart() override { return m_LoopStart; }
    unsigned GetLoopEnd() override { return m_LoopEnd; }
    int GetLoopCount() override { return m_LoopCount; }
    void SetLoopStart(unsigned Sample) override { m_LoopStart = Sample; }
    void SetLoopEnd(unsigned Sample) override { m_LoopEnd = Sample; }
    void SetLoopCount(int Count) override { m_LoopCount = Count; }

    // Why the last Open failed, in plain words; empty after a success.
    const std::string& Refusal() const { return m_Refusal; }

private:
    // Reads the headers after a successful open; for anything that is not
    // PCM with a data chunk, why not.
    const char* ReadHeaders();

    nsFile::nsFileReader::IFileReader* m_FileReader;
    uint32_t m_DataStart = 0;
    uint32_t m_DataSize = 0;
    uint32_t m_DataLeft = 0;
    WAVEFORMATEX m_Format{};
    uint32_t m_LoopStart = 0;
    uint32_t m_LoopEnd = 0;
    int32_t m_LoopCount = 0;
    std::string m_Refusal;
};

}  // namespace nsISoundReader
}  // namespace nsSound
}  // namespace nsDX9T
