// The DirectSound stand-in: counted device and buffer objects and the
// software mixer that turns the playing buffers into 44100 Hz 16-bit stereo.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "dsound/DSoundTestHooks.h"
#include "dsound/DirectSoundSignal.h"
#include "dsound/SilentClock.h"
#include "dsound/dsound.h"
#include "win32/gui/SdlStartup.h"

namespace nsDirectSound {

// The only rate the mixer produces; each buffer steps its cursor by its own rate counted in units
// of 1/OutputRate, so a 22050 Hz buffer moves half a source frame per output frame.
constexpr DWORD OutputRate = 44100;
// Used both as the sample count asked of SDL and as the silent clock's period: 1024 frames at
// 44100 Hz come to about 23.2 ms.
constexpr DWORD PeriodFrames = 1024;  // a mix at a time, as the audio device asks
// CreateSoundBuffer refuses sizes outside [MinBufferBytes, MaxBufferBytes] with
// DSERR_INVALIDPARAM; 4 bytes is one frame of 16-bit stereo.
constexpr DWORD MinBufferBytes = 4;
constexpr DWORD MaxBufferBytes = 0x0FFFFFFF;
// A copy of a locked region up to this size is kept between locks.
constexpr size_t kKeptStagingBytes = 256 * 1024;
// Returned by SetVolume and GetVolume when the buffer was created without DSBCAPS_CTRLVOLUME.
constexpr HRESULT DSERR_CONTROLUNAVAIL = HRESULT(0x8878001Eu);

// The sound of a buffer and of its duplicates. A buffer of silence 0 is
// allocated zeroed, whose pages the system hands out only when written, so
// a buffer costs the memory of the sound written into it.
struct SampleStore {
    // Size bytes from malloc or calloc, freed by the destructor.
    uint8_t* Bytes = nullptr;
    size_t Size = 0;
    // Guarded by the device's mutex: a lock writes straight into the bytes,
    // and the mixer leaves them alone until the unlock.
    bool WritingInPlace = false;

    // Copying is deleted because the destructor frees Bytes, so two copies would free it twice;
    // buffers share a store through shared_ptr instead.
    SampleStore(const SampleStore&) = delete;
    SampleStore& operator=(const SampleStore&) = delete;
    // Returns null when either the object or its bytes cannot be allocated; it does not throw.
    static std::shared_ptr<SampleStore> Make(size_t Size, uint8_t Silence);
    ~SampleStore() { std::free(Bytes); }

private:
    // Private, so every store comes from Make with its bytes already filled with silence.
    SampleStore() = default;
};

std::shared_ptr<SampleStore> SampleStore::Make(size_t Size, uint8_t Silence) {
    // nothrow new turns a failed allocation into null, which CreateSoundBuffer reports as
    // DSERR_OUTOFMEMORY.
    std::shared_ptr<SampleStore> s(new (std::nothrow) SampleStore);
    if (!s) return nullptr;
    // For 8-bit formats silence is 0x80, so they take malloc and the memset below, which writes
    // every page at once; 16-bit formats take calloc.
    s->Bytes = static_cast<uint8_t*>(Silence == 0 ? std::calloc(Size, 1) : std::malloc(Size));
    // On failure s is destroyed on return, and its destructor frees a null pointer, which free
    // accepts.
    if (!s->Bytes) return nullptr;
    if (Silence != 0) std::memset(s->Bytes, Silence, Size);
    s->Size = Size;
    return s;
}

// State behind one IDirectSoundBuffer, made by CreateSoundBuffer or DuplicateSoundBuffer, listed
// in its device's Buffers, and deleted by the last Release.
struct Buffer {
    // The caller's handle; its m_State points back here, and the last Release deletes both.
    IDirectSoundBuffer* Face = nullptr;
    // The device this buffer holds one reference on until its own last Release.
    Device* Owner = nullptr;
    // Starts at 1 for the reference handed to the creator; atomic because AddRef and Release take
    // no mutex.
    std::atomic<ULONG> Refs{1};
    // A primary buffer has no sound: the mixer skips it, and Lock and the position calls refuse
    // it.
    bool Primary = false;
    DWORD Flags = 0;
    WAVEFORMATEX Format{};
    std::shared_ptr<SampleStore> Data;
    // Bytes of sound; 0 for a primary. Frames() divides it by nBlockAlign, so 88200 bytes of
    // 16-bit stereo (block 4) are 22050 frames.
    DWORD Size = 0;
    // Guarded by the device's mutex from here on.
    DWORD Frame = 0;     // play cursor in frames
    // Kept below OutputRate between output frames, and also used as the weight of the next frame
    // when interpolating.
    DWORD Fraction = 0;  // in 1/44100 of a source frame
    bool Playing = false;
    // Set by each Play; without it the cursor goes back to 0 and the buffer stops at the end.
    bool Looping = false;
    // Hundredths of a decibel, from DSBVOLUME_MIN to 0; GainOf turns it into a factor.
    LONG Volume = 0;
    // Byte offsets, each below Size, replaced only while the buffer is stopped.
    std::vector<DSBPOSITIONNOTIFY> Notes;
    // A copy of the locked region, only while a buffer that shares the sound
    // plays: the mixer never reads memory that a caller is writing.
    std::vector<uint8_t> Staging;
    // One lock at a time: a second Lock before the Unlock gets DSERR_INVALIDCALL.
    bool Locked = false;
    // True while this buffer's caller writes straight into the store and so holds its
    // WritingInPlace.
    bool LockedInPlace = false;
    // The pointer handed out as Part1; Unlock refuses any other.
    uint8_t* LockPart1 = nullptr;
    DWORD LockOffset = 0;
    DWORD LockBytes = 0;

