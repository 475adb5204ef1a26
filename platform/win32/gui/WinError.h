// The calling thread's last error, as the Windows calls leave it.
#pragma once
#include "win32/gui/WinGuiTypes.h"

DWORD GetLastError();
void SetLastError(DWORD Error);
