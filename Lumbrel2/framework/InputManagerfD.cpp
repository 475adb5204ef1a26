/*
 * Keeps two copies of each mouse button state, and Update flips m_Current before writing, so the
 * copy it did not write still holds the previous frame. Hold reads only the current copy, while
 * push and release compare it with the previous one. Position and wheel keep only the values from
 * the latest Update.
 */
#include "framework/InputManagerfD.h"
#include "graphics/DX9TGraphic.h"
#include "input/DX9TInput.h"

namespace nsDX9T::nsFramework::nsTovrelLib::nsInputManagerfD {

InputManagerfD::InputManagerfD(DX9TInput* Input, DX9TGraphic* Graphic)
    : m_Input(Input), m_Graphic(Graphic), m_MouseX(0), m_MouseY(0), m_Wheel(0), m_Button{}, m_Current(0) {}

bool InputManagerfD::IsLButtonHold() { return Now(kLeft); }
// Both copies start false, so a button already down at the first Update reads as a push on that
// frame.
bool InputManagerfD::IsLButtonPush() { return Now(kLeft) && !Before(kLeft); }
bool InputManagerfD::IsLButtonRelease() { return !Now(kLeft) && Before(kLeft); }
bool InputManagerfD::IsMButtonHold() { return Now(kMiddle); }
bool InputManagerfD::IsMButtonPush() { return Now(kMiddle) && !Before(kMiddle); }
bool InputManagerfD::IsMButtonRelease() { return !Now(kMiddle) && Before(kMiddle); }
bool InputManagerfD::IsRButtonHold() { return Now(kRight); }
bool InputManagerfD::IsRButtonPush() { return Now(kRight) && !Before(kRight); }
bool InputManagerfD::IsRButtonRelease() { return !Now(kRight) && Before(kRight); }

void InputManagerfD::GetMousePos(int* X, int* Y) {
    *X = m_MouseX;
    *Y = m_MouseY;
}

void InputManagerfD::GetMouseWheel(int* Delta) { *Delta = m_Wheel; }

void InputManagerfD::Update() {
    m_Input->Update(m_Graphic->IsFullScreen());
    m_Current = 1 - m_Current;
    m_Button[kLeft][m_Current] = m_Input->GetMouseButton(0);
    m_Button[kRight][m_Current] = m_Input->GetMouseButton(1);
    m_Button[kMiddle][m_Current] = m_Input->GetMouseButton(2);
    POINT cursor;
    m_Input->GetCursorPos(&cursor);
    m_MouseX = cursor.x;
    m_MouseY = cursor.y;
    m_Wheel = m_Input->GetWheel();
}

}  // namespace nsDX9T::nsFramework::nsTovrelLib::nsInputManagerfD
