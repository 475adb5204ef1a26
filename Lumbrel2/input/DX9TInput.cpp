/*
 * Reads the keyboard, the mouse and game controllers through DirectInput 8 and keeps a snapshot of
 * each for the rest of the frame. Init runs once, after the window exists. It creates the keyboard
 * and the mouse, enumerates attached controllers through EnumJoystick, and sets their objects to
 * ±1000 through SetAxisRange. Update reads every device once per call and keeps keys and buttons
 * as 0 or 1 taken from their top bit; a device whose read fails is reacquired. The getters only
 * return the stored snapshot. The destructor releases whatever Init obtained, even when Init
 * stopped partway.
 */
#include "input/DX9TInput.h"
#include <cstring>
#include "DX9TTrace.h"
#include "dinput/dinput.h"
#include "win32/gui/WinWindow.h"

namespace {

// Axes report from -1000 to 1000.
constexpr LONG kAxisRange = 1000;
// A device that keeps answering "input lost" is given up on for this frame.
constexpr int kReacquireTries = 3;

// Tries Acquire up to three times and stops at the first answer other than DIERR_INPUTLOST; the
// device is not read again until the next Update.
void Reacquire(IDirectInputDevice8A* Device) {
    for (int i = 0; i < kReacquireTries && Device->Acquire() == DIERR_INPUTLOST; ++i) {
    }
}

// DirectInput marks a pressed key or button with the high bit of its byte, so 0x80 gives 1 and
// 0x7F gives 0.
BYTE TopBit(BYTE b) { return (b & 0x80) ? 1 : 0; }

}  // namespace

