// The DirectSound stand-in on a machine without any sound device: it opens a
// silent device whose buffers play on the clock, as on a real one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dsound/dsound.h"
#include "support/Eventually.h"
#include "win32/gui/WinSync.h"

namespace {

// SDL's audio driver for the life of the object.
class AudioDriver {
public:
    explicit AudioDriver(const char* Name) {
        const char* Old = std::getenv("SDL_AUDIODRIVER");
        m_Had = Old != nullptr;
        if (Old) m_Old = Old;
        setenv("SDL_AUDIODRIVER", Name, 1);
    }
    ~AudioDriver() {
        if (m_Had) setenv("SDL_AUDIODRIVER", m_Old.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool m_Had = false;
    std::string m_Old;
};

IDirectSoundBuffer* Make(IDirectSound8* Device, DWORD Bytes, DWORD Flags) {
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), Flags, Bytes, 0, &f, DS3DALG_DEFAULT};
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(Device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    return b;
}

bool Playing(IDirectSoundBuffer* B) {
    DWORD Status = 0;
    return SUCCEEDED(B->GetStatus(&Status)) && (Status & DSBSTATUS_PLAYING);
}

TEST(SilentDevice, BuffersPlayOnTheClockWhenNoAudioDriverStarts) {
    const long long Start = tovrel_test::MonotonicMs();
    IDirectSound8* ds = nullptr;
    {
        AudioDriver None("no-such-driver");
        ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    }
    // Ten seconds of sound, with a notification a tenth of a second in.
    IDirectSoundBuffer* Long = Make(ds, 1764000, DSBCAPS_CTRLPOSITIONNOTIFY);
    IDirectSoundNotify* Notify = nullptr;
    ASSERT_EQ(Long->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&Notify)), DS_OK);
    HANDLE Event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DSBPOSITIONNOTIFY At{17640, Event};
    ASSERT_EQ(Notify->SetNotificationPositions(1, &At), DS_OK);
    Notify->Release();
    // A twentieth of a second, played once.
    IDirectSoundBuffer* Short = Make(ds, 8820, 0);
    ASSERT_EQ(Long->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(Short->Play(0, 0, 0), DS_OK);

    EXPECT_EQ(WaitForSingleObject(Event, tovrel_test::kPatienceMs), WAIT_OBJECT_0);
    DWORD Cursor = 0;
    ASSERT_EQ(Long->GetCurrentPosition(&Cursor, nullptr), DS_OK);
    const long long Elapsed = tovrel_test::MonotonicMs() - Start;
    EXPECT_GE(Cursor, 17640u);
    // The cursor never runs ahead of the time gone by (a mix of slack for
    // the rounding to whole milliseconds).
    EXPECT_LE(Cursor / 4, (Elapsed + 1) * 44100 / 1000 + 1024) << Elapsed << " ms";
    EXPECT_TRUE(tovrel_test::Eventually([&] { return !Playing(Short); })) << "played out and stopped";
    EXPECT_TRUE(Playing(Long));

    EXPECT_EQ(Long->Stop(), DS_OK);
    Long->Release();
    Short->Release();
    EXPECT_EQ(ds->Release(), 0u);
    CloseHandle(Event);
}

}  // namespace
