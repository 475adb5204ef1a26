/*
 * Provides a DirectInput 8 interface on top of SDL. DirectInput8Create checks the fault hook, the
 * version and the interface, then DirectInput8::Create starts SDL's joystick and event subsystems
 * and the shared InputEventState watch. The object is reference counted and undoes its SDL start
 * when deleted. CreateDevice makes keyboard and mouse devices directly, or opens the SDL joystick
 * whose instance id is carried in the GUID. EnumDevices offers the keyboard, the mouse and then
 * each joystick to the caller's callback until it asks to stop.
 */
#include "dinput/DirectInput8.h"
#include <SDL.h>
#include <cstdio>
#include <new>
#include "dinput/DirectInputDevice.h"
#include "dinput/InputEventState.h"
#include "win32/gui/SdlStartup.h"

// Our own identifiers; nothing stores them.
const GUID IID_IDirectInput8A = {0x7464A001, 0x0800, 0x0001, {'T', 'o', 'v', 'r', 'e', 'l', 'D', 'I'}};
// Fixed identifiers, compared by value in CreateDevice and EnumDevices.
const GUID GUID_SysKeyboard = {0x7464A002, 0x0000, 0x0001, {'T', 'o', 'v', 'r', 'e', 'l', 'K', 'B'}};
const GUID GUID_SysMouse = {0x7464A003, 0x0000, 0x0001, {'T', 'o', 'v', 'r', 'e', 'l', 'M', 'S'}};
const GUID DIPROP_RANGE = {0x7464A004, 0x0000, 0x0004, {'T', 'o', 'v', 'r', 'e', 'l', 'P', 'R'}};

// Only the first two members are given; the rest are zero.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE2)};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), sizeof(DIJOYSTATE)};

namespace {

// Marks a GUID's Data1 as a joystick identifier.
constexpr uint32_t kJoystickTag = 0x7464A010;

}  // namespace

// A fixed count, whatever is attached.
UINT joyGetNumDevs() { return 16; }

HRESULT DirectInput8Create(HINSTANCE, DWORD Version, REFGUID Interface, void** Out, void*) {
    if (!Out) return DIERR_INVALIDPARAM;
    *Out = nullptr;
    if (HRESULT hr = InputEventState::Instance().Fault("DirectInput8Create"); FAILED(hr)) return hr;
    // Older versions and newer ones fail with different codes.
    if (Version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    if (Version > DIRECTINPUT_VERSION) return DIERR_INVALIDPARAM;
    if (Interface != IID_IDirectInput8A) return DIERR_NOINTERFACE;
    IDirectInput8A* input = nullptr;
    HRESULT hr = DirectInput8::Create(&input);
    *Out = input;
    return hr;
}

HRESULT DirectInput8::Create(IDirectInput8A** Out) {
    // Among them: pads are read in the background too; the devices apply
    // their own foreground rule.
    SetSdlHints();
    // When SDL fails, no object is made and the watch is not started.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) return DIERR_NOTINITIALIZED;
    InputEventState::Instance().Watch();
    *Out = new DirectInput8;
    return DI_OK;
}

// Pairs with the SDL_InitSubSystem call in Create.
DirectInput8::~DirectInput8() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS); }

DWORD DirectInput8::AddRef() { return ++m_Refs; }

DWORD DirectInput8::Release() {
    DWORD left = --m_Refs;
    // The object deletes itself when the count reaches 0; the remaining count is returned.
    if (left == 0) delete this;
    return left;
}

GUID DirectInput8::JoystickGuid(int32_t InstanceId) {
    GUID g{kJoystickTag, 0x0000, 0x0002, {'S', 'D', 'L', 'J', 0, 0, 0, 0}};
    uint32_t id = uint32_t(InstanceId);
    // The instance id is stored low byte first in the last four bytes, so 0x01020304 gives 04 03
    // 02 01.
    for (int i = 0; i < 4; ++i) g.Data4[4 + i] = uint8_t(id >> (8 * i));
    return g;
}

