// The rectangle tests of the task manager, the draw manager and the accessors.
// Both compare signed values; a width or height of 0 passes.
#pragma once
#include "win32/windows_types.h"

namespace nsTovrelLib {
namespace nsTaskManager {

// A part of a picture: no negative edge, right >= left, bottom >= top.
bool IsValidSrcRect(RECT Rect);
// Anywhere, even off the picture: right >= left, bottom >= top.
bool IsValidRect(RECT Rect);

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
