// A named button of the task manager: its picture, where it may be clicked,
// a source rectangle per page and state, and what a click does and sounds.
#pragma once
#include <cstddef>

#include "Sprite.h"
#include "mystr.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
namespace nsTaskManager {

struct Button {
    // The second index of SrcRect.
    enum State { Normal = 0, OnCursor = 1, OnHold = 2, Disable = 3 };

    Button();
    void Init();

    bool IsHold;         // pressed here and not yet released
    bool IsOnCursor;     // the pointer was inside at the last update
    bool IsEnable;       // a new button is disabled
    RECT ClickRect;      // relative to the front page's X and Y; edges included
    RECT SrcRect[2][4];  // by page, then by State
    mystr DestLabel;     // called on a click
    mystr OnClickSE;
    mystr OnCursorSE;
    nsTaskManager::Sprite Sprite;
};

static_assert(offsetof(Button, IsHold) == 0);
static_assert(offsetof(Button, IsOnCursor) == 1);
static_assert(offsetof(Button, IsEnable) == 2);
static_assert(offsetof(Button, ClickRect) == 4);
static_assert(offsetof(Button, SrcRect) == 20);
static_assert(offsetof(Button, DestLabel) >= offsetof(Button, SrcRect) + 8 * sizeof(RECT));
static_assert(offsetof(Button, OnClickSE) == offsetof(Button, DestLabel) + sizeof(mystr));
static_assert(offsetof(Button, OnCursorSE) == offsetof(Button, OnClickSE) + sizeof(mystr));
static_assert(offsetof(Button, Sprite) == offsetof(Button, OnCursorSE) + sizeof(mystr));

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
