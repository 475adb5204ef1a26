// The multimedia timer and Sleep. timeGetTime counts milliseconds from the
// first call of the process and wraps at 2^32, as on Windows.
#pragma once
#include "win32/gui/WinGuiTypes.h"

enum : UINT { TIMERR_NOERROR = 0, TIMERR_NOCANDO = 97 };

DWORD timeGetTime();
UINT timeBeginPeriod(UINT Milliseconds);
UINT timeEndPeriod(UINT Milliseconds);
void Sleep(DWORD Milliseconds);
