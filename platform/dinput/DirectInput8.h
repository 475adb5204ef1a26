// The DirectInput object: lists the keyboard, the mouse and SDL's joysticks
// and makes their devices. It holds SDL's joystick subsystem while it lives.
#pragma once
#include <atomic>
#include "dinput/dinput.h"

class DirectInput8 final : public IDirectInput8A {
public:
    // DIERR_NOTINITIALIZED when SDL's joystick subsystem cannot be started.
    static HRESULT Create(IDirectInput8A** Out);

    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT CreateDevice(REFGUID Instance, IDirectInputDevice8A** Device, void* Outer) override;
    HRESULT EnumDevices(DWORD DevType, LPDIENUMDEVICESCALLBACKA Callback, void* Context, DWORD Flags) override;

    // A joystick's instance id as its instance GUID, and back (-1 when it is none).
    static GUID JoystickGuid(int32_t InstanceId);
    static int32_t JoystickInstanceId(REFGUID Guid);

private:
    DirectInput8() = default;
    ~DirectInput8();

    std::atomic<DWORD> m_Refs{1};
};
