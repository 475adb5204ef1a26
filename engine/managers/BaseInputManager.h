// The questions and the wait counter over the mouse primitives. A back-end
// supplies the eleven primitives and Update, and nothing else.
#pragma once
#include "managers/IInputManager.h"

namespace nsTovrelLib {

class BaseInputManager : public IInputManager {
public:
    BaseInputManager() = default;

    bool IsBackLog() override;
    bool IsConfig() override;
    bool IsMenu() override;
    bool IsSave() override;
    bool IsLoad() override;
    bool IsStop() override;
    bool IsExit() override;
    bool IsReturnBackLog() override;
    bool IsReturnConfig() override;
    bool IsReturnMenu() override;
    bool IsReturnSave() override;
    bool IsReturnLoad() override;
    bool IsAutoOn() override;
    bool IsAutoOff() override;
    bool IsSkipOn() override;
    bool IsSkipOff() override;
    bool IsClickText() override;
    bool IsHideWindow() override;
    bool IsScrollUp() override;
    bool IsScrollDown() override;
    bool IsHoldSelect() override;
    bool IsPushSelect() override;
    bool IsClickSelect() override;
    bool IsHoldButton() override;
    bool IsPushButton() override;
    bool IsClickButton() override;
    bool IsHoldUI() override;
    bool IsPushUI() override;
    bool IsClickUI() override;

    void CountDownWait() override;
    bool IsWait() override;
    void SetWait(unsigned int Frames) override;

    // The engine destroys its back-end through this base.
    virtual ~BaseInputManager();

    // Takes a new mouse snapshot, keeping the previous button states for the
    // edge primitives. Called first in every frame's update step.
    virtual void Update() = 0;

private:
    // The wheel as this frame's snapshot has it; a back-end that leaves the
    // delta unwritten reads as at rest.
    int WheelDelta();

    unsigned int m_Wait = 0;
};

}  // namespace nsTovrelLib
