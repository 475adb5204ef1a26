// Test hooks of the DirectInput stand-in. The program never calls them.
#pragma once
#include <string>
#include "dinput/dinput.h"

namespace dinput_test {

// Back to the start state: foreground, nothing held, no motion, no faults.
void Reset();

// Acts as the window gaining or losing the focus.
void SetForeground(bool Foreground);
bool IsForeground();

// Makes the named call fail with Result until Reset, for example
// "Joystick.SetDataFormat", "Mouse.CreateDevice", "EnumDevices",
// "Joystick.EnumObjects", "Joystick.CreateDevice".
void FailCall(const std::string& Name, HRESULT Result);

}  // namespace dinput_test