int32_t DirectInput8::JoystickInstanceId(REFGUID Guid) {
    // Only the last four bytes of Data4 vary between joystick GUIDs. Everything else must match
    // the pattern, or the result is -1.
    GUID probe = JoystickGuid(0);
    if (Guid.Data1 != probe.Data1 || Guid.Data2 != probe.Data2 || Guid.Data3 != probe.Data3 ||
        std::memcmp(Guid.Data4, probe.Data4, 4) != 0)
        return -1;
    uint32_t id = 0;
    for (int i = 0; i < 4; ++i) id |= uint32_t(Guid.Data4[4 + i]) << (8 * i);
    return int32_t(id);
}

HRESULT DirectInput8::CreateDevice(REFGUID Instance, IDirectInputDevice8A** Device, void*) {
    if (!Device) return DIERR_INVALIDPARAM;
    *Device = nullptr;
    InputEventState& state = InputEventState::Instance();
    if (Instance == GUID_SysKeyboard || Instance == GUID_SysMouse) {
        bool keyboard = Instance == GUID_SysKeyboard;
        // Each kind has its own fault name, so tests can fail one without the other.
        if (HRESULT hr = state.Fault(keyboard ? "Keyboard.CreateDevice" : "Mouse.CreateDevice"); FAILED(hr)) return hr;
        *Device = new DirectInputDevice(this,
                                        keyboard ? DirectInputDevice::Kind::Keyboard : DirectInputDevice::Kind::Mouse,
                                        nullptr);
        return DI_OK;
    }
    int32_t id = JoystickInstanceId(Instance);
    if (id < 0) return DIERR_DEVICENOTREG;
    if (HRESULT hr = state.Fault("Joystick.CreateDevice"); FAILED(hr)) return hr;
    // The GUID carries SDL's instance id, not a device index, so every index is checked for a
    // match.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) != id) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        // A pad that matches but cannot be opened counts as not registered.
        if (!joystick) return DIERR_DEVICENOTREG;
        *Device = new DirectInputDevice(this, DirectInputDevice::Kind::Joystick, joystick);
        return DI_OK;
    }
    return DIERR_DEVICENOTREG;
}

HRESULT DirectInput8::EnumDevices(DWORD DevType, LPDIENUMDEVICESCALLBACKA Callback, void* Context, DWORD) {
    if (!Callback) return DIERR_INVALIDPARAM;
    if (HRESULT hr = InputEventState::Instance().Fault("EnumDevices"); FAILED(hr)) return hr;
    // One record serves every offer; each call overwrites its identifiers, type and names.
    DIDEVICEINSTANCEA device{};
    device.dwSize = sizeof device;
    auto offer = [&](const GUID& guid, DWORD type, const char* name) {
        device.guidInstance = guid;
        device.guidProduct = guid;
        device.dwDevType = type;
        // snprintf cuts names that are too long to fit the buffer.
        std::snprintf(device.tszInstanceName, sizeof device.tszInstanceName, "%s", name);
        std::snprintf(device.tszProductName, sizeof device.tszProductName, "%s", name);
        // DIENUM_STOP ends the listing, and EnumDevices still returns DI_OK.
        return Callback(&device, Context) != DIENUM_STOP;
    };
    // Every device listed is attached, so both flag values list the same.
    if (DevType == DI8DEVCLASS_ALL || DevType == DI8DEVCLASS_KEYBOARD)
        if (!offer(GUID_SysKeyboard, DI8DEVTYPE_KEYBOARD, "Keyboard")) return DI_OK;
    if (DevType == DI8DEVCLASS_ALL || DevType == DI8DEVCLASS_POINTER)
        if (!offer(GUID_SysMouse, DI8DEVTYPE_MOUSE, "Mouse")) return DI_OK;
    if (DevType == DI8DEVCLASS_ALL || DevType == DI8DEVCLASS_GAMECTRL)
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
            // A pad without a name is offered as "Joystick".
            const char* name = SDL_JoystickNameForIndex(i);
            if (!offer(JoystickGuid(SDL_JoystickGetDeviceInstanceID(i)), DI8DEVTYPE_GAMEPAD, name ? name : "Joystick"))
                return DI_OK;
        }
    return DI_OK;
}
