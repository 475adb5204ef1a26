#include "sound/CSoundBGM.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "DX9TTrace.h"
#include "foundation/Reporting.h"
#include "sound/ISoundReader.h"
#include "sound/SoundLock.h"
#include "win32/gui/WinSync.h"

namespace nsDX9T::nsSound::nsISound {

CSoundBGM::CSoundBGM(DX9TSound* Sound, nsISoundReader::ISoundReader* Reader) : m_Sound(Sound) {
    if (Reader) SetReader(Reader);
}

CSoundBGM::~CSoundBGM() { Teardown(); }

void CSoundBGM::Teardown() {
    {
        SoundLock lock;
        if (IsPlaying()) Stop();
        if (m_Buffer) m_Buffer->Release();
        m_Buffer = nullptr;
        if (m_QuitEvent) SetEvent(m_QuitEvent);
    }
    // The feeder takes the lock on each wake-up, so it is joined outside it.
    if (m_Thread.joinable()) m_Thread.join();
    if (m_NotifyEvent) CloseHandle(m_NotifyEvent);
    if (m_QuitEvent) CloseHandle(m_QuitEvent);
    m_NotifyEvent = m_QuitEvent = nullptr;
    if (m_Reader) m_Reader->Release();
    m_Reader = nullptr;
}

long CSoundBGM::GetVolume() {
    if (!m_Buffer) {
        DX9TTrace("Failed : CSoundBGM::GetVolume Buffer Not Found\n");
        RuntimeError(nullptr, "CSoundBGM::GetVolume()");
    }
    SoundLock lock;
    LONG volume = 0;
    m_Buffer->GetVolume(&volume);
    return volume;
}

void CSoundBGM::SetVolume(long Volume) {
    if (!m_Buffer) {
        DX9TTrace("Failed : CSoundBGM::SetVolume Buffer Not Found\n");
        return;
    }
    if (Volume < DSBVOLUME_MIN || Volume > DSBVOLUME_MAX) {
        DX9TTrace("Failed : CSoundBGM::SetVolume Volume Out of Range(%d)\n", int(Volume));
        RuntimeError(nullptr, "CSoundBGM::SetVolume(long Volume)");
    }
    SoundLock lock;
    m_Buffer->SetVolume(LONG(Volume));
}

bool CSoundBGM::IsPlaying() {
    if (!m_Buffer) return false;
    SoundLock lock;
    DWORD status = 0;
    return SUCCEEDED(m_Buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

bool CSoundBGM::Stop() {
    if (!m_Buffer) {
        DX9TTrace("Failed : CSoundBGM::Stop Buffer Not Found\n");
        return false;
    }
    SoundLock lock;
    if (FAILED(m_Buffer->Stop())) {
        DX9TTrace("Failed : CSoundBGM::Stop\n");
        return false;
    }
    return true;
}

bool CSoundBGM::SetReader(nsISoundReader::ISoundReader* Reader) {
    if (!Reader) {
        Teardown();
        return true;
    }
    if (!Reader->IsOpen()) {
        DX9TTrace("Failed : CSoundBGM::SetReader() SoundReader Not IsOpen\n");
        return false;
    }
    Teardown();
    m_LoadFailure.clear();

    WAVEFORMATEX format{};
    Reader->GetFormat(&format);
    format.cbSize = 0;
    const uint32_t align = format.nBlockAlign;
    uint64_t block = uint64_t(align) * format.nSamplesPerSec * 3 / 16;
    if (align != 0 && block % align != 0) block += align - block % align;
    // A format the device refuses anyway; keeps the sizes below from wrapping.
    if (block * BlockCount > 0xFFFFFFFFu) block = 0;
    const uint32_t b = uint32_t(block);

    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
    desc.dwBufferBytes = BlockCount * b;
    desc.lpwfxFormat = &format;
    desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    IDirectSoundBuffer* buffer = nullptr;
    if (b == 0 || FAILED(m_Sound->GetDevice()->CreateSoundBuffer(&desc, &buffer, nullptr))) {
        Reader->Release();
        m_LoadFailure = "its format cannot be played";
        DX9TTrace("Failed : CSoundBGM::Load CreateSoundBuffer\n");
        return false;
    }
    IDirectSoundNotify* notify = nullptr;
    if (FAILED(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)))) {
        buffer->Release();
        Reader->Release();
        m_LoadFailure = "no buffer for it";
        DX9TTrace("Failed : CSoundBGM::Load QueryInterface\n");
        return false;
    }
    HANDLE notifyEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE quitEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DSBPOSITIONNOTIFY positions[BlockCount];
    for (unsigned i = 0; i < BlockCount; ++i) {
        positions[i].dwOffset = (i + 1) * b;
        positions[i].hEventNotify = notifyEvent;
    }
    positions[BlockCount - 1].dwOffset = BlockCount * b - 1;
    if (!notifyEvent || !quitEvent || FAILED(notify->SetNotificationPositions(BlockCount, positions))) {
        if (notifyEvent) CloseHandle(notifyEvent);
        if (quitEvent) CloseHandle(quitEvent);
        notify->Release();
        buffer->Release();
        Reader->Release();
        m_LoadFailure = "no buffer for it";
        DX9TTrace("Failed : CSoundBGM::Load SetNotificationPositions\n");
        return false;
    }
    m_Buffer = buffer;
    m_BufferSize = BlockCount * b;
    m_BlockSize = b;
    m_Reader = Reader;
    m_NotifyEvent = notifyEvent;
    m_QuitEvent = quitEvent;
    m_Format = format;
    m_Wakes = 0;
    // The feeder never allocates: a loop it keeps fits in here.
    m_LoopPcm.clear();
    m_LoopPcm.shrink_to_fit();
    m_LoopPcm.reserve(b);
    try {
        m_Thread = std::thread(&CSoundBGM::FeederThreadEntry, this);
    } catch (const std::system_error&) {
        CloseHandle(m_NotifyEvent);
        CloseHandle(m_QuitEvent);
        m_NotifyEvent = m_QuitEvent = nullptr;
        notify->Release();
        m_Buffer->Release();
        m_Buffer = nullptr;
        m_Reader->Release();
        m_Reader = nullptr;
        m_LoadFailure = "no thread to play it";
        DX9TTrace("Failed : CSoundBGM::Load _beginthread\n");
        return false;
    }
    notify->Release();
    return true;
}

bool CSoundBGM::Play(bool Loop) {
    if (!m_Buffer) {
        DX9TTrace("Failed : CSoundBGM::Play Buffer Not Found\n");
        return false;
    }
    SoundLock lock;
    m_Buffer->Stop();
    // A notification of the music before the restart that the feeder has
    // not taken yet must not count (one it has taken is found out by the
    // feeder itself).
    ResetEvent(m_NotifyEvent);
    m_Reader->Seek(0);
    m_Buffer->SetCurrentPosition(0);
    m_WriteCursor = 0;
    m_ReadPos = 0;
    const uint32_t align = m_Format.nBlockAlign;
    m_LoopStart = m_Reader->GetLoopStart() * align;
    m_LoopEnd = m_Reader->GetLoopEnd() * align;
    m_End = m_Reader->GetLength() * align;
    m_Reader->SetLoopCount(Loop ? -1 : 0);
    m_LoopsLeft = m_Reader->GetLoopCount();
    m_Queued = 0;
    m_Exhausted = false;
    m_LoopCache = LoopCache::Untried;
    m_FromLoopCache = false;
    m_LoopOffset = 0;
    m_LoopPcm.clear();
    for (unsigned i = 0; i < BlockCount - 1; ++i) FillBlock();
    if (FAILED(m_Buffer->Play(0, 0, DSBPLAY_LOOPING))) {
        DX9TTrace("Failed : CSoundBGM::Play\n");
        return false;
    }
    return true;
}

bool CSoundBGM::FillBlock() {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(m_Buffer->Lock(m_WriteCursor, m_BlockSize, &p1, &n1, &p2, &n2, 0))) {
        DX9TTrace("Failed : CSoundBGM::FillBlock Lock\n");
        return false;
    }
    // Blocks are whole and never cross the buffer's end.
    auto* memory = static_cast<uint8_t*>(p1);
    uint32_t filled = 0;
    while (filled < m_BlockSize) {
        const bool lapEnded = m_FromLoopCache ? m_LoopOffset == m_LoopPcm.size()
                                              : m_ReadPos == m_LoopEnd || m_Reader->IsEOF();
        if (m_LoopsLeft != 0 && lapEnded) {
            if (m_LoopEnd <= m_LoopStart) {
                if (m_LoopsLeft < 0) break;
                m_LoopsLeft = 0;
            }
            if (!JumpToLoopStart()) break;
            if (m_LoopsLeft > 0) --m_LoopsLeft;
        }
        if (m_FromLoopCache) {
            const uint32_t n = std::min(uint32_t(m_LoopPcm.size()) - m_LoopOffset, m_BlockSize - filled);
            std::memcpy(memory + filled, m_LoopPcm.data() + m_LoopOffset, n);
            m_LoopOffset += n;
            m_ReadPos += n;
            filled += n;
            continue;
        }
        const uint32_t limit = m_LoopsLeft != 0 ? m_LoopEnd : m_End;
        const uint32_t n = std::min(limit > m_ReadPos ? limit - m_ReadPos : 0u, m_BlockSize - filled);
        if (n == 0) break;
        if (m_LoopsLeft == 0 && m_Reader->IsEOF()) {
            m_Exhausted = true;
            break;
        }
        unsigned got = 0;
        if (!m_Reader->Read(memory + filled, n, &got) || got == 0) {
            if (m_LoopsLeft == 0) m_Exhausted = true;
            break;
        }
        m_ReadPos += got;
        filled += got;
    }
    if (filled > 0) ++m_Queued;
    std::memset(memory + filled, m_Format.wBitsPerSample == 8 ? 0x80 : 0, m_BlockSize - filled);
    m_WriteCursor += m_BlockSize;
    if (m_WriteCursor >= m_BufferSize) m_WriteCursor -= m_BufferSize;
    if (FAILED(m_Buffer->Unlock(p1, n1, p2, n2))) {
        m_Buffer->Unlock(p1, n1, p2, n2);
        DX9TTrace("Failed : CSoundBGM::FillBlock Unlock\n");
        return false;
    }
    return true;
}

