// The part of DirectInput 8 that the second player uses: the system keyboard,
// the system mouse and SDL's joysticks, read as immediate device states.
// No buffered data, effects or action maps. Input comes from the SDL event
// stream (watched, so whoever pumps SDL feeds it) and from SDL's joysticks.
#pragma once
#include <cstdint>
#include <cstring>
#include "win32/HResult.h"
#include "win32/gui/WinGuiTypes.h"

#ifndef GUID_DEFINED
#define GUID_DEFINED
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#endif
typedef const GUID& REFGUID;

#define DIRECTINPUT_VERSION 0x0800

inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DI_NOEFFECT = 1;
inline constexpr HRESULT DI_POLLEDDEVICE = 2;
inline constexpr HRESULT DIERR_INVALIDPARAM = HRESULT(0x80070057u);
inline constexpr HRESULT DIERR_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT DIERR_OUTOFMEMORY = HRESULT(0x8007000Eu);
inline constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = HRESULT(0x8007047Eu);
inline constexpr HRESULT DIERR_DEVICENOTREG = HRESULT(0x80040154u);
inline constexpr HRESULT DIERR_NOTINITIALIZED = HRESULT(0x80070015u);
inline constexpr HRESULT DIERR_INPUTLOST = HRESULT(0x8007001Eu);
inline constexpr HRESULT DIERR_NOTACQUIRED = HRESULT(0x8007000Cu);
inline constexpr HRESULT DIERR_ACQUIRED = HRESULT(0x800700AAu);
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = HRESULT(0x80070005u);
inline constexpr HRESULT DIERR_UNSUPPORTED = HRESULT(0x80004001u);
inline constexpr HRESULT DIERR_NOTFOUND = HRESULT(0x80070002u);

// Cooperative levels.
inline constexpr DWORD DISCL_EXCLUSIVE = 0x01;
inline constexpr DWORD DISCL_NONEXCLUSIVE = 0x02;
inline constexpr DWORD DISCL_FOREGROUND = 0x04;
inline constexpr DWORD DISCL_BACKGROUND = 0x08;
inline constexpr DWORD DISCL_NOWINKEY = 0x10;

// Device classes and enumeration.
inline constexpr DWORD DI8DEVCLASS_ALL = 0;
inline constexpr DWORD DI8DEVCLASS_DEVICE = 1;
inline constexpr DWORD DI8DEVCLASS_POINTER = 2;
inline constexpr DWORD DI8DEVCLASS_KEYBOARD = 3;
inline constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
inline constexpr DWORD DIEDFL_ALLDEVICES = 0x00;
inline constexpr DWORD DIEDFL_ATTACHEDONLY = 0x01;
inline constexpr BOOL DIENUM_STOP = 0;
inline constexpr BOOL DIENUM_CONTINUE = 1;

inline constexpr DWORD DI8DEVTYPE_MOUSE = 0x12;
inline constexpr DWORD DI8DEVTYPE_KEYBOARD = 0x13;
inline constexpr DWORD DI8DEVTYPE_JOYSTICK = 0x14;
inline constexpr DWORD DI8DEVTYPE_GAMEPAD = 0x15;

// Object types: the low byte is the kind, bits 8..23 the instance.
inline constexpr DWORD DIDFT_ALL = 0x00000000;
inline constexpr DWORD DIDFT_RELAXIS = 0x00000001;
inline constexpr DWORD DIDFT_ABSAXIS = 0x00000002;
inline constexpr DWORD DIDFT_AXIS = 0x00000003;
inline constexpr DWORD DIDFT_PSHBUTTON = 0x00000004;
inline constexpr DWORD DIDFT_BUTTON = 0x0000000C;
inline constexpr DWORD DIDFT_POV = 0x00000010;
inline constexpr DWORD DIDFT_INSTANCEMASK = 0x00FFFF00;
inline constexpr DWORD DIDFT_MAKEINSTANCE(DWORD n) { return (n & 0xFFFF) << 8; }
inline constexpr DWORD DIDFT_GETINSTANCE(DWORD t) { return (t >> 8) & 0xFFFF; }

// Property headers.
inline constexpr DWORD DIPH_DEVICE = 0;
inline constexpr DWORD DIPH_BYOFFSET = 1;
inline constexpr DWORD DIPH_BYID = 2;

struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};

struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

// Device states.
struct DIMOUSESTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
};

struct DIJOYSTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[32];
};

static_assert(sizeof(DIMOUSESTATE2) == 20, "the mouse state is 20 bytes");
static_assert(sizeof(DIJOYSTATE) == 80, "the joystick state is 80 bytes");

// A data format names the state a device hands out; only its size matters here.
struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwDataSize;
};

extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse2;
extern const DIDATAFORMAT c_dfDIJoystick;

extern const GUID IID_IDirectInput8A;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID DIPROP_RANGE;

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    char tszInstanceName[260];
    char tszProductName[260];
};

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    char tszName[260];
};

typedef BOOL (*LPDIENUMDEVICESCALLBACKA)(const DIDEVICEINSTANCEA* Instance, void* Context);
typedef BOOL (*LPDIENUMDEVICEOBJECTSCALLBACKA)(const DIDEVICEOBJECTINSTANCEA* Object, void* Context);

// Both interfaces count their references; the last Release frees the object.
// A device holds a reference to the DirectInput object that made it.
struct IDirectInputDevice8A {
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* Format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD Flags) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT Poll() = 0;
    virtual HRESULT GetDeviceState(DWORD Size, void* Data) = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA Callback, void* Context, DWORD Flags) = 0;
    virtual HRESULT SetProperty(REFGUID Property, const DIPROPHEADER* Header) = 0;
    virtual HRESULT GetProperty(REFGUID Property, DIPROPHEADER* Header) = 0;

protected:
    ~IDirectInputDevice8A() = default;
};

struct IDirectInput8A {
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT CreateDevice(REFGUID Instance, IDirectInputDevice8A** Device, void* Outer) = 0;
    virtual HRESULT EnumDevices(DWORD DevType, LPDIENUMDEVICESCALLBACKA Callback, void* Context, DWORD Flags) = 0;

protected:
    ~IDirectInput8A() = default;
};

typedef IDirectInput8A* LPDIRECTINPUT8A;
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;

HRESULT DirectInput8Create(HINSTANCE Instance, DWORD Version, REFGUID Interface, void** Out, void* Outer);

// The most joysticks the multimedia joystick driver serves.
UINT joyGetNumDevs();

// A few key codes (scan-code set 1) of the 256-byte keyboard state.
inline constexpr BYTE DIK_ESCAPE = 0x01;
inline constexpr BYTE DIK_RETURN = 0x1C;
inline constexpr BYTE DIK_LCONTROL = 0x1D;
inline constexpr BYTE DIK_A = 0x1E;
inline constexpr BYTE DIK_LSHIFT = 0x2A;
inline constexpr BYTE DIK_SPACE = 0x39;
inline constexpr BYTE DIK_UP = 0xC8;
inline constexpr BYTE DIK_LEFT = 0xCB;
inline constexpr BYTE DIK_RIGHT = 0xCD;
inline constexpr BYTE DIK_DOWN = 0xD0;
