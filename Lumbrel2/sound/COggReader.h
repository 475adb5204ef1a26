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
    // Bytes read since the open, read or seek began, or since the last
    // sound it delivered; past kMaxBytesWithoutSound reads fail, so that no
    // header or packet, however large it claims to be, is gathered whole.
    uint64_t BytesWithoutSound = 0;
    bool OverLimit = false;  // a read failed for that
    bool Stopped = false;    // a read failed for a stop of the player
};

class COggReader : public ISoundReader {
public:
    // What an open, read or seek may read of the file before it delivers
    // sound: far more than the headers and comments of any real file.
    static constexpr uint64_t kMaxBytesWithoutSound = 16u << 20;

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

    // Why the last Open failed, in plain words; empty after a success.
    const std::string& Refusal() const { return m_Refusal; }
    // A later link of a chained file changes the rate or the channels: the
    // sound ends where it does (the length counts only what comes before).
    bool EndsAtFormatChange() const { return m_PlayableLinks < m_Links; }

private:
    bool Fail(const char* Why);

    nsFile::nsFileReader::IFileReader* m_FileReader;
    OggDataSource m_Source;
    OggVorbis_File m_Vorbis{};
    WAVEFORMATEX m_Format{};
    uint32_t m_Length = 0;
    bool m_EOF = false;
    uint32_t m_LoopStart = 0;
    uint32_t m_LoopEnd = 0;
    int32_t m_LoopCount = 0;
    // The leading links in the first link's format, and all links.
    int m_PlayableLinks = 0;
    int m_Links = 0;
    // Decoding has reached a link in another format; a seek clears it.
    bool m_AtFormatChange = false;
    std::string m_Refusal;
};

}  // namespace nsISoundReader
}  // namespace nsSound
}  // namespace nsDX9T
