// The kit initialiser: built by the entry point before any kit thread, with
// the entry point's four arguments. While it lives, SIGTERM, SIGINT and SIGHUP
// ask every kit thread to end (as a close that the user confirmed), take
// down any message box and fail the picture being decoded, and SDL
// installs no signal handlers of its own. Its destructor returns only after
// every kit thread has ended.
#pragma once
#include "win32/windows_types.h"

class KitInitializer {
public:
    KitInitializer(void* Instance, void* PrevInstance, char* CmdLine, int CmdShow);
    ~KitInitializer();
    KitInitializer(const KitInitializer&) = delete;
    KitInitializer& operator=(const KitInitializer&) = delete;

    void* GetInstance() const { return m_Instance; }
    int GetCmdShow() const { return m_CmdShow; }

private:
    void* m_Instance;
    int m_CmdShow;
};

// True once one of the three signals arrived while a kit initialiser lived.
bool IsKitStopSignalled();
// Forgets an earlier signal (for a process that starts the kit again): kit
// windows run and boxes are asked again.
void ClearKitStopSignal();

// A message box before the kit runs (no window, no kit thread): on the
// display when there is one, else where boxes go without one.
int KitMessageBoxBeforeStart(const char* Text, const char* Caption, UINT Type);
