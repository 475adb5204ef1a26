#include "managers/BaseInputManager.h"

namespace nsTovrelLib {

BaseInputManager::~BaseInputManager() = default;

int BaseInputManager::WheelDelta() {
    int Delta = 0;
    GetMouseWheel(&Delta);
    return Delta;
}

// The wheel turned away from the user opens the backlog and scrolls it to
// older text; the menu, settings, save and load are reached through the
// middle button's menu, so their own questions never answer true here.
bool BaseInputManager::IsBackLog() { return WheelDelta() > 0; }
bool BaseInputManager::IsConfig() { return false; }
bool BaseInputManager::IsMenu() { return IsMButtonPush(); }
bool BaseInputManager::IsSave() { return false; }
bool BaseInputManager::IsLoad() { return false; }
bool BaseInputManager::IsStop() { return false; }
bool BaseInputManager::IsExit() { return false; }

// The right button leaves every system scene.
bool BaseInputManager::IsReturnBackLog() { return IsRButtonPush(); }
bool BaseInputManager::IsReturnConfig() { return IsRButtonPush(); }
bool BaseInputManager::IsReturnMenu() { return IsRButtonPush(); }
bool BaseInputManager::IsReturnSave() { return IsRButtonPush(); }
bool BaseInputManager::IsReturnLoad() { return IsRButtonPush(); }

// Auto and skip are switched on from the menu; a left click turns them off.
bool BaseInputManager::IsAutoOn() { return false; }
bool BaseInputManager::IsAutoOff() { return IsLButtonPush(); }
bool BaseInputManager::IsSkipOn() { return false; }
bool BaseInputManager::IsSkipOff() { return IsLButtonPush(); }

bool BaseInputManager::IsClickText() { return IsLButtonPush(); }
bool BaseInputManager::IsHideWindow() { return IsRButtonPush(); }
bool BaseInputManager::IsScrollUp() { return WheelDelta() > 0; }
bool BaseInputManager::IsScrollDown() { return WheelDelta() < 0; }

// Choices, buttons and UI components are pressed on the push and chosen on
// the release.
bool BaseInputManager::IsHoldSelect() { return IsLButtonHold(); }
bool BaseInputManager::IsPushSelect() { return IsLButtonPush(); }
bool BaseInputManager::IsClickSelect() { return IsLButtonRelease(); }
bool BaseInputManager::IsHoldButton() { return IsLButtonHold(); }
bool BaseInputManager::IsPushButton() { return IsLButtonPush(); }
bool BaseInputManager::IsClickButton() { return IsLButtonRelease(); }
bool BaseInputManager::IsHoldUI() { return IsLButtonHold(); }
bool BaseInputManager::IsPushUI() { return IsLButtonPush(); }
bool BaseInputManager::IsClickUI() { return IsLButtonRelease(); }

void BaseInputManager::CountDownWait() {
    if (m_Wait > 0) --m_Wait;
}

bool BaseInputManager::IsWait() { return m_Wait != 0; }

void BaseInputManager::SetWait(unsigned int Frames) { m_Wait = Frames; }

}  // namespace nsTovrelLib
