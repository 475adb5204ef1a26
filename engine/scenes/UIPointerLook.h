// How the bar and the button answer the pointer alike: the look they are
// drawn in, and the sound as the pointer comes over them.
#pragma once
#include <string>

#include "managers/IInputManager.h"
#include "scenes/IUIComponent.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
class NovelPlayer;
}

namespace nsTovrelLib::nsComponent {

// One colour array of a control, in look order.
void SetLookColors(COLORREF (&Colors)[UI_LOOK_COUNT], COLORREF Normal, COLORREF OnCursor, COLORREF OnHold,
                   COLORREF Disable);

// The look follows the live pointer, which IsUnderPointer(X, Y) places: a
// button down over the control shows it held wherever the press began.
template <typename HitTest>
int PickLook(IInputManager& Input, bool IsDisable, const HitTest& IsUnderPointer) {
    if (IsDisable) return UI_LOOK_DISABLE;
    int X = 0, Y = 0;
    Input.GetMousePos(&X, &Y);
    if (!IsUnderPointer(X, Y)) return UI_LOOK_NORMAL;
    return Input.IsHoldUI() ? UI_LOOK_ON_HOLD : UI_LOOK_ON_CURSOR;
}

// The first step of an update: IsOnCursor follows Over, and the pointer
// coming over the control plays OnCursorSE.
void FollowPointer(NovelPlayer& Engine, bool Over, const std::string& OnCursorSE, bool& IsOnCursor);

}  // namespace nsTovrelLib::nsComponent
