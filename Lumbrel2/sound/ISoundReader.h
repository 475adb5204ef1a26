// A source of PCM samples: one sound file opened through a file reader, its
// format and length, and raw PCM bytes from a seekable position. Positions
// and lengths are sample frames (nBlockAlign bytes each).
#pragma once
#include "dsound/dsound.h"

namespace nsDX9T {
namespace nsSound {
namespace nsISoundReader {

class ISoundReader {
public:
    virtual ~ISoundReader() = default;

    virtual void Release() { delete this; }
    virtual bool IsOpen() = 0;
    virtual bool Read(void* Buffer, unsigned Bytes, unsigned* BytesRead) = 0;
    virtual bool Seek(unsigned Sample) = 0;
    virtual unsigned Tell() = 0;
    virtual bool IsEOF() = 0;
    // The 16 bytes of the PCM format; the caller's cbSize is left alone.
    virtual void GetFormat(WAVEFORMATEX* Format) = 0;
    virtual unsigned GetLength() = 0;
    // The loop description: the streamed music follows it, nothing else does.
    virtual unsigned GetLoopStart() = 0;
    virtual unsigned GetLoopEnd() = 0;
    virtual int GetLoopCount() = 0;
    virtual void SetLoopStart(unsigned Sample) = 0;
    virtual void SetLoopEnd(unsigned Sample) = 0;
    virtual void SetLoopCount(int Count) = 0;
};

}  // namespace nsISoundReader
}  // namespace nsSound
}  // namespace nsDX9T
