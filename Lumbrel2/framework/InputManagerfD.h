// The second player's input back-end: the mouse primitives answered from a
// two-frame copy of the buttons that Update takes from DX9TInput, so a push
// or a release is seen during exactly one frame.
#pragma once
#include "managers/BaseInputManager.h"

namespace nsDX9T::nsInput {
class DX9TInput;
}
namespace nsDX9T::nsGraphics {
class DX9TGraphic;
}

namespace nsDX9T::nsFramework::nsTovrelLib::nsInputManagerfD {

using nsDX9T::nsGraphics::DX9TGraphic;
using nsDX9T::nsInput::DX9TInput;

class InputManagerfD : public ::nsTovrelLib::BaseInputManager {
public:
    InputManagerfD(DX9TInput* Input, DX9TGraphic* Graphic);

    bool IsLButtonHold() override;
    bool IsLButtonPush() override;
    bool IsLButtonRelease() override;
    bool IsMButtonHold() override;
    bool IsMButtonPush() override;
    bool IsMButtonRelease() override;
    bool IsRButtonHold() override;
    bool IsRButtonPush() override;
    bool IsRButtonRelease() override;
    void GetMousePos(int* X, int* Y) override;
    void GetMouseWheel(int* Delta) override;

    void Update() override;

private:
    // The first index of m_Button, as the buttons of the DirectInput mouse.
    enum { kLeft = 0, kRight = 1, kMiddle = 2 };

    bool Now(int Button) const { return m_Button[Button][m_Current]; }
    bool Before(int Button) const { return m_Button[Button][1 - m_Current]; }

    DX9TInput* m_Input;
    DX9TGraphic* m_Graphic;
    int m_MouseX;
    int m_MouseY;
    int m_Wheel;
    bool m_Button[3][2];
    int m_Current;
};

}  // namespace nsDX9T::nsFramework::nsTovrelLib::nsInputManagerfD
