/*
 * Fills a control's colour arrays by look index and tracks when the pointer enters the control.
 */
#include "scenes/UIPointerLook.h"

#include "core/NovelPlayer.h"
#include "managers/ISoundManager.h"

namespace nsTovrelLib::nsComponent {

void SetLookColors(COLORREF (&Colors)[UI_LOOK_COUNT], COLORREF Normal, COLORREF OnCursor, COLORREF OnHold,
                   COLORREF Disable) {
    Colors[UI_LOOK_NORMAL] = Normal;
    Colors[UI_LOOK_ON_CURSOR] = OnCursor;
    Colors[UI_LOOK_ON_HOLD] = OnHold;
    Colors[UI_LOOK_DISABLE] = Disable;
}

void FollowPointer(NovelPlayer& Engine, bool Over, const std::string& OnCursorSE, bool& IsOnCursor) {
    // Only the frame on which the pointer enters plays the sound; staying over or leaving plays
    // nothing, and leaving clears the flag.
    if (IsOnCursor) {
        IsOnCursor = Over;
    } else if (Over) {
        Engine.GetSoundManager()->PlaySE(OnCursorSE.c_str());
        IsOnCursor = true;
    }
}

}  // namespace nsTovrelLib::nsComponent
