// The input half of the framework: the keyboard, the mouse and every game
// controller through DirectInput, read once a frame. One exists for the
// process; the player's parts reach it through the pointer the shell hands out.
#pragma once
#include <vector>
#include "win32/gui/WinGuiTypes.h"

struct IDirectInput8A;
struct IDirectInputDevice8A;
struct DIDEVICEINSTANCEA;
struct DIDEVICEOBJECTINSTANCEA;

namespace nsDX9T::nsInput {

class DX9TInput {
public:
    // A controller as the last read saw it; axes run from -1000 to 1000.
    struct JoystickState {
        LONG X;
        LONG Y;
        bool Up;
        bool Down;
        bool Left;
        bool Right;
        BYTE Buttons[32];
    };

    DX9TInput();
    // Unacquires and releases every device, then DirectInput.
    ~DX9TInput();
    DX9TInput(const DX9TInput&) = delete;
    DX9TInput& operator=(const DX9TInput&) = delete;

    bool Init(HINSTANCE Instance, HWND hWnd);
    // In full screen the cursor is the screen position, else the client position.
    void Update(bool FullScreen);

    bool GetMouseButton(unsigned char Index) const;
    void GetCursorPos(POINT* Out) const;
    LONG GetWheel() const;

    // Nothing in the player reads these; they are here for completeness.
    bool GetKey(unsigned char Code) const;
    unsigned GetJoystickCount() const;
    // Null beyond the last controller.
    const JoystickState* GetJoystickState(unsigned Index) const;

private:
    static BOOL EnumJoystick(const DIDEVICEINSTANCEA* Device, void* Self);
    static BOOL SetAxisRange(const DIDEVICEOBJECTINSTANCEA* Object, void* Device);

    HWND m_hWnd;
    BYTE m_Keys[256];
    POINT m_Cursor;
    LONG m_Wheel;
    BYTE m_MouseButtons[8];
    unsigned m_JoystickCount;
    std::vector<JoystickState> m_JoystickStates;
    IDirectInput8A* m_DirectInput;
    IDirectInputDevice8A* m_Keyboard;
    IDirectInputDevice8A* m_Mouse;
    std::vector<IDirectInputDevice8A*> m_Joysticks;
};

static_assert(sizeof(DX9TInput::JoystickState) == 44, "a controller state is 44 bytes");

}  // namespace nsDX9T::nsInput
