/*
 * Turns an origin and a size into the edge coordinates that a RECT holds.
 */
#include "MakeRect.h"

namespace nsTovrelLib {

RECT MakeRect(int X, int Y, int Width, int Height) {
    RECT Rect;
    Rect.left = X;
    Rect.top = Y;
    // Unsigned addition keeps the overflow defined; X 10 with Width 20 gives right 30.
    Rect.right = static_cast<LONG>(static_cast<uint32_t>(X) + static_cast<uint32_t>(Width));
    Rect.bottom = static_cast<LONG>(static_cast<uint32_t>(Y) + static_cast<uint32_t>(Height));
    return Rect;
}

}  // namespace nsTovrelLib
