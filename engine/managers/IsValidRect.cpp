/*
 * Both tests reject only inverted rectangles, and the source test also rejects a negative left or
 * top edge.
 */
#include "IsValidRect.h"

namespace nsTovrelLib {
namespace nsTaskManager {

bool IsValidSrcRect(RECT Rect) { return Rect.left >= 0 && Rect.top >= 0 && IsValidRect(Rect); }

bool IsValidRect(RECT Rect) { return Rect.right >= Rect.left && Rect.bottom >= Rect.top; }

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
