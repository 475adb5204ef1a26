// Ogg Vorbis decoded through vorbisfile into 16-bit signed little-endian PCM.
#pragma once
#include "files/IFileReader.h"
#include "sound/ISoundReader.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>

namespace nsDX9T {
namespace nsSound {
namespace nsISoundReader {

// The stream vorbisfile reads: a byte range of the reader's file.
struct OggDataSource {
    nsFile::nsFileReader::IFileReader* Reader = nullptr;  // not owned here
    uint32_t Start = 0;                                   // where the Ogg data begins in the file
    uint32_t Length = 0;                                  // bytes of Ogg data
};

class COggReader : public ISoundReader {
public:
    // Owns FileReader; a non-empty FileName is opened at once.
    COggReader(nsFile::nsFileReader::IFileReader* FileReader, const std::string& FileName);
    ~COggReader() override;
    // vorbisfile keeps a pointer to m_Source: the reader never moves.
    COggReader(const COggReader&) = delete;
    COggReader& operator=(const COggReader&) = delete;

    bool Open(const std::string& FileName);
    bool OpenCallbacks(const OggDataSource& Source);

    bool IsOpen() override;
    // Bytes should be a whole number of frames: vorbisfile refuses to deliver
    // less than one frame, and that refusal reads as the end.
    bool Read(void* Buffer, unsigned Bytes, unsigned* BytesRead) override;
    bool Seek(unsigned Sample) override;
    unsigned Tell() override;
    bool IsEOF() override { return m_EOF; }
    void GetFormat(WAVEFORMATEX* Format) override;
    unsigned GetLength() override { return m_Length; }
    unsigned GetLoopStart() override { return m_LoopStart; }
    unsigned GetLoopEnd() override { return m_LoopEnd; }
    int GetLoopCount() override { return m_LoopCount; }
    void SetLoopStart(unsigned Sample) override { m_LoopStart = Sample; }
    void SetLoopEnd(unsigned Sample) override { m_LoopEnd = Sample; }
    void SetLoopCount(int Count) override { m_LoopCount = Count; }

private:
    nsFile::nsFileReader::IFileReader* m_FileReader;
    OggDataSource m_Source;
    OggVorbis_File m_Vorbis{};
    WAVEFORMATEX m_Format{};
    uint32_t m_Length = 0;
    bool m_EOF = false;
    uint32_t m_LoopStart = 0;
    uint32_t m_LoopEnd = 0;
    int32_t m_LoopCount = 0;
};

}  // namespace nsISoundReader
}  // namespace nsSound
}  // namespace nsDX9T
