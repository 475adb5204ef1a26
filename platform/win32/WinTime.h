// The multimedia timer and Sleep. timeGetTime counts milliseconds from the
// first call of the process and wraps at 2^32, as on Windows. Every program
// exports it, so plug-ins read the same clock as their host.
#pragma once
#include "win32/windows_types.h"

enum : UINT { TIMERR_NOERROR = 0, TIMERR_NOCANDO = 97 };

DWORD timeGetTime();
UINT timeBeginPeriod(UINT Milliseconds);
UINT timeEndPeriod(UINT Milliseconds);
void Sleep(DWORD Milliseconds);
