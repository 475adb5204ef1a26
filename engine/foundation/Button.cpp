/*
 * Gives a Button its new state, with the constructor relying on Init for every field.
 */
#include "Button.h"

namespace nsTovrelLib {
namespace nsTaskManager {

Button::Button() { Init(); }

// Disabled, unpressed, with empty rectangles, labels and sounds, and its sprite reset too.
void Button::Init() {
    IsHold = false;
    IsOnCursor = false;
    IsEnable = false;
    ClickRect = RECT{0, 0, 0, 0};
    for (auto& PageRects : SrcRect)
        for (RECT& Rect : PageRects) Rect = RECT{0, 0, 0, 0};
    DestLabel.assign("");
    OnClickSE.assign("");
    OnCursorSE.assign("");
    Sprite.Init();
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
