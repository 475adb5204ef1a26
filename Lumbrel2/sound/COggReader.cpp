/*
 * Decodes Ogg Vorbis into 16-bit PCM with vorbisfile, feeding it from an IFileReader through four
 * callbacks that read, seek, close and tell within the byte range of an OggDataSource.
 * OpenCallbacks opens the stream, builds the PCM format from the first link, and counts in the
 * length only the leading links that keep that format. Read then fills buffers until the data ends
 * or a link in another format begins. Every open, read and seek zeroes BytesWithoutSound, and the
 * read callback refuses reads past the 16 MiB limit or after a player stop. Such a refusal turns
 * into a failed open or an early end of data. The reader owns its file reader and deletes it.
 */
#include "sound/COggReader.h"

#include "DX9TTrace.h"
#include "sound/SoundStop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace nsDX9T {
namespace nsSound {
namespace nsISoundReader {

namespace {

// A hole is a gap in the data that decoding can step over; this many are
// stepped over in one Read before it is taken as the end.
constexpr int kHolesPerRead = 8;

// A read refused here is an error to vorbisfile, not the end of the data.
size_t RefuseRead(bool& Why) {
    // Why is the Stopped or OverLimit flag of the source, which OpenCallbacks reads later to say
    // why the open failed.
    Why = true;
    errno = EIO;
    return 0;
}

size_t OggReadCallback(void* Buffer, size_t Size, size_t Count, void* Source) {
    auto* Data = static_cast<OggDataSource*>(Source);
    if (IsSoundLoadingStopped()) return RefuseRead(Data->Stopped);
    if (Data->BytesWithoutSound >= COggReader::kMaxBytesWithoutSound) return RefuseRead(Data->OverLimit);
    // The read is cut to what remains under the limit: if 16 MiB minus 100 bytes have already been
    // read, a request for 4096 bytes gets at most 100, and the next call is refused.
    const size_t Wanted = std::min<uint64_t>(Size * Count, COggReader::kMaxBytesWithoutSound - Data->BytesWithoutSound);
    const size_t Got = Data->Reader->fread(Buffer, 1, Wanted);
    // The count keeps growing across callbacks until Read delivers samples or a new open, read or
    // seek begins.
    Data->BytesWithoutSound += Got;
    return Got;
}

// vorbisfile gives offsets relative to the Ogg data, and Start moves them into file positions;
// SEEK_END becomes an absolute seek. For example, Start 100, Length 5000 and SEEK_END with -10
// seek to file position 5090.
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

// ov_clear calls this, so Start and Length are zeroed together with closing the file.
int OggCloseCallback(void* Source) {
    auto* Data = static_cast<OggDataSource*>(Source);
    bool Closed = Data->Reader->fclose();
    Data->Start = 0;
    Data->Length = 0;
    return Closed ? 0 : -1;
}

// The inverse of the SEEK_SET mapping: file position 150 with Start 100 reports 50.
long OggTellCallback(void* Source) {
    auto* Data = static_cast<OggDataSource*>(Source);
    return Data->Reader->ftell() - static_cast<long>(Data->Start);
}

}  // namespace

// The source points at the reader from the start, so IsOpen can answer before any Open.
COggReader::COggReader(nsFile::nsFileReader::IFileReader* FileReader, const std::string& FileName)
    : m_FileReader(FileReader) {
    m_Source.Reader = FileReader;
    if (!FileName.empty()) Open(FileName);
}

COggReader::~COggReader() {
    // ov_clear closes the file through OggCloseCallback, so it has to run before the reader it
    // uses is deleted.
    if (IsOpen()) ov_clear(&m_Vorbis);
    delete m_FileReader;
}

// Open here means the file reader has a file open; the vorbisfile state is not consulted.
bool COggReader::IsOpen() { return m_Source.Reader && m_Source.Reader->IsOpen(); }

bool COggReader::Open(const std::string& FileName) {
    if (IsOpen()) {
        DX9TTrace("Failed : COggReader::Open Data Already Exists\n");
        return false;
    }
    // Cleared first, so Refusal stays empty after a successful open.
    m_Refusal.clear();
    if (!m_FileReader || !m_FileReader->fopen(FileName.c_str(), "rb")) {
        m_Refusal = "no such file";
        DX9TTrace("Failed : COggFile::Open File Not Found\n");
        DX9TTrace("Failed : COggReader::Open File Not Found(%s)\n", FileName.c_str());
        return false;
    }
    OggDataSource Source;
    Source.Reader = m_FileReader;
    Source.Start = 0;
    long Size = m_FileReader->GetSize();
    // A size of zero or less from GetSize gives a Length of 0.
    Source.Length = Size > 0 ? static_cast<uint32_t>(Size) : 0;
    return OpenCallbacks(Source);
}

bool COggReader::OpenCallbacks(const OggDataSource& Source) {
    // vorbisfile keeps a pointer to m_Source, so the source is copied in first, and the counters
    // and flags are reset on that member.
    m_Source = Source;
    const ov_callbacks Callbacks = {OggReadCallback, OggSeekCallback, OggCloseCallback, OggTellCallback};
    m_Source.BytesWithoutSound = 0;
    m_Source.OverLimit = m_Source.Stopped = false;
    // The open reads the headers through the callbacks; a refusal during it leaves Stopped or
    // OverLimit set to tell why.
    if (ov_open_callbacks(&m_Source, &m_Vorbis, nullptr, 0, Callbacks) < 0) {
        Fail(m_Source.Stopped     ? "stopped"
             : m_Source.OverLimit ? "its headers are larger than 16 MiB"
                                  : "not an Ogg Vorbis file, or damaged");
        // A failed open leaves the file to the caller.
        m_Source.Reader->fclose();
        m_Source.Start = 0;
        m_Source.Length = 0;
        DX9TTrace("Failed : COggReader::Open File Not Found\n");
        return false;
    }
    // Seek and the length both need a seekable stream; the ov_clear here also closes the file.
    if (ov_seekable(&m_Vorbis) == 0) {
        Fail("not seekable");
        ov_clear(&m_Vorbis);
        DX9TTrace("Failed : COggReader::Open Seek Disable\n");
        return false;
    }
    // Link -1 means the current link, which is the first one right after the open.
    const vorbis_info* Info = ov_info(&m_Vorbis, -1);
    const WORD Channels = static_cast<WORD>(Info->channels);
    const DWORD Rate = static_cast<DWORD>(Info->rate);
    m_Format = WAVEFORMATEX{};
    m_Format.wFormatTag = WAVE_FORMAT_PCM;
    m_Format.nChannels = Channels;
    m_Format.nSamplesPerSec = Rate;
    // Two bytes per sample per channel: 44100 Hz stereo gives 176400 bytes a second and a block
    // align of 4.
    m_Format.nAvgBytesPerSec = Rate * Channels * 2;
    m_Format.nBlockAlign = static_cast<WORD>(Channels * 2);
    m_Format.wBitsPerSample = 16;
    // Links are played while they keep the first one's format.
    m_Links = static_cast<int>(ov_streams(&m_Vorbis));
    ogg_int64_t Total = 0;
    // Ends at the first link whose channels or rate differ, or at m_Links if none do; links at
    // 44100, 44100 and 22050 Hz give 2.
    for (m_PlayableLinks = 0; m_PlayableLinks < m_Links; ++m_PlayableLinks) {
        const vorbis_info* Link = ov_info(&m_Vorbis, m_PlayableLinks);
        if (!Link || Link->channels != Info->channels || Link->rate != Info->rate) break;
        const ogg_int64_t Frames = ov_pcm_total(&m_Vorbis, m_PlayableLinks);
        // Totals are counted in sample frames; a negative error result is left out rather than
        // subtracted.
        if (Frames > 0) Total += Frames;
    }
    m_Length = Total > 0 ? static_cast<uint32_t>(Total) : 0;
    m_EOF = false;
    m_AtFormatChange = false;
    m_Source.BytesWithoutSound = 0;
    // By default the loop spans the whole sound with no repeats.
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
    // Zeroed at every Read, so bytes counted during an earlier call do not count against this one.
    m_Source.BytesWithoutSound = 0;
    while (Remaining > 0 && !m_AtFormatChange) {
        // ov_read takes an int length, so a request above 0x7FFFFFFF bytes is asked for in parts.
        const int Ask = Remaining > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(Remaining);
        int Link = 0;
        // The arguments ask for little-endian, 16-bit, signed samples; Link receives the link the
        // samples came from.
        const long n = ov_read(&m_Vorbis, Out, Ask, 0, 2, 1, &Link);
        // Each hole uses up one of eight tries. On the ninth in one Read, the negative OV_HOLE
        // falls through and ends the sound.
        if (n == OV_HOLE && ++Holes <= kHolesPerRead) continue;
        // Samples of a link in another format are not this sound's.
        if (n > 0 && Link >= m_PlayableLinks) m_AtFormatChange = true;
        // The end of the stream, any error, or a link in another format sets EOF; samples from
        // such a link are dropped, since Remaining is not reduced.
        if (n < 1 || m_AtFormatChange) {
            m_EOF = true;
            break;
        }
        m_Source.BytesWithoutSound = 0;
        Out += n;
        Remaining -= static_cast<unsigned>(n);
    }
    // Read reports success even at the end; callers see the end through IsEOF and a short
    // BytesRead.
    if (BytesRead) *BytesRead = Bytes - Remaining;
    return true;
}

bool COggReader::Seek(unsigned Sample) {
    if (!IsOpen()) {
        DX9TTrace("Failed : COggReader::Seek Not Open\n");
        return false;
    }
    m_Source.BytesWithoutSound = 0;
    // Sample is a frame index across the whole stream; a successful seek clears the stop at a
    // format change.
    if (ov_pcm_seek(&m_Vorbis, static_cast<ogg_int64_t>(Sample)) != 0) {
        DX9TTrace("Failed : COggReader::Seek Seek Disable\n");
        return false;
    }
    m_EOF = false;
    m_AtFormatChange = false;
    return true;
}

unsigned COggReader::Tell() {
    if (!IsOpen()) {
        DX9TTrace("Failed : COggReader::Tell Not Open\n");
        return 0;
    }
    // The position is in sample frames, the same unit Seek and GetLength use.
    return static_cast<unsigned>(ov_pcm_tell(&m_Vorbis));
}

bool COggReader::Fail(const char* Why) {
    m_Refusal = Why;
    return false;
}

// The fields are copied one by one, so the caller's cbSize is left untouched.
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
