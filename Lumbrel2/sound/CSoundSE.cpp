/*
 * Loads a whole sound from a reader into one static DirectSound buffer and plays it, adding
 * duplicates of that buffer when plays overlap. SetReader drops the current sound, copies every
 * sample in through ReadWhole, and shrinks the buffer with CopyOfStart when the file holds less
 * than it claims. From then on the object owns the reader and releases it in Unload. Play, Stop,
 * IsPlaying and the volume calls all walk the same buffer list, so every copy stays under their
 * control until Unload.
 */
#include "sound/CSoundSE.h"

#include "DX9TTrace.h"
#include "foundation/Reporting.h"
#include "sound/ISoundReader.h"
#include "sound/SoundStop.h"

#include <algorithm>
#include <cstring>

namespace nsDX9T::nsSound::nsISound {

CSoundSE::CSoundSE(DX9TSound* Sound, nsISoundReader::ISoundReader* Reader) : m_Sound(Sound) {
    // A null reader leaves no buffer, so Play and Stop return false until a SetReader succeeds.
    if (Reader) SetReader(Reader);
}

CSoundSE::~CSoundSE() { Unload(); }

void CSoundSE::Unload() {
    // Every copy is stopped before any is released, and the reader kept by the last successful
    // load is released with them.
    if (!m_Buffers.empty() && IsPlaying()) Stop();
    for (IDirectSoundBuffer* b : m_Buffers) b->Release();
    m_Buffers.clear();
    if (m_Reader) m_Reader->Release();
    m_Reader = nullptr;
}

long CSoundSE::GetVolume() {
    if (m_Buffers.empty()) {
        DX9TTrace("Failed : CSoundSE::GetVolume Buffer Not Found\n");
        RuntimeError(nullptr, "CSoundSE::GetVolume()");
    }
    LONG volume = 0;
    // SetVolume sets each copy to the same value, so the first buffer's volume stands for all of
    // them.
    m_Buffers.front()->GetVolume(&volume);
    return volume;
}

void CSoundSE::SetVolume(long Volume) {
    if (m_Buffers.empty()) {
        DX9TTrace("Failed : CSoundSE::SetVolume Buffer Not Found\n");
        return;
    }
    // DirectSound volume is in hundredths of a decibel, from DSBVOLUME_MIN (silence) up to
    // DSBVOLUME_MAX (no attenuation).
    if (Volume < DSBVOLUME_MIN || Volume > DSBVOLUME_MAX) {
        DX9TTrace("Failed : CSoundSE::SetVolume Volume Out of Range(%d)\n", int(Volume));
        RuntimeError(nullptr, "CSoundSE::SetVolume(long Volume)");
    }
    for (IDirectSoundBuffer* b : m_Buffers) b->SetVolume(LONG(Volume));
}

bool CSoundSE::Play(bool Loop) {
    if (m_Buffers.empty()) {
        DX9TTrace("Failed : CSoundSE::Play Buffer Not Found\n");
        return false;
    }
    IDirectSoundBuffer* chosen = nullptr;
    // The first copy that is not playing is reused; a copy whose status cannot be read is passed
    // over.
    for (IDirectSoundBuffer* b : m_Buffers) {
        DWORD status = 0;
        if (SUCCEEDED(b->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING)) {
            chosen = b;
            break;
        }
    }
    // Every copy is busy, so a duplicate of the first buffer is added and kept until Unload: three
    // overlapping plays leave three buffers.
    if (!chosen) {
        IDirectSoundBuffer* dup = nullptr;
        if (FAILED(m_Sound->GetDevice()->DuplicateSoundBuffer(m_Buffers.front(), &dup))) return false;
        m_Buffers.push_back(dup);
        chosen = dup;
    }
    // A reused copy may have stopped partway through, so playback is moved back to the start.
    chosen->SetCurrentPosition(0);
    if (FAILED(chosen->Play(0, 0, Loop ? DSBPLAY_LOOPING : 0))) {
        DX9TTrace("Failed : CSoundSE::Play\n");
        return false;
    }
    return true;
}

bool CSoundSE::IsPlaying() {
    for (IDirectSoundBuffer* b : m_Buffers) {
        DWORD status = 0;
        if (SUCCEEDED(b->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) return true;
    }
    return false;
}

bool CSoundSE::Stop() {
    if (m_Buffers.empty()) {
        DX9TTrace("Failed : CSoundSE::Stop Buffer Not Found\n");
        return false;
    }
    bool ok = true;
    // Each copy gets a Stop even after one fails; the result is false if any of them failed.
    for (IDirectSoundBuffer* b : m_Buffers)
        if (FAILED(b->Stop())) ok = false;
    if (!ok) {
        DX9TTrace("Failed : CSoundSE::Stop\n");
        return false;
    }
    return true;
}

bool CSoundSE::SetReader(nsISoundReader::ISoundReader* Reader) {
    // A null reader empties the sound and counts as a success.
    if (!Reader) {
        Unload();
        return true;
    }
    // A closed reader is refused before Unload, so the current sound stays and this reader is not
    // released.
    if (!Reader->IsOpen()) {
        DX9TTrace("Failed : CSoundSE::SetReader() SoundReader Not IsOpen\n");
        return false;
    }
    Unload();
    m_LoadFailure.clear();
    WAVEFORMATEX format{};
    Reader->GetFormat(&format);
    // GetFormat writes only the six PCM fields, so no extra format bytes are described.
    format.cbSize = 0;
    // In 64 bits, so that a huge length is refused by the device, not wrapped.
    const uint64_t size64 = uint64_t(Reader->GetLength()) * format.nBlockAlign;
    // A length of 2^31 samples at 4 bytes each gives 2^33 bytes, which is clamped to 0xFFFFFFFF so
    // that buffer creation fails.
    const DWORD size = size64 > 0xFFFFFFFFu ? 0xFFFFFFFFu : DWORD(size64);
    IDirectSoundBuffer* buffer = MakeBuffer(format, size);
    if (!buffer) {
        // From here on, each failure releases the reader, so the caller hands over ownership on
        // every path except the closed-reader refusal.
        Reader->Release();
        m_LoadFailure = size == 0 ? "it holds no sound" : "its format or length cannot be played";
        DX9TTrace("Failed : CSoundSE::Load CreateSoundBuffer\n");
        return false;
    }
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(buffer->Lock(0, size, &p1, &n1, &p2, &n2, 0))) {
        buffer->Release();
        Reader->Release();
        m_LoadFailure = "no memory for its sound";
        DX9TTrace("Failed : CSoundSE::Load Lock\n");
        return false;
    }
    unsigned got = 0;
    if (!ReadWhole(Reader, static_cast<uint8_t*>(p1), n1, format.nBlockAlign, &got)) {
        buffer->Unlock(p1, n1, p2, n2);
        buffer->Release();
        Reader->Release();
        m_LoadFailure = "it could not be read";
        DX9TTrace("Failed : CSoundSE::Load Read\n");
        return false;
    }
    if (FAILED(buffer->Unlock(p1, n1, p2, n2))) {
        buffer->Unlock(p1, n1, p2, n2);
        buffer->Release();
        Reader->Release();
        m_LoadFailure = "its sound could not be stored";
        DX9TTrace("Failed : CSoundSE::Load Unlock\n");
        return false;
    }
    // A load that a stop cut short keeps nothing: the player is ending.
    if (nsSound::IsSoundLoadingStopped()) {
        buffer->Release();
        Reader->Release();
        m_LoadFailure = "stopped";
        DX9TTrace("Failed : CSoundSE::Load Read\n");
        return false;
    }
    // A file that claims a longer sound than it holds keeps what it holds:
    // only the bytes written into the buffer cost memory, and they move into
    // a buffer of their own size.
    const DWORD held = got - got % format.nBlockAlign;
    if (held < size) {
        // A file that claims 10 MB but holds 1 MB ends up with a 1 MB buffer; when no bytes
        // arrived, no copy is tried.
        IDirectSoundBuffer* exact = held == 0 ? nullptr : CopyOfStart(buffer, format, held);
        buffer->Release();
        if (!exact) {
            Reader->Release();
            m_LoadFailure = held == 0 ? "it holds no sound" : "no memory for its sound";
            DX9TTrace("Failed : CSoundSE::Load Read\n");
            return false;
        }
        buffer = exact;
    }
    // This buffer is the only one in the list, so Play duplicates it through front().
    m_Buffers.push_back(buffer);
    m_Reader = Reader;
    return true;
}

// The whole sound from the reader's position, a piece at a time, so that a
// stop signal ends a long load between two pieces.
bool CSoundSE::ReadWhole(nsISoundReader::ISoundReader* Reader, uint8_t* Out, DWORD Bytes, WORD Align, unsigned* Got) {
    // Each piece holds whole blocks: with an alignment of 6, 1048576 minus the remainder 4 gives
    // 1048572.
    const DWORD piece = kLoadPieceBytes - kLoadPieceBytes % Align;
    *Got = 0;
    while (*Got < Bytes && !nsSound::IsSoundLoadingStopped()) {
        unsigned read = 0;
        if (!Reader->Read(Out + *Got, std::min(piece, Bytes - *Got), &read)) return false;
        // A reader with nothing left ends the loop, and SetReader trims the buffer to the bytes
        // that came.
        if (read == 0) break;
        *Got += read;
    }
    return true;
}

IDirectSoundBuffer* CSoundSE::MakeBuffer(WAVEFORMATEX& Format, DWORD Bytes) {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    // SetVolume relies on CTRLVOLUME, and GLOBALFOCUS keeps the sound audible when the window
    // loses focus.
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
    desc.dwBufferBytes = Bytes;
    desc.lpwfxFormat = &Format;
    desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(m_Sound->GetDevice()->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
    return buffer;
}

IDirectSoundBuffer* CSoundSE::CopyOfStart(IDirectSoundBuffer* Full, WAVEFORMATEX& Format, DWORD Bytes) {
    IDirectSoundBuffer* exact = MakeBuffer(Format, Bytes);
    if (!exact) return nullptr;
    void *from = nullptr, *to = nullptr, *unused1 = nullptr, *unused2 = nullptr;
    DWORD fromBytes = 0, toBytes = 0, none1 = 0, none2 = 0;
    if (FAILED(Full->Lock(0, Bytes, &from, &fromBytes, &unused1, &none1, 0))) {
        exact->Release();
        return nullptr;
    }
    const bool copied = SUCCEEDED(exact->Lock(0, Bytes, &to, &toBytes, &unused2, &none2, 0));
    if (copied) {
        std::memcpy(to, from, Bytes);
        exact->Unlock(to, toBytes, unused2, none2);
    }
    // The caller still owns Full and releases it whether or not the copy worked.
    Full->Unlock(from, 0, unused1, 0);
    if (!copied) {
        exact->Release();
        return nullptr;
    }
    return exact;
}

}  // namespace nsDX9T::nsSound::nsISound