namespace nsDX9T::nsInput {

// Zeroed keys, buttons and wheel make every getter report nothing pressed before the first Update;
// a null m_hWnd marks the object as not yet initialised.
DX9TInput::DX9TInput()
    : m_hWnd(nullptr),
      m_Keys{},
      m_Cursor{0, 0},
      m_Wheel(0),
      m_MouseButtons{},
      m_JoystickCount(0),
      m_DirectInput(nullptr),
      m_Keyboard(nullptr),
      m_Mouse(nullptr) {}

DX9TInput::~DX9TInput() {
    // The keyboard and the mouse may be null if Init stopped early, but every controller in the
    // list was created and needs no check.
    for (IDirectInputDevice8A* device : {m_Keyboard, m_Mouse}) {
        if (!device) continue;
        device->Unacquire();
        device->Release();
    }
    for (IDirectInputDevice8A* joystick : m_Joysticks) {
        joystick->Unacquire();
        joystick->Release();
    }
    if (m_DirectInput) m_DirectInput->Release();
}

// EnumDevices calls this for each attached game controller, with Self being the DX9TInput that
// started the enumeration. A controller that cannot be created is skipped and not counted.
BOOL DX9TInput::EnumJoystick(const DIDEVICEINSTANCEA* Device, void* Self) {
    auto* self = static_cast<DX9TInput*>(Self);
    IDirectInputDevice8A* joystick = nullptr;
    if (SUCCEEDED(self->m_DirectInput->CreateDevice(Device->guidInstance, &joystick, nullptr)) && joystick) {
        self->m_Joysticks.push_back(joystick);
        ++self->m_JoystickCount;
    }
    // Enumeration stops once the count of created controllers equals what joyGetNumDevs returns.
    return self->m_JoystickCount == joyGetNumDevs() ? DIENUM_STOP : DIENUM_CONTINUE;
}

// EnumObjects calls this for every object of a controller. A refused range stops the enumeration,
// so the objects after it keep their default range.
BOOL DX9TInput::SetAxisRange(const DIDEVICEOBJECTINSTANCEA* Object, void* Device) {
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    range.diph.dwObj = Object->dwType;
    range.diph.dwHow = DIPH_BYID;
    range.lMin = -kAxisRange;
    range.lMax = kAxisRange;
    HRESULT hr = static_cast<IDirectInputDevice8A*>(Device)->SetProperty(DIPROP_RANGE, &range.diph);
    return FAILED(hr) ? DIENUM_STOP : DIENUM_CONTINUE;
}

bool DX9TInput::Init(HINSTANCE Instance, HWND hWnd) {
    // A second Init is refused. m_hWnd is set before any device is created, so an Init that fails
    // cannot be run again either.
    if (m_hWnd) {
        DX9TTrace("Failed : DX9TInput::Init Already Initialized\n");
        return false;
    }
    m_hWnd = hWnd;

    void* input = nullptr;
    if (FAILED(DirectInput8Create(Instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &input, nullptr))) {
        DX9TTrace("Failed : DX9TInput::Init DirectInput8Create\n");
        return false;
    }
    m_DirectInput = static_cast<IDirectInput8A*>(input);

    // Non-exclusive foreground access shares the devices with other programs; reads fail while the
    // window is in the background, and Update then reacquires.
    const DWORD level = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
    if (FAILED(m_DirectInput->CreateDevice(GUID_SysKeyboard, &m_Keyboard, nullptr))) {
        DX9TTrace("Failed : DX9TInput::Init CreateDevice Keyboard\n");
        return false;
    }
    if (FAILED(m_Keyboard->SetDataFormat(&c_dfDIKeyboard))) {
        DX9TTrace("Failed : DX9TInput::Init SetDataFormat Keyboard\n");
        return false;
    }
    if (FAILED(m_Keyboard->SetCooperativeLevel(hWnd, level))) {
        DX9TTrace("Failed : DX9TInput::Init SetCooperativeLevel Keyboard\n");
        return false;
    }
    // The result of Acquire is ignored: the first Update whose read fails reacquires the device.
    m_Keyboard->Acquire();

    if (FAILED(m_DirectInput->CreateDevice(GUID_SysMouse, &m_Mouse, nullptr))) {
        DX9TTrace("Failed : DX9TInput::Init CreateDevice Mouse\n");
        return false;
    }
    if (FAILED(m_Mouse->SetDataFormat(&c_dfDIMouse2))) {
        DX9TTrace("Failed : DX9TInput::Init SetDataFormat Mouse\n");
        return false;
    }
    if (FAILED(m_Mouse->SetCooperativeLevel(hWnd, level))) {
        DX9TTrace("Failed : DX9TInput::Init SetCooperativeLevel Mouse\n");
        return false;
    }
    m_Mouse->Acquire();

    if (FAILED(m_DirectInput->EnumDevices(DI8DEVCLASS_GAMECTRL, &DX9TInput::EnumJoystick, this, DIEDFL_ATTACHEDONLY))) {
        DX9TTrace("Failed : DX9TInput::Init EnumDevices Joystick\n");
        return false;
    }
    for (IDirectInputDevice8A* joystick : m_Joysticks) {
        // One state is kept per controller, in the same order as m_Joysticks, so Update can index
        // both with the same i.
        m_JoystickStates.push_back(JoystickState{});
        if (FAILED(joystick->SetDataFormat(&c_dfDIJoystick))) {
            DX9TTrace("Failed : DX9TInput::Init SetDataFormat Joystick\n");
            return false;
        }
        if (FAILED(joystick->SetCooperativeLevel(hWnd, level))) {
            DX9TTrace("Failed : DX9TInput::Init SetCooperativeLevel Joystick\n");
            return false;
        }
        if (FAILED(joystick->EnumObjects(&DX9TInput::SetAxisRange, joystick, DIDFT_ALL))) {
            DX9TTrace("Failed : DX9TInput::Init EnumObjects Joystick\n");
            return false;
        }
        joystick->Acquire();
    }
    return true;
}

void DX9TInput::Update(bool FullScreen) {
    if (m_Keyboard) {
        BYTE keys[256];
        if (FAILED(m_Keyboard->GetDeviceState(sizeof keys, keys))) {
            // A failed read leaves the keys of the last good read in place.
            Reacquire(m_Keyboard);
        } else {
            for (int i = 0; i < 256; ++i) m_Keys[i] = TopBit(keys[i]);
        }
    }

    if (m_Mouse) {
        DIMOUSESTATE2 mouse;
        if (FAILED(m_Mouse->GetDeviceState(sizeof mouse, &mouse))) {
            Reacquire(m_Mouse);
            // The wheel is movement: a frame that could not read it saw none.
            m_Wheel = 0;
        } else {
            // A position that cannot be had in the wanted pixels keeps the last one.
            POINT cursor;
            // In a window, a cursor at screen position (500,300), with the client origin at
            // (100,100), is stored as (400,200).
            if (::GetCursorPos(&cursor) && (FullScreen || ::ScreenToClient(m_hWnd, &cursor))) m_Cursor = cursor;
            // lZ is how far the wheel moved since the last read, not a position.
            m_Wheel = mouse.lZ;
            for (int i = 0; i < 8; ++i) m_MouseButtons[i] = TopBit(mouse.rgbButtons[i]);
        }
    }

    for (size_t i = 0; i < m_Joysticks.size(); ++i) {
        IDirectInputDevice8A* joystick = m_Joysticks[i];
        // When a poll fails, the controller is reacquired and its last state is kept for this
        // frame.
        if (FAILED(joystick->Poll())) {
            Reacquire(joystick);
            continue;
        }
        JoystickState& state = m_JoystickStates[i];
        // The state is cleared before the read, so a failed GetDeviceState leaves the controller
        // at rest rather than holding its last state.
        state = JoystickState{};
        DIJOYSTATE read;
        if (FAILED(joystick->GetDeviceState(sizeof read, &read))) continue;
        state.X = read.lX;
        state.Y = read.lY;
        // No dead zone is applied: on the ±1000 axes, lY of -1 already counts as Up.
        state.Up = read.lY < 0;
        state.Down = read.lY > 0;
        state.Left = read.lX < 0;
        state.Right = read.lX > 0;
        for (int b = 0; b < 32; ++b) state.Buttons[b] = TopBit(read.rgbButtons[b]);
    }
}

// Indexes past the eighth button read as released.
bool DX9TInput::GetMouseButton(unsigned char Index) const { return Index < 8 && m_MouseButtons[Index] != 0; }

void DX9TInput::GetCursorPos(POINT* Out) const { *Out = m_Cursor; }

LONG DX9TInput::GetWheel() const { return m_Wheel; }

// Code can index all 256 key bytes, so every unsigned char is in range.
bool DX9TInput::GetKey(unsigned char Code) const { return m_Keys[Code] != 0; }

// Counts the controllers created during enumeration, including any whose later setup failed.
unsigned DX9TInput::GetJoystickCount() const { return m_JoystickCount; }

const DX9TInput::JoystickState* DX9TInput::GetJoystickState(unsigned Index) const {
    return Index < m_JoystickStates.size() ? &m_JoystickStates[Index] : nullptr;
}

}  // namespace nsDX9T::nsInput
