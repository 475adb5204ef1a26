// The desktop player's input back-end: every primitive asks the mouse
// snapshot of the calling thread's current application. Used from the
// window thread only.
#pragma once
#include "managers/BaseInputManager.h"

class InputManagerfK : public nsTovrelLib::BaseInputManager {
public:
    InputManagerfK();
    ~InputManagerfK() override;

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
};
