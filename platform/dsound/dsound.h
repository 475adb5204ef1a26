// The DirectSound 8 calls the second player makes, over a software mixer on
// an SDL2 audio device. Objects are counted: a buffer keeps its device alive,
// so buffers may be released after the device in any order.
#pragma once
#include <cstdint>

#include "win32/HResult.h"
#include "win32/windows_types.h"

// Fixed at 32 bits whatever size long has.
typedef uint32_t ULONG;
typedef void* HANDLE;

// The 16 bytes of a PCM format, then the extra size that PCM leaves 0.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    // Bytes per frame, channels times bits over 8; IsValidPcm requires exactly that.
    WORD nBlockAlign;
    WORD wBitsPerSample;
    // Copies made by CreateSoundBuffer and SetFormat set it to 0; extra format bytes are not read.
    WORD cbSize;
};
inline constexpr WORD WAVE_FORMAT_PCM = 1;

// Each call returns DS_OK or one of the error codes below.
inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_GENERIC = HRESULT(0x80004005u);
inline constexpr HRESULT DSERR_INVALIDPARAM = HRESULT(0x80070057u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = HRESULT(0x8007000Eu);
inline constexpr HRESULT DSERR_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT DSERR_BADFORMAT = HRESULT(0x88780064u);
inline constexpr HRESULT DSERR_NODRIVER = HRESULT(0x88780078u);
inline constexpr HRESULT DSERR_INVALIDCALL = HRESULT(0x88780032u);
inline constexpr HRESULT DSERR_UNSUPPORTED = HRESULT(0x80004001u);

// SetCooperativeLevel accepts only these two levels.
inline constexpr DWORD DSSCL_NORMAL = 1;
inline constexpr DWORD DSSCL_PRIORITY = 2;

// Kept in the buffer's Flags; the calls here act on PRIMARYBUFFER, CTRLVOLUME and
// CTRLPOSITIONNOTIFY, and the others change nothing.
inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr DWORD DSBCAPS_STATIC = 0x00000002;
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
inline constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;

// Play reads only this flag.
inline constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
inline constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

// Hundredths of a decibel; SetVolume refuses values outside this range.
inline constexpr LONG DSBVOLUME_MIN = -10000;
inline constexpr LONG DSBVOLUME_MAX = 0;

// Interface and algorithm identities: only the ones the player asks for.
struct DirectSoundId {
    // Compared whole by the defaulted equality.
    uint32_t Value;
    bool operator==(const DirectSoundId&) const = default;
};
inline constexpr DirectSoundId DS3DALG_DEFAULT{0};
// QueryInterface answers only these two; anything else gets DSERR_NOINTERFACE.
inline constexpr DirectSoundId IID_IDirectSoundNotify{0x4E4F5449};
inline constexpr DirectSoundId IID_IDirectSoundBuffer8{0x42554638};

struct DSBUFFERDESC {
    // Not checked by CreateSoundBuffer.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    // Must be null for a primary, and valid PCM otherwise.
    WAVEFORMATEX* lpwfxFormat;
    // Not read by CreateSoundBuffer.
    DirectSoundId guid3DAlgorithm;
};

struct DSBPOSITIONNOTIFY {
    // Byte offset, which must lie below the buffer's size.
    DWORD dwOffset;
    HANDLE hEventNotify;
};

namespace nsDirectSound {
// Declared only, so that the interfaces can point at state they do not expose.
struct Device;
struct Buffer;
}  // namespace nsDirectSound

class IDirectSoundNotify;

class IDirectSoundBuffer {
public:
    // Counted reference: the last Release frees the buffer and drops its reference on the device.
    ULONG AddRef();
    ULONG Release();
    HRESULT QueryInterface(const DirectSoundId& Id, void** Out);

    HRESULT SetFormat(const WAVEFORMATEX* Format);
    HRESULT GetFormat(WAVEFORMATEX* Format, DWORD Size, DWORD* Written);
    HRESULT Lock(DWORD Offset, DWORD Bytes, void** Part1, DWORD* Bytes1, void** Part2, DWORD* Bytes2, DWORD Flags);
    HRESULT Unlock(void* Part1, DWORD Bytes1, void* Part2, DWORD Bytes2);
    HRESULT Play(DWORD Reserved, DWORD Priority, DWORD Flags);
    HRESULT Stop();
    HRESULT GetStatus(DWORD* Status);
    HRESULT SetVolume(LONG Volume);
    HRESULT GetVolume(LONG* Volume);
    HRESULT SetCurrentPosition(DWORD Position);
    HRESULT GetCurrentPosition(DWORD* Play, DWORD* Write);

private:
    friend class IDirectSound8;
    friend class IDirectSoundNotify;
    friend struct nsDirectSound::Device;
    // Private: only the friends create one, and only Release deletes it.
    IDirectSoundBuffer() = default;
    ~IDirectSoundBuffer() = default;
    IDirectSoundBuffer(const IDirectSoundBuffer&) = delete;
    IDirectSoundBuffer& operator=(const IDirectSoundBuffer&) = delete;

    // The buffer state; set at creation and never changed.
    nsDirectSound::Buffer* m_State = nullptr;
};
// The same type, so asking for IDirectSoundBuffer8 returns the same object.
typedef IDirectSoundBuffer IDirectSoundBuffer8;

class IDirectSoundNotify {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT SetNotificationPositions(DWORD Count, const DSBPOSITIONNOTIFY* Positions);

private:
    friend class IDirectSoundBuffer;
    // Made only by QueryInterface, which takes a reference on Owner for it.
    explicit IDirectSoundNotify(IDirectSoundBuffer* Owner) : m_Owner(Owner) {}
    ~IDirectSoundNotify() = default;

    IDirectSoundBuffer* m_Owner;
    // Starts at 1 for the reference QueryInterface hands out.
    ULONG m_Refs = 1;
};

class IDirectSound8 {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT SetCooperativeLevel(HWND Window, DWORD Level);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* Desc, IDirectSoundBuffer** Out, void* Outer);
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* Original, IDirectSoundBuffer** Out);

private:
    // Only DirectSoundCreate8 creates a device object.
    friend HRESULT DirectSoundCreate8(const void*, IDirectSound8**, void*);
    friend struct nsDirectSound::Device;
    IDirectSound8() = default;
    ~IDirectSound8() = default;

    // The device state, deleted with this object by the last Drop.
    nsDirectSound::Device* m_State = nullptr;
};
// Pointer alias for callers that use the typedef form.
typedef IDirectSound8* LPDIRECTSOUND8;

// Device: null for the default playback device.
HRESULT DirectSoundCreate8(const void* Device, IDirectSound8** Out, void* Outer);
