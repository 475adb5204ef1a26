#pragma once
#include "win32/windows_types.h"

namespace nsTovrelLib {

// Left X, top Y, right X + Width, bottom Y + Height; no check of signs, and
// the sums wrap like the 32-bit integers they are.
RECT MakeRect(int X, int Y, int Width, int Height);

}  // namespace nsTovrelLib