// An endless loop no longer than a block is read once and then copied, so
// that however short it is, a block costs the samples it holds rather than
// a seek for every lap. Longer loops, and loops that end, seek as they go.
bool CSoundBGM::JumpToLoopStart() {
    const uint32_t align = m_Format.nBlockAlign;
    if (m_LoopCache == LoopCache::Untried && m_LoopsLeft < 0 && m_LoopEnd - m_LoopStart <= m_BlockSize) {
        m_LoopCache = ReadLoopOnce() ? LoopCache::Held : LoopCache::Refused;
    }
    if (m_LoopCache == LoopCache::Held && m_LoopsLeft < 0) {
        m_FromLoopCache = true;
        m_LoopOffset = 0;
    } else {
        m_FromLoopCache = false;
        if (!m_Reader->Seek(m_LoopStart / align)) return false;
    }
    m_ReadPos = m_LoopStart;
    return true;
}

// The loop's samples, from its start to its end or to the end of the data;
// false (and nothing kept) when the reader stops delivering before either.
bool CSoundBGM::ReadLoopOnce() {
    const uint32_t length = m_LoopEnd - m_LoopStart;
    m_LoopPcm.resize(length);
    uint32_t held = 0;
    if (m_Reader->Seek(m_LoopStart / m_Format.nBlockAlign)) {
        while (held < length && !m_Reader->IsEOF()) {
            unsigned got = 0;
            if (!m_Reader->Read(m_LoopPcm.data() + held, length - held, &got) || got == 0) break;
            held += got;
        }
    }
    const bool whole = held > 0 && (held == length || m_Reader->IsEOF());
    m_LoopPcm.resize(whole ? held : 0);
    return whole;
}

