/*
 * Holds each thread's own last error code, starting at ERROR_SUCCESS.
 */
#include "win32/gui/WinError.h"

namespace {
thread_local DWORD LastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return LastError; }
void SetLastError(DWORD Error) { LastError = Error; }
