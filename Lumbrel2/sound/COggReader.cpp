#include "sound/COggReader.h"

#include "DX9TTrace.h"

#include <cstdio>

namespace nsDX9T {
namespace nsSound {
namespace nsISoundReader {

namespace {

// A hole is a gap in the data that decoding can step over; this many are
// stepped over in one Read before it is taken as the end.
constexpr int kHolesPerRead = 8;

size_t OggReadCallback(void* Buffer, size_t Size, size_t Count, void* Source) {
    auto* Data = static_cast<OggDataSource*>(Source);
    return Data->Reader->fread(Buffer, 1, Size * Count);
}

int OggSeekCallback(void* Source, ogg_int64_t Offset, int Whence) {
    auto* Data = static_cast<OggDataSource*>(Source);
    // Only the low 32 bits count; they keep their sign.
    const long Low = static_cast<int32_t>(static_cast<uint32_t>(Offset));
    bool Done;
    switch (Whence) {
        case SEEK_SET: Done = Data->Reader->fseek(static_cast<long>(Data->Start) + Low, SEEK_SET); break;
        case SEEK_CUR: Done = Data->Reader->fseek(Low, SEEK_CUR); break;
        case SEEK_END:
            Done =
                Data->Reader->fseek(static_cast<long>(Data->Start) + static_cast<long>(Data->Length) + Low, SEEK_SET);
            break;
        default: return -1;
    }
    return Done ? 0 : -1;
}

int OggCloseCallback(void* Source) {
    auto* Data = static_cast<OggDataSource*>(Source);
    bool Closed = Data->Reader->fclose();
    Data->Start = 0;
    Data->Length = 0;
    return Closed ? 0 : -1;
}

long OggTellCallback(void* Source) {
    auto* Data = static_cast<OggDataSource*>(Source);
    return Data->Reader->ftell() - static_cast<long>(Data->Start);
}

}  // namespace

COggReader::COggReader(nsFile::nsFileReader::IFileReader* FileReader, const std::string& FileName)
    : m_FileReader(FileReader) {
    m_Source.Reader = FileReader;
    if (!FileName.empty()) Open(FileName);
}

COggReader::~COggReader() {
    if (IsOpen()) ov_clear(&m_Vorbis);
    delete m_FileReader;
}

bool COggReader::IsOpen() { return m_Source.Reader && m_Source.Reader->IsOpen(); }

bool COggReader::Open(const std::string& FileName) {
    if (IsOpen()) {
        DX9TTrace("Failed : COggReader::Open Data Already Exists\n");
        return false;
    }
    if (!m_FileReader || !m_FileReader->fopen(FileName.c_str(), "rb")) {
        DX9TTrace("Failed : COggFile::Open File Not Found\n");
        DX9TTrace("Failed : COggReader::Open File Not Found(%s)\n", FileName.c_str());
        return false;
    }
    OggDataSource Source;
    Source.Reader = m_FileReader;
    Source.Start = 0;
    long Size = m_FileReader->GetSize();
    Source.Length = Size > 0 ? static_cast<uint32_t>(Size) : 0;
    return OpenCallbacks(Source);
}

bool COggReader::OpenCallbacks(const OggDataSource& Source) {
    m_Source = Source;
    const ov_callbacks Callbacks = {OggReadCallback, OggSeekCallback, OggCloseCallback, OggTellCallback};
    if (ov_open_callbacks(&m_Source, &m_Vorbis, nullptr, 0, Callbacks) < 0) {
        // A failed open leaves the file to the caller.
        m_Source.Reader->fclose();
        m_Source.Start = 0;
        m_Source.Length = 0;
        DX9TTrace("Failed : COggReader::Open File Not Found\n");
        return false;
    }
    if (ov_seekable(&m_Vorbis) == 0) {
        ov_clear(&m_Vorbis);
        DX9TTrace("Failed : COggReader::Open Seek Disable\n");
        return false;
    }
    const vorbis_info* Info = ov_info(&m_Vorbis, -1);
    const WORD Channels = static_cast<WORD>(Info->channels);
    const DWORD Rate = static_cast<DWORD>(Info->rate);
    m_Format = WAVEFORMATEX{};
    m_Format.wFormatTag = WAVE_FORMAT_PCM;
    m_Format.nChannels = Channels;
    m_Format.nSamplesPerSec = Rate;
    m_Format.nAvgBytesPerSec = Rate * Channels * 2;
    m_Format.nBlockAlign = static_cast<WORD>(Channels * 2);
    m_Format.wBitsPerSample = 16;
    const ogg_int64_t Total = ov_pcm_total(&m_Vorbis, -1);
    m_Length = Total > 0 ? static_cast<uint32_t>(Total) : 0;
    m_EOF = false;
    SetLoopStart(0);
    SetLoopEnd(GetLength());
    SetLoopCount(0);
    return true;
}

bool COggReader::Read(void* Buffer, unsigned Bytes, unsigned* BytesRead) {
    if (!IsOpen()) {
        DX9TTrace("Failed : COggReader::Read Not Open\n");
        return false;
    }
    char* Out = static_cast<char*>(Buffer);
    unsigned Remaining = Bytes;
    int Holes = 0;
    while (Remaining > 0) {
        const int Ask = Remaining > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(Remaining);
        const long n = ov_read(&m_Vorbis, Out, Ask, 0, 2, 1, nullptr);
        if (n == OV_HOLE && ++Holes <= kHolesPerRead) continue;
        if (n < 1) {
            m_EOF = true;
            break;
        }
        Out += n;
        Remaining -= static_cast<unsigned>(n);
    }
    if (BytesRead) *BytesRead = Bytes - Remaining;
    return true;
}

bool COggReader::Seek(unsigned Sample) {
    if (!IsOpen()) {
        DX9TTrace("Failed : COggReader::Seek Not Open\n");
        return false;
    }
    if (ov_pcm_seek(&m_Vorbis, static_cast<ogg_int64_t>(Sample)) != 0) {
        DX9TTrace("Failed : COggReader::Seek Seek Disable\n");
        return false;
    }
    m_EOF = false;
    return true;
}

unsigned COggReader::Tell() {
    if (!IsOpen()) {
        DX9TTrace("Failed : COggReader::Tell Not Open\n");
        return 0;
    }
    return static_cast<unsigned>(ov_pcm_tell(&m_Vorbis));
}

void COggReader::GetFormat(WAVEFORMATEX* Format) {
    Format->wFormatTag = m_Format.wFormatTag;
    Format->nChannels = m_Format.nChannels;
    Format->nSamplesPerSec = m_Format.nSamplesPerSec;
    Format->nAvgBytesPerSec = m_Format.nAvgBytesPerSec;
    Format->nBlockAlign = m_Format.nBlockAlign;
    Format->wBitsPerSample = m_Format.wBitsPerSample;
}

}  // namespace nsISoundReader
}  // namespace nsSound
}  // namespace nsDX9T
