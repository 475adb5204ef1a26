// Kernel objects of the second player: named mutexes (one process at a time
// holds a name, across processes, through a lock file), events, critical
// sections and threads. Handles are table entries, so a closed or foreign
// handle is refused, never followed.
#pragma once
#include <cstdint>
#include <mutex>
#include "win32/gui/WinError.h"

typedef struct SECURITY_ATTRIBUTES_* LPSECURITY_ATTRIBUTES;

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
enum : DWORD {
    WAIT_OBJECT_0 = 0x00000000u,
    WAIT_ABANDONED = 0x00000080u,
    WAIT_TIMEOUT = 0x00000102u,
    WAIT_FAILED = 0xFFFFFFFFu,
};
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A name already held (by this or another process) gives a handle that does
// not own the mutex and leaves ERROR_ALREADY_EXISTS. The name stays taken
// until every handle of the holder is closed or the holder ends.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES Attributes, BOOL InitialOwner, LPCSTR Name);
BOOL ReleaseMutex(HANDLE Mutex);

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES Attributes, BOOL ManualReset, BOOL InitialState, LPCSTR Name);
BOOL SetEvent(HANDLE Event);
BOOL ResetEvent(HANDLE Event);

// Waits on events (an auto-reset event is taken by the waiter it wakes) and
// on mutexes. Only WaitAll = FALSE is served; the lowest signalled index wins.
DWORD WaitForSingleObject(HANDLE Object, DWORD Milliseconds);
DWORD WaitForMultipleObjects(DWORD Count, const HANDLE* Objects, BOOL WaitAll, DWORD Milliseconds);

BOOL CloseHandle(HANDLE Object);

// Re-entrant by the thread that holds it.
struct CRITICAL_SECTION {
    std::recursive_mutex* Lock;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
void InitializeCriticalSection(LPCRITICAL_SECTION Section);
void EnterCriticalSection(LPCRITICAL_SECTION Section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION Section);
void LeaveCriticalSection(LPCRITICAL_SECTION Section);
void DeleteCriticalSection(LPCRITICAL_SECTION Section);

// A detached thread, as the C runtime's _beginthread: its handle closes
// itself and must not be waited on. Callers that join use std::thread.
// Answers uintptr_t(-1) when the thread cannot start.
uintptr_t _beginthread(void (*Start)(void*), unsigned StackSize, void* Argument);
DWORD GetCurrentThreadId();
