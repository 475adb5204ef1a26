/*
 * Answers the engine's mouse queries from the mouse snapshot of the calling thread's current kit
 * application, which each call looks up afresh. Hold, Push and Release are read from that
 * snapshot, and Update refreshes it. When the thread has no application, every query answers false
 * or 0 and Update does nothing.
 */
#include "InputManagerfK.h"

#include "kit/CAppFrame.h"
#include "kit/CFixMouse.h"

namespace {

// The snapshot of the thread's application; without one the mouse cannot
// be read, and every button is up.
CFixMouse* Mouse() {
    CAppFrame* App = GetCurrentApp();
    return App ? &App->GetMouse() : nullptr;
}

// Each call repeats the lookup, so the same object answers false from a thread without an
// application and real values from the window thread.
bool Hold(KitMouseButton Button) {
    CFixMouse* M = Mouse();
    return M && M->IsHold(Button);
}

bool Push(KitMouseButton Button) {
    CFixMouse* M = Mouse();
    return M && M->IsPush(Button);
}

bool Release(KitMouseButton Button) {
    CFixMouse* M = Mouse();
    return M && M->IsRelease(Button);
}

}  // namespace

InputManagerfK::InputManagerfK() = default;
InputManagerfK::~InputManagerfK() = default;

// Each of the nine button queries only picks the kit button and the kind of query.
bool InputManagerfK::IsLButtonHold() { return Hold(KitMouseButton::Left); }
bool InputManagerfK::IsLButtonPush() { return Push(KitMouseButton::Left); }
bool InputManagerfK::IsLButtonRelease() { return Release(KitMouseButton::Left); }
bool InputManagerfK::IsMButtonHold() { return Hold(KitMouseButton::Middle); }
bool InputManagerfK::IsMButtonPush() { return Push(KitMouseButton::Middle); }
bool InputManagerfK::IsMButtonRelease() { return Release(KitMouseButton::Middle); }
bool InputManagerfK::IsRButtonHold() { return Hold(KitMouseButton::Right); }
bool InputManagerfK::IsRButtonPush() { return Push(KitMouseButton::Right); }
bool InputManagerfK::IsRButtonRelease() { return Release(KitMouseButton::Right); }

// Both outputs are written even without a mouse, as 0 and 0. Either pointer may be null to skip
// that coordinate.
void InputManagerfK::GetMousePos(int* X, int* Y) {
    int PX = 0, PY = 0;
    if (CFixMouse* M = Mouse()) M->GetXY(&PX, &PY);
    if (X) *X = PX;
    if (Y) *Y = PY;
}

// A null Delta skips the write. Without an application the wheel reports 0.
void InputManagerfK::GetMouseWheel(int* Delta) {
    CFixMouse* M = Mouse();
    if (Delta) *Delta = M ? M->GetWheelDelta() : 0;
}

// Refreshes the snapshot that the Hold, Push and Release queries read.
void InputManagerfK::Update() {
    if (CFixMouse* M = Mouse()) M->Update();
}
