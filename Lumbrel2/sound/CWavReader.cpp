/*
 * Parses an uncompressed PCM RIFF/WAVE file and serves its data chunk as sound. Open reads a
 * 20-byte header that must have the format chunk first, takes the 16 PCM format bytes, then walks
 * chunk headers until it reaches the data chunk, limiting that chunk's size to what the file
 * holds. Read, Seek, Tell and IsEOF all work from the data start, its size and the count of bytes
 * left, and Open sets the loop to cover the whole data with a count of 0.
 */
#include "sound/CWavReader.h"

#include "DX9TTrace.h"
#include "sound/FileWindow.h"

#include <cstdio>
#include <cstring>

namespace nsDX9T {
namespace nsSound {
namespace nsISoundReader {

namespace {

// These read the file's little-endian integers one byte at a time, whatever the host's byte order.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

CWavReader::CWavReader(nsFile::nsFileReader::IFileReader* FileReader, const std::string& FileName)
    : m_FileReader(FileReader) {
    // An empty name leaves the reader closed until Open is called.
    if (!FileName.empty()) Open(FileName);
}

CWavReader::~CWavReader() {
    if (m_FileReader && m_FileReader->IsOpen()) m_FileReader->fclose();
    delete m_FileReader;
}

bool CWavReader::IsOpen() { return m_FileReader && m_FileReader->IsOpen(); }

bool CWavReader::Open(const std::string& FileName) {
    // An open reader refuses a second Open without touching its current file.
    if (IsOpen()) {
        DX9TTrace("Failed : CWavReader::Open Data Already Exists\n");
        return false;
    }
    m_Refusal.clear();
    if (!m_FileReader || !m_FileReader->fopen(FileName.c_str(), "rb")) {
        m_Refusal = "no such file";
        DX9TTrace("Failed : CWavReader::Open File Not Found\n");
        return false;
    }
    if (const char* Why = ReadHeaders()) {
        m_Refusal = Why;
        m_FileReader->fclose();
        // After a refusal these are reset, so GetLength and Tell return 0.
        m_DataStart = m_DataSize = m_DataLeft = 0;
        m_Format = WAVEFORMATEX{};
        DX9TTrace("Failed : CWavReader::Open Unknown Format\n");
        return false;
    }
    SetLoopStart(0);
    SetLoopEnd(GetLength());
    SetLoopCount(0);
    return true;
}

const char* CWavReader::ReadHeaders() {
    unsigned char Header[20];
    // The 20 bytes are the RIFF id and size, "WAVE", then the format chunk's id and size.
    if (m_FileReader->fread(Header, 1, sizeof Header) != sizeof Header) return "too short for a RIFF/WAVE header";
    if (std::memcmp(Header, "RIFF", 4) != 0 || std::memcmp(Header + 8, "WAVE", 4) != 0) return "not a RIFF/WAVE file";
    if (std::memcmp(Header + 12, "fmt ", 4) != 0) return "its first chunk is not the format chunk";
    // The RIFF size counts from byte 8; 64 bits keep a size of 0xFFFFFFFF plus 8 from wrapping.
    const uint64_t RiffEnd = uint64_t(Le32(Header + 4)) + 8;
    const uint32_t FormatSize = Le32(Header + 16);
    // A shorter format chunk would lend the next chunk's bytes to the format.
    if (FormatSize < 16) return "its format chunk is shorter than 16 bytes";

    unsigned char Format[16];
    if (m_FileReader->fread(Format, 1, sizeof Format) != sizeof Format) return "its format chunk is cut short";
    m_Format.wFormatTag = Le16(Format);
    m_Format.nChannels = Le16(Format + 2);
    m_Format.nSamplesPerSec = Le32(Format + 4);
    m_Format.nAvgBytesPerSec = Le32(Format + 8);
    m_Format.nBlockAlign = Le16(Format + 12);
    m_Format.wBitsPerSample = Le16(Format + 14);
    if (m_Format.wFormatTag != WAVE_FORMAT_PCM) return "its format is not plain PCM (format tag 1)";
    if (m_Format.nBlockAlign == 0) return "its block alignment is 0";

    const long FileSize = m_FileReader->GetSize();
    if (FileSize < 0) return "its size cannot be told";
    // The chunk headers come through a window of the file: a file of many
    // small chunks costs what its bytes cost. 64-bit positions: every step
    // moves forward, so the walk always ends.
    FileWindow Window(m_FileReader, uint64_t(FileSize));
    // The first chunk after the format chunk starts at 20 plus its size: 36 for a 16-byte format
    // chunk, 38 for an 18-byte one, so any bytes beyond the 16 read are skipped.
    for (uint64_t p = 20 + uint64_t(FormatSize); p < RiffEnd;) {
        unsigned char Chunk[8];
        if (!Window.ReadAt(p, Chunk, sizeof Chunk)) break;
        const uint32_t ChunkSize = Le32(Chunk + 4);
        if (std::memcmp(Chunk, "data", 4) == 0) {
            m_DataStart = static_cast<uint32_t>(p + 8);
            // The file is left at the start of the data, where Read begins.
            if (!m_FileReader->fseek(static_cast<long>(m_DataStart), SEEK_SET)) break;
            // A chunk that claims more than the file holds ends where the file does.
            const uint64_t Present = uint64_t(FileSize) - m_DataStart;
            m_DataSize = ChunkSize < Present ? ChunkSize : static_cast<uint32_t>(Present);
            m_DataLeft = m_DataSize;
            return nullptr;
        }
        p += uint64_t(ChunkSize) + 8;
    }
    return "no data chunk where its chunk sizes lead";
}

bool CWavReader::Read(void* Buffer, unsigned Bytes, unsigned* BytesRead) {
    if (!IsOpen()) {
        DX9TTrace("Failed : CWavReader::Read Not Open\n");
        return false;
    }
    // A request is capped by the bytes left, and only what fread returned is subtracted; at the
    // end this returns true with 0 bytes read.
    unsigned Wanted = Bytes < m_DataLeft ? Bytes : m_DataLeft;
    size_t Got = Wanted ? m_FileReader->fread(Buffer, 1, Wanted) : 0;
    m_DataLeft -= static_cast<uint32_t>(Got);
    if (BytesRead) *BytesRead = static_cast<unsigned>(Got);
    return true;
}

bool CWavReader::Seek(unsigned Sample) {
    if (!IsOpen()) {
        DX9TTrace("Failed : CWavReader::Seek Not Open\n");
        return false;
    }
    const uint64_t Offset = uint64_t(Sample) * m_Format.nBlockAlign;
    // A seek to exactly the length is allowed and leaves 0 bytes to read.
    if (Offset > m_DataSize) {
        DX9TTrace("Failed : CWavReader::Seek Sample Too Large\n");
        return false;
    }
    if (!m_FileReader->fseek(static_cast<long>(m_DataStart + Offset), SEEK_SET)) {
        DX9TTrace("Failed : CWavReader::Seek Failed\n");
        return false;
    }
    m_DataLeft = m_DataSize - static_cast<uint32_t>(Offset);
    return true;
}

unsigned CWavReader::Tell() {
    if (m_Format.nBlockAlign == 0) return 0;
    // The position is the bytes consumed divided by the block size: 1000 bytes at 4 per block is
    // sample 250.
    return (m_DataSize - m_DataLeft) / m_Format.nBlockAlign;
}

bool CWavReader::IsEOF() { return IsOpen() && m_DataLeft == 0; }

void CWavReader::GetFormat(WAVEFORMATEX* Format) {
    Format->wFormatTag = m_Format.wFormatTag;
    Format->nChannels = m_Format.nChannels;
    Format->nSamplesPerSec = m_Format.nSamplesPerSec;
    Format->nAvgBytesPerSec = m_Format.nAvgBytesPerSec;
    Format->nBlockAlign = m_Format.nBlockAlign;
    Format->wBitsPerSample = m_Format.wBitsPerSample;
}

unsigned CWavReader::GetLength() {
    if (m_Format.nBlockAlign == 0) return 0;
    // A trailing partial block is not counted: 1001 bytes at 4 per block give 250 samples.
    return m_DataSize / m_Format.nBlockAlign;
}

}  // namespace nsISoundReader
}  // namespace nsSound
}  // namespace nsDX9T