    DWORD Frames() const { return Size / Format.nBlockAlign; }
};

// State behind one IDirectSound8. Refs counts the caller's references plus one per live buffer, so
// the device outlives its buffers.
struct Device {
    IDirectSound8* Face = nullptr;
    std::atomic<ULONG> Refs{1};
    // Taken from the hook at creation; when set, neither SDL nor the silent clock runs and only
    // Advance calls Render.
    bool Manual = false;
    // 0 when no SDL device is open, that is on a manual device or under the silent clock.
    SDL_AudioDeviceID Sdl = 0;
    std::unique_ptr<SilentClock> Silent;  // the clock when no audio device opened
    // Guards Buffers, every buffer's play and lock state, WritingInPlace, Capture and Mix; Render
    // runs with it held.
    std::mutex Mutex;
    std::vector<Buffer*> Buffers;
    bool Capturing = false;
    std::vector<int16_t> Capture;
    // Float accumulator, left then right for each frame, kept between Render calls so it is not
    // allocated each period.
    std::vector<float> Mix;

    // Gives up one reference; the last one stops the audio source and deletes the device and its
    // Face.
    void Drop();
    uint32_t Render(int16_t* Out, uint32_t Frames);
};

namespace {

// Guards the three flags and the pointer below; it is taken before a device's Mutex, never while
// holding one.
std::mutex g_HookMutex;
bool g_Manual = false;
bool g_FailNext = false;
// Each new device replaces it, and Drop clears it, so the hooks find null instead of a deleted
// device.
Device* g_Newest = nullptr;  // the newest live device, for Advance

// Plain PCM only, mono or stereo, 8 or 16 bits, with consistent sizes: 22050 Hz 16-bit stereo
// needs nBlockAlign 4 and nAvgBytesPerSec 88200. A null format fails.
bool IsValidPcm(const WAVEFORMATEX* F) {
    if (!F || F->wFormatTag != WAVE_FORMAT_PCM) return false;
    if (F->nChannels < 1 || F->nChannels > 2) return false;
    if (F->wBitsPerSample != 8 && F->wBitsPerSample != 16) return false;
    if (F->nBlockAlign != F->nChannels * F->wBitsPerSample / 8) return false;
    if (F->nSamplesPerSec < 100 || F->nSamplesPerSec > 200000) return false;
    return F->nAvgBytesPerSec == F->nSamplesPerSec * F->nBlockAlign;
}

// 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit is signed, so silence is 0.
uint8_t SilenceOf(const WAVEFORMATEX& F) { return F.wBitsPerSample == 8 ? 0x80 : 0; }

// Amplitude factor 10^(Volume/2000): -600 gives about 0.501, half amplitude; DSBVOLUME_MIN or
// lower is exactly 0, and 0 or above is 1.
float GainOf(LONG Volume) {
    if (Volume >= 0) return 1.0f;
    if (Volume <= DSBVOLUME_MIN) return 0.0f;
    return float(std::pow(10.0, double(Volume) / 2000.0));
}

// One channel of one frame as a 16-bit value.
float SampleAt(const Buffer& B, DWORD Frame, int Channel) {
    const uint8_t* p = B.Data->Bytes + size_t(Frame) * B.Format.nBlockAlign;
    // A mono buffer gives its one sample to both output channels.
    int ch = B.Format.nChannels == 2 ? Channel : 0;
    // Centred at 128 and scaled by 256, so 0 becomes -32768 and 255 becomes 32512.
    if (B.Format.wBitsPerSample == 8) return float((int(p[ch]) - 128) * 256);
    int16_t v;
    // memcpy reads the sample in host byte order without needing alignment.
    std::memcpy(&v, p + ch * 2, 2);
    return float(v);
}

// Runs on SDL's audio thread; Length is in bytes, and a 16-bit stereo frame is 4, so 4096 bytes
// are 1024 frames.
void AudioCallback(void* User, Uint8* Stream, int Length) {
    auto* d = static_cast<Device*>(User);
    std::lock_guard<std::mutex> lock(d->Mutex);
    d->Render(reinterpret_cast<int16_t*>(Stream), uint32_t(Length / 4));
}

// The default playback device of SDL's audio driver; false, with SDL's
// reason in Why, when the driver cannot start or opens no device.
bool OpenSdlDevice(Device* d, std::string& Why) {
    // The audio device's thread reads SDL's hints as it starts.
    SetSdlHints();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Why = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = int(OutputRate);
    // The format Render writes: signed 16-bit little-endian stereo at OutputRate; with no changes
    // allowed, SDL converts if the hardware differs, so have is not read.
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = PeriodFrames;
    want.callback = AudioCallback;
    want.userdata = d;
    // SDL opens the device paused; DirectSoundCreate8 unpauses it once the device is fully set up.
    d->Sdl = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->Sdl == 0) {
        Why = SDL_GetError();
        // Undoes the init above, since Drop quits the subsystem only when Sdl is non-zero.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// A machine without any sound device still plays, in silence: the mix is
// made on a clock of its own and dropped.
bool StartSilentClock(Device* d, const std::string& Why) {
    // The mix needs somewhere to go even though nobody hears it; the scratch vector lives in the
    // lambda and is reused, and the device mutex is taken as in AudioCallback.
    auto MixAndDrop = [d, Dropped = std::vector<int16_t>()](uint32_t Frames) mutable {
        Dropped.resize(size_t(Frames) * 2);
        std::lock_guard<std::mutex> lock(d->Mutex);
        d->Render(Dropped.data(), Frames);
    };
    // SilentClock throws when no thread can start, and DirectSoundCreate8 then reports
    // DSERR_OUTOFMEMORY.
    try {
        d->Silent = std::make_unique<SilentClock>(OutputRate, PeriodFrames, std::move(MixAndDrop));
    } catch (const std::exception&) {
        return false;
    }
    // program_invocation_short_name is glibc's name of the running program.
    std::fprintf(stderr, "%s: no sound device (%s): playing without sound\n", program_invocation_short_name,
                 Why.c_str());
    std::fflush(stderr);
    return true;
}

}  // namespace

// Mixes Frames frames of every playing buffer into Out and signals the
// notification positions that were crossed. With the mutex held, so that no
// buffer is released, and no event of its positions closed, meanwhile.
uint32_t Device::Render(int16_t* Out, uint32_t Frames) {
    // Notification positions crossed in this call over all buffers; Advance returns it.
    uint32_t signalled = 0;
    // Zeroed each call so that every playing buffer adds into it.
    Mix.assign(size_t(Frames) * 2, 0.0f);
    for (Buffer* b : Buffers) {
        // Stopped and primary buffers add nothing, and their cursors stay put.
        if (!b->Playing || b->Primary) continue;
        const DWORD length = b->Frames();
        const DWORD rate = b->Format.nSamplesPerSec;
        const float gain = GainOf(b->Volume);
        // Byte position before this call: the lower bound of the crossed range tested below.
        const uint64_t startByte = uint64_t(b->Frame) * b->Format.nBlockAlign;
        uint64_t advanced = 0;  // frames the cursor moved, unwrapped
        // Bytes being written in place are heard as silence until the unlock.
        const bool audible = !b->Data->WritingInPlace;
        // Ends early for a buffer that stops at its end; the rest of this call gets nothing from
        // it.
        for (uint32_t i = 0; i < Frames && b->Playing; ++i) {
            // While the store is written in place the channel loop is skipped, but the cursor
            // below still moves, so timing and notifications go on.
            for (int c = 0; audible && c < 2; ++c) {
                float s = SampleAt(*b, b->Frame, c);
                // Linear interpolation weighted by Fraction/44100: at Fraction 22050 the result is
                // the midpoint of the two samples.
                if (b->Fraction != 0) {
                    DWORD next = b->Frame + 1;
                    // At the last frame a looping buffer blends toward frame 0; a non-looping one
                    // blends with itself.
                    if (next >= length) next = b->Looping ? 0 : b->Frame;
                    float t = SampleAt(*b, next, c);
                    s += (t - s) * float(b->Fraction) / float(OutputRate);
                }
                Mix[size_t(i) * 2 + c] += s * gain;
            }
            // For a 22050 Hz buffer Fraction goes to 22050 (no step), then 44100, which steps one
            // frame and returns to 0: two output frames per source frame. A 48000 Hz buffer steps
            // once and keeps 3900, and now and then steps twice.
            b->Fraction += rate;
            while (b->Fraction >= OutputRate) {
                b->Fraction -= OutputRate;
                ++advanced;
                // At the end a looping buffer wraps to 0; a non-looping one also goes to 0 and
                // stops with Fraction cleared, so a later Play starts from the beginning.
                if (++b->Frame >= length) {
                    b->Frame = 0;
                    if (!b->Looping) {
                        b->Playing = false;
                        b->Fraction = 0;
                        break;
                    }
                }
            }
        }
        // Nothing to signal when the cursor did not move or there are no positions.
        if (advanced == 0 || b->Notes.empty()) continue;
        const uint64_t endByte = startByte + advanced * b->Format.nBlockAlign;
        for (const DSBPOSITIONNOTIFY& n : b->Notes) {
            // Crossed when some lap puts the offset in (start, end].
            uint64_t o = n.dwOffset;
            // Lifts the offset to its first lap past startByte. With Size 1000, startByte 900 and
            // endByte 1100: offset 50 becomes 1050 and is signalled, 950 is signalled as it is,
            // 900 becomes 1900 and is not. Each position is signalled at most once per call.
            if (o <= startByte) o += uint64_t(b->Size) * ((startByte - o) / b->Size + 1);
            if (o <= endByte) {
                SignalNotifyEvent(n.hEventNotify);
                ++signalled;
            }
        }
    }
    for (size_t i = 0; i < size_t(Frames) * 2; ++i) {
        // Rounds to nearest and clamps to 16 bits: two full-scale buffers summing to 50000 come
        // out as 32767.
        float v = std::nearbyint(Mix[i]);
        Out[i] = int16_t(std::clamp(v, -32768.0f, 32767.0f));
    }
    // Keeps the clamped output as written to Out, growing until TakeCapture swaps it out.
    if (Capturing) Capture.insert(Capture.end(), Out, Out + size_t(Frames) * 2);
    return signalled;
}

void Device::Drop() {
    // Only the caller that brings the count to zero goes on to tear down.
    if (--Refs != 0) return;
    {
        std::lock_guard<std::mutex> hook(g_HookMutex);
        // Cleared only if this device is still the newest, so the death of an older device leaves
        // the hooks pointing at the newer one.
        if (g_Newest == this) g_Newest = nullptr;
    }
    if (Sdl != 0) {
        SDL_CloseAudioDevice(Sdl);  // waits for a running callback
        // Balances the SDL_InitSubSystem made in OpenSdlDevice.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Silent.reset();  // waits for a running mix
    // Deleted only after no audio thread or clock can call Render any more.
    delete Face;
    delete this;
}

}  // namespace nsDirectSound

using namespace nsDirectSound;

// --- the device -----------------------------------------------------------

HRESULT DirectSoundCreate8(const void* /*Device*/, IDirectSound8** Out, void* /*Outer*/) {
    // Both other arguments are ignored: it is always the default device, with no aggregation.
    if (!Out) return DSERR_INVALIDPARAM;
    *Out = nullptr;
    bool manual;
    {
        std::lock_guard<std::mutex> hook(g_HookMutex);
        // One-shot: the flag is cleared as it is used, so the following call succeeds.
        if (g_FailNext) {
            g_FailNext = false;
            return DSERR_NODRIVER;
        }
        // Read once under the hook mutex; a later SetManualClock does not change this device.
        manual = g_Manual;
    }
    auto* d = new (std::nothrow) Device;
    if (!d) return DSERR_OUTOFMEMORY;
    d->Manual = manual;
    if (!manual) {
        std::string why;
        // Falls back to the silent clock when SDL gives no device; the creation fails only when
        // that fails as well.
        if (!OpenSdlDevice(d, why) && !StartSilentClock(d, why)) {
            delete d;
            return DSERR_OUTOFMEMORY;
        }
    }
    d->Face = new IDirectSound8;
    d->Face->m_State = d;
    {
        std::lock_guard<std::mutex> hook(g_HookMutex);
        g_Newest = d;
    }
    // SDL's callback starts mixing only here, after setup; manual and silent devices have Sdl 0.
    if (d->Sdl != 0) SDL_PauseAudioDevice(d->Sdl, 0);
    *Out = d->Face;
    return DS_OK;
}

ULONG IDirectSound8::AddRef() { return ++m_State->Refs; }

ULONG IDirectSound8::Release() {
    // Computed first because Drop may delete m_State.
    ULONG left = m_State->Refs - 1;
    m_State->Drop();
    return left;
}

// The window is ignored; any level but these two gives DSERR_INVALIDPARAM.
HRESULT IDirectSound8::SetCooperativeLevel(HWND /*Window*/, DWORD Level) {
    return (Level == DSSCL_NORMAL || Level == DSSCL_PRIORITY) ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT IDirectSound8::CreateSoundBuffer(const DSBUFFERDESC* Desc, IDirectSoundBuffer** Out, void* Outer) {
    if (!Out) return DSERR_INVALIDPARAM;
    *Out = nullptr;
    // Aggregation is refused: Outer must be null.
    if (!Desc || Outer) return DSERR_INVALIDPARAM;
    const bool primary = (Desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
    auto* b = new (std::nothrow) Buffer;
    if (!b) return DSERR_OUTOFMEMORY;
    b->Primary = primary;
    b->Flags = Desc->dwFlags;
    if (primary) {
        // A primary takes neither a size nor a format; it reports 22050 Hz 16-bit stereo until
        // SetFormat changes it.
        if (Desc->dwBufferBytes != 0 || Desc->lpwfxFormat) {
            delete b;
            return DSERR_INVALIDPARAM;
        }
        b->Format = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    } else {
        if (Desc->dwBufferBytes < MinBufferBytes || Desc->dwBufferBytes > MaxBufferBytes) {
            delete b;
            return DSERR_INVALIDPARAM;
        }
        if (!IsValidPcm(Desc->lpwfxFormat)) {
            delete b;
            return DSERR_BADFORMAT;
        }
        b->Format = *Desc->lpwfxFormat;
        // cbSize is zeroed because extra format bytes are never kept.
        b->Format.cbSize = 0;
        b->Size = Desc->dwBufferBytes;
        b->Data = SampleStore::Make(b->Size, SilenceOf(b->Format));
        if (!b->Data) {
            delete b;
            return DSERR_OUTOFMEMORY;
        }
    }
    b->Owner = m_State;
    b->Face = new IDirectSoundBuffer;
    b->Face->m_State = b;
    // Each buffer holds a device reference, so releasing the device first keeps it alive until the
    // last buffer goes.
    ++m_State->Refs;
    {
        std::lock_guard<std::mutex> lock(m_State->Mutex);
        // Added under the mutex because Render walks Buffers.
        m_State->Buffers.push_back(b);
    }
    *Out = b->Face;
    return DS_OK;
}

// Makes a buffer that shares the original's sound but has its own cursor, volume, lock and
// positions, starting stopped at frame 0 with no positions.
HRESULT IDirectSound8::DuplicateSoundBuffer(IDirectSoundBuffer* Original, IDirectSoundBuffer** Out) {
    if (!Out) return DSERR_INVALIDPARAM;
    *Out = nullptr;
    if (!Original || Original->m_State->Primary) return DSERR_INVALIDPARAM;
    const Buffer* o = Original->m_State;
    auto* b = new (std::nothrow) Buffer;
    if (!b) return DSERR_OUTOFMEMORY;
    b->Flags = o->Flags;
    b->Format = o->Format;
    // The shared_ptr keeps the sound until the last buffer sharing it is deleted.
    b->Data = o->Data;
    b->Size = o->Size;
    b->Owner = m_State;
    b->Face = new IDirectSoundBuffer;
    b->Face->m_State = b;
    ++m_State->Refs;
    {
        std::lock_guard<std::mutex> lock(m_State->Mutex);
        // Read under the mutex because SetVolume writes it under that mutex.
        b->Volume = o->Volume;
        m_State->Buffers.push_back(b);
    }
    *Out = b->Face;
    return DS_OK;
}

// --- buffers ----------------------------------------------------------------

ULONG IDirectSoundBuffer::AddRef() { return ++m_State->Refs; }

ULONG IDirectSoundBuffer::Release() {
    Buffer* b = m_State;
    ULONG left = --b->Refs;
    if (left != 0) return left;
    Device* d = b->Owner;
    {
        std::lock_guard<std::mutex> lock(d->Mutex);
        // A buffer released while locked in place gives the store back, so the mixer stops hearing
        // it as silence.
        if (b->LockedInPlace) b->Data->WritingInPlace = false;
        // Removed under the mutex so a running Render never reaches a deleted buffer.
        d->Buffers.erase(std::remove(d->Buffers.begin(), d->Buffers.end(), b), d->Buffers.end());
    }
    delete this;
    delete b;
    // Outside the mutex, because the last Drop deletes the device and its mutex.
    d->Drop();
    return 0;
}

HRESULT IDirectSoundBuffer::QueryInterface(const DirectSoundId& Id, void** Out) {
    if (!Out) return DSERR_INVALIDPARAM;
    *Out = nullptr;
    // The same object answers as IDirectSoundBuffer8, with one more reference.
    if (Id == IID_IDirectSoundBuffer8) {
        AddRef();
        *Out = this;
        return DS_OK;
    }
    // Only non-primary buffers created with DSBCAPS_CTRLPOSITIONNOTIFY answer; each notify object
    // holds one reference on its buffer.
    if (Id == IID_IDirectSoundNotify && (m_State->Flags & DSBCAPS_CTRLPOSITIONNOTIFY) && !m_State->Primary) {
        auto* n = new (std::nothrow) IDirectSoundNotify(this);
        if (!n) return DSERR_OUTOFMEMORY;
        AddRef();
        *Out = n;
        return DS_OK;
    }
    return DSERR_NOINTERFACE;
}

HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* Format) {
    // Only the primary takes a format; other buffers keep the one they were created with.
    if (!m_State->Primary) return DSERR_INVALIDCALL;
    // The mixer's output is fixed; the primary takes only that format.
    if (!IsValidPcm(Format) || Format->nChannels != 2 || Format->wBitsPerSample != 16 ||
        Format->nSamplesPerSec != OutputRate)
        return DSERR_BADFORMAT;
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    m_State->Format = *Format;
    m_State->Format.cbSize = 0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFormat(WAVEFORMATEX* Format, DWORD Size, DWORD* Written) {
    // Below 16 bytes the PCM part does not fit; at most sizeof(WAVEFORMATEX) is copied and Written
    // says how much.
    if (!Format || Size < 16) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    std::memcpy(Format, &m_State->Format, std::min<DWORD>(Size, sizeof(WAVEFORMATEX)));
    if (Written) *Written = std::min<DWORD>(Size, sizeof(WAVEFORMATEX));
    return DS_OK;
}

// Hands out the locked region, split at the buffer's end: the buffer's own
// bytes while no buffer that shares them plays (the mixer leaves them alone
// until the unlock), else a copy that the unlock writes back.
HRESULT IDirectSoundBuffer::Lock(DWORD Offset, DWORD Bytes, void** Part1, DWORD* Bytes1, void** Part2, DWORD* Bytes2,
                                 DWORD /*Flags*/) {
    Buffer* b = m_State;
    if (!Part1 || !Bytes1) return DSERR_INVALIDPARAM;
    *Part1 = nullptr;
    *Bytes1 = 0;
    if (Part2) *Part2 = nullptr;
    if (Bytes2) *Bytes2 = 0;
    // Needs Offset < Size and 0 < Bytes <= Size.
    if (b->Primary || Offset >= b->Size || Bytes == 0 || Bytes > b->Size) return DSERR_INVALIDPARAM;
    Device* d = b->Owner;
    std::lock_guard<std::mutex> lock(d->Mutex);
    if (b->Locked) return DSERR_INVALIDCALL;
    // Bytes before the end: with Size 1000, Offset 800 and Bytes 400, first is 200 and the other
    // 200 wrap to offset 0.
    const DWORD first = std::min(Bytes, b->Size - Offset);
    // A lock that wraps needs Part2 and Bytes2 to hand out its second part.
    if (first < Bytes && (!Part2 || !Bytes2)) return DSERR_INVALIDPARAM;
    SampleStore& store = *b->Data;
    // This buffer itself counts as a sharer when it plays.
    const bool sharerPlays = std::any_of(d->Buffers.begin(), d->Buffers.end(),
                                         [&](const Buffer* o) { return o->Playing && o->Data.get() == &store; });
    uint8_t* region;
    // Also needs no other lock to be writing in place, so a second buffer locking the same store
    // gets a copy.
    if (!sharerPlays && !store.WritingInPlace) {
        store.WritingInPlace = true;
        b->LockedInPlace = true;
        region = store.Bytes + Offset;
    } else {
        try {
            // resize keeps the capacity of earlier locks; bad_alloc becomes DSERR_OUTOFMEMORY with
            // nothing changed.
            b->Staging.resize(Bytes);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        // The copy holds the region in one piece, end part then wrapped part, starting from the
        // current sound.
        std::memcpy(b->Staging.data(), store.Bytes + Offset, first);
        std::memcpy(b->Staging.data() + first, store.Bytes, Bytes - first);
        b->LockedInPlace = false;
        region = b->Staging.data();
    }
    b->Locked = true;
    b->LockOffset = Offset;
    b->LockBytes = Bytes;
    b->LockPart1 = region;
    *Part1 = region;
    *Bytes1 = first;
    // In place the second part is the store's start; in a copy it follows the first part.
    if (first < Bytes) {
        *Part2 = b->LockedInPlace ? store.Bytes : region + first;
        *Bytes2 = Bytes - first;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* Part1, DWORD Bytes1, void* Part2, DWORD Bytes2) {
    Buffer* b = m_State;
    std::lock_guard<std::mutex> lock(b->Owner->Mutex);
    // Part1 must be the pointer that Lock handed out.
    if (!b->Locked || Part1 != b->LockPart1) return DSERR_INVALIDPARAM;
    const DWORD first = std::min(b->LockBytes, b->Size - b->LockOffset);
    uint8_t* second = b->LockedInPlace ? b->Data->Bytes : b->LockPart1 + first;
    // Fewer bytes than locked may be committed, not more; a null Part2 commits no second part.
    if (Bytes1 > first || (Part2 && Part2 != second) || Bytes2 > b->LockBytes - first) return DSERR_INVALIDPARAM;
    if (b->LockedInPlace) {
        b->Data->WritingInPlace = false;
    } else {
        // Only the bytes the caller says it wrote are committed.
        std::memcpy(b->Data->Bytes + b->LockOffset, b->Staging.data(), Bytes1);
        if (Part2) std::memcpy(b->Data->Bytes, b->Staging.data() + first, Bytes2);
        // A block of streamed music is kept for the next refill; a larger
        // copy goes at once.
        if (b->Staging.capacity() > kKeptStagingBytes) std::vector<uint8_t>().swap(b->Staging);
    }
    b->Locked = false;
    b->LockedInPlace = false;
    b->LockPart1 = nullptr;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD /*Reserved*/, DWORD /*Priority*/, DWORD Flags) {
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    // The cursor is kept, so Play resumes where Stop left it; a primary is marked playing but
    // Render skips it.
    m_State->Playing = true;
    m_State->Looping = (Flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    m_State->Playing = false;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* Status) {
    if (!Status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    *Status = 0;
    // DSBSTATUS_LOOPING is reported only while playing.
    if (m_State->Playing) *Status = DSBSTATUS_PLAYING | (m_State->Looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG Volume) {
    if (!(m_State->Flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    // Checked before the lock, so a refused volume changes nothing.
    if (Volume < DSBVOLUME_MIN || Volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    m_State->Volume = Volume;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* Volume) {
    if (!Volume) return DSERR_INVALIDPARAM;
    if (!(m_State->Flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    *Volume = m_State->Volume;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD Position) {
    if (m_State->Primary || Position >= m_State->Size) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    // Rounds down to a whole frame: 1001 in 16-bit stereo is frame 250, read back as 1000;
    // interpolation progress is dropped.
    m_State->Frame = Position / m_State->Format.nBlockAlign;
    m_State->Fraction = 0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* Play, DWORD* Write) {
    if (m_State->Primary) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(m_State->Owner->Mutex);
    // The write cursor is reported equal to the play cursor; either pointer may be null.
    DWORD p = m_State->Frame * m_State->Format.nBlockAlign;
    if (Play) *Play = p;
    if (Write) *Write = p;
    return DS_OK;
}

// --- notification -----------------------------------------------------------

ULONG IDirectSoundNotify::AddRef() { return ++m_Refs; }

ULONG IDirectSoundNotify::Release() {
    ULONG left = --m_Refs;
    if (left == 0) {
        // Gives back the buffer reference taken by QueryInterface.
        m_Owner->Release();
        delete this;
    }
    return left;
}

HRESULT IDirectSoundNotify::SetNotificationPositions(DWORD Count, const DSBPOSITIONNOTIFY* Positions) {
    Buffer* b = m_Owner->m_State;
    // Every offset is checked before any is stored, so a bad one keeps the old list; Count 0
    // clears it.
    if (Count > 0 && !Positions) return DSERR_INVALIDPARAM;
    for (DWORD i = 0; i < Count; ++i)
        if (Positions[i].dwOffset >= b->Size) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(b->Owner->Mutex);
    // Positions can change only while the buffer is stopped.
    if (b->Playing) return DSERR_INVALIDCALL;
    b->Notes.assign(Positions, Positions + Count);
    return DS_OK;
}

// --- test hooks -------------------------------------------------------------

namespace dsound_test {

void SetManualClock(bool On) {
    std::lock_guard<std::mutex> hook(g_HookMutex);
    // Affects only devices created afterwards.
    g_Manual = On;
}

void FailNextCreate() {
    std::lock_guard<std::mutex> hook(g_HookMutex);
    g_FailNext = true;
}

uint32_t Advance(uint32_t Frames) {
    std::lock_guard<std::mutex> hook(g_HookMutex);
    Device* d = g_Newest;
    if (!d || !d->Manual) return 0;
    // Mixed into a throwaway vector; capture, if on, still records it.
    std::vector<int16_t> out(size_t(Frames) * 2);
    // Hook mutex first, then the device's, as everywhere else.
    std::lock_guard<std::mutex> lock(d->Mutex);
    return d->Render(out.data(), Frames);
}

void StartCapture() {
    std::lock_guard<std::mutex> hook(g_HookMutex);
    if (!g_Newest) return;
    std::lock_guard<std::mutex> lock(g_Newest->Mutex);
    g_Newest->Capturing = true;
    // Starting a capture drops any earlier one.
    g_Newest->Capture.clear();
}

uint64_t BytesHeld() {
    std::lock_guard<std::mutex> hook(g_HookMutex);
    if (!g_Newest) return 0;
    std::lock_guard<std::mutex> lock(g_Newest->Mutex);
    std::vector<const SampleStore*> counted;
    uint64_t bytes = 0;
    for (const Buffer* b : g_Newest->Buffers) {
        bytes += b->Staging.capacity();
        // Each store counted once: a buffer and its duplicate sharing 1000 bytes, one holding a
        // 256-byte copy, give 1256.
        if (!b->Data || std::find(counted.begin(), counted.end(), b->Data.get()) != counted.end()) continue;
        counted.push_back(b->Data.get());
        bytes += b->Data->Size;
    }
    return bytes;
}

std::vector<int16_t> TakeCapture() {
    std::lock_guard<std::mutex> hook(g_HookMutex);
    if (!g_Newest) return {};
    std::lock_guard<std::mutex> lock(g_Newest->Mutex);
    std::vector<int16_t> out;
    // Leaves an empty capture behind; capturing stays on.
    out.swap(g_Newest->Capture);
    return out;
}

}  // namespace dsound_test
