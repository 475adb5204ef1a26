// What the engine and the plug-in commands ask of the mouse each frame.
// Plug-ins call these through their vtable slots: never reorder, insert or
// remove a member, and keep every one pure.
#pragma once

namespace nsTovrelLib {

class IInputManager {
public:
    // Mouse primitives: each back-end answers from its last two snapshots.
    virtual bool IsLButtonHold() = 0;
    virtual bool IsLButtonPush() = 0;
    virtual bool IsLButtonRelease() = 0;
    virtual bool IsMButtonHold() = 0;
    virtual bool IsMButtonPush() = 0;
    virtual bool IsMButtonRelease() = 0;
    virtual bool IsRButtonHold() = 0;
    virtual bool IsRButtonPush() = 0;
    virtual bool IsRButtonRelease() = 0;
    // In the coordinates of the 800 x 600 picture.
    virtual void GetMousePos(int* X, int* Y) = 0;
    // Positive when turned away from the user, 0 at rest.
    virtual void GetMouseWheel(int* Delta) = 0;

    // The questions of the scenes, the task manager, the choice window, the
    // UI components and the commands.
    virtual bool IsBackLog() = 0;
    virtual bool IsConfig() = 0;
    virtual bool IsMenu() = 0;
    virtual bool IsSave() = 0;
    virtual bool IsLoad() = 0;
    virtual bool IsStop() = 0;
    virtual bool IsExit() = 0;
    virtual bool IsReturnBackLog() = 0;
    virtual bool IsReturnConfig() = 0;
    virtual bool IsReturnMenu() = 0;
    virtual bool IsReturnSave() = 0;
    virtual bool IsReturnLoad() = 0;
    virtual bool IsAutoOn() = 0;
    virtual bool IsAutoOff() = 0;
    virtual bool IsSkipOn() = 0;
    virtual bool IsSkipOff() = 0;
    virtual bool IsClickText() = 0;
    virtual bool IsHideWindow() = 0;
    virtual bool IsScrollUp() = 0;
    virtual bool IsScrollDown() = 0;
    virtual bool IsHoldSelect() = 0;
    virtual bool IsPushSelect() = 0;
    virtual bool IsClickSelect() = 0;
    virtual bool IsHoldButton() = 0;
    virtual bool IsPushButton() = 0;
    virtual bool IsClickButton() = 0;
    virtual bool IsHoldUI() = 0;
    virtual bool IsPushUI() = 0;
    virtual bool IsClickUI() = 0;

    // The wait counter: a press that belongs to a task-manager button keeps
    // IsWait true until the next frame's countdown.
    virtual void CountDownWait() = 0;
    virtual bool IsWait() = 0;
    virtual void SetWait(unsigned int Frames) = 0;

protected:
    // Not a slot: the owner destroys a back-end through BaseInputManager.
    ~IInputManager() = default;
};

}  // namespace nsTovrelLib
