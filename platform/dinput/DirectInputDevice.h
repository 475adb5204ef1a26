// One DirectInput device: the system keyboard, the system mouse or an SDL
// joystick. Its state can be read only while it is acquired; with the
// foreground level that needs the window to have the focus, and losing the
// focus takes the acquisition away.
#pragma once
#include <SDL.h>
#include <atomic>
#include "dinput/InputEventState.h"
#include "dinput/dinput.h"

class DirectInputDevice final : public IDirectInputDevice8A {
public:
    enum class Kind { Keyboard, Mouse, Joystick };

    // Owner gains a reference for the device's life; Joystick is opened.
    DirectInputDevice(IDirectInput8A* Owner, Kind Kind, SDL_Joystick* Joystick);

    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT SetDataFormat(const DIDATAFORMAT* Format) override;
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD Flags) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT Poll() override;
    HRESULT GetDeviceState(DWORD Size, void* Data) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA Callback, void* Context, DWORD Flags) override;
    HRESULT SetProperty(REFGUID Property, const DIPROPHEADER* Header) override;
    HRESULT GetProperty(REFGUID Property, DIPROPHEADER* Header) override;

    // The prefix of this kind's names in the test fault table.
    const char* Name() const;

private:
    ~DirectInputDevice();
    // DI_OK while the acquisition holds; DIERR_INPUTLOST once it was taken away.
    HRESULT CheckAcquired();
    int AxisCount() const;
    int ButtonCount() const;
    int PovCount() const;
    void ReadJoystick(DIJOYSTATE* State);

    static constexpr int kAxes = 8;  // X, Y, Z, Rx, Ry, Rz, two sliders

    std::atomic<DWORD> m_Refs{1};
    IDirectInput8A* m_Owner;
    Kind m_Kind;
    SDL_Joystick* m_Joystick;
    const DIDATAFORMAT* m_Format = nullptr;
    HWND m_hWnd = nullptr;
    DWORD m_Flags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool m_Acquired = false;
    uint32_t m_AcquiredSerial = 0;
    LONG m_RangeMin[kAxes];
    LONG m_RangeMax[kAxes];
    InputEventState::Motion m_Motion;  // a mouse's movement since its last read
};
