// The geometry the controls share. Work is done in 64 bits so that a box at
// the edge of the int range, or a wide frame, does not wrap.
#pragma once
#include <cstdint>

#include "win32/windows_types.h"

namespace nsTovrelLib::nsComponent {

// Rect widened by FrameWidth on every side, edges included.
inline bool IsInFramedBox(const RECT& Rect, int FrameWidth, int X, int Y) {
    const int64_t FW = FrameWidth;
    return int64_t(Rect.left) - FW <= X && X <= int64_t(Rect.right) + FW && int64_t(Rect.top) - FW <= Y &&
           Y <= int64_t(Rect.bottom) + FW;
}

// The frame is drawn outside the box; a negative width draws none.
inline unsigned DrawnFrameWidth(int FrameWidth) { return FrameWidth > 0 ? unsigned(FrameWidth) : 0u; }

}  // namespace nsTovrelLib::nsComponent