void CSoundBGM::FeederThreadEntry(void* Argument) { static_cast<CSoundBGM*>(Argument)->FeederThread(); }

void CSoundBGM::FeederThread() {
    // Named, so that a look at the process finds the music's feeder.
    pthread_setname_np(pthread_self(), "bgm feeder");
    const HANDLE events[2] = {m_NotifyEvent, m_QuitEvent};
    for (;;) {
        const DWORD result = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (result == WAIT_FAILED || result == WAIT_OBJECT_0 + 1) return;
        if (result != WAIT_OBJECT_0) continue;
        SoundLock lock;
        if (!m_Buffer) return;
        ++m_Wakes;
        if (!PlayCursorHasLeftOldestBlock()) continue;  // signalled before a restart
        if (m_Queued > 0) --m_Queued;
        if (m_Queued == 0 && m_LoopsLeft == 0 && (m_ReadPos == m_End || m_Exhausted)) m_Buffer->Stop();
        if (m_Queued < int32_t(BlockCount - 1)) FillBlock();
    }
}

// Which play a wake belongs to can only be told under the lock, and the
// event cannot tell it: a wake the feeder took just before a restart looks
// like any other. The cursor can: a boundary of this play has been crossed
// only once the play cursor has left the oldest block still queued (the one
// after the write cursor). Right after a restart it stands at that block's
// start. The last notification lies on the block's last byte, so that byte
// counts as left.
bool CSoundBGM::PlayCursorHasLeftOldestBlock() {
    DWORD play = 0;
    if (FAILED(m_Buffer->GetCurrentPosition(&play, nullptr))) return true;
    uint32_t oldest = m_WriteCursor + m_BlockSize;
    if (oldest >= m_BufferSize) oldest -= m_BufferSize;
    return play < oldest || play >= oldest + m_BlockSize - 1;
}

unsigned CSoundBGM::WakeCount() {
    SoundLock lock;
    return m_Wakes;
}

}  // namespace nsDX9T::nsSound::nsISound
