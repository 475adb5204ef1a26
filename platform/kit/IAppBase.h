// The face of a kit window object: what the window thread calls on it.
#pragma once
#include "KitWindowOptions.h"
#include "win32/windows_types.h"

class IAppBase {
public:
    virtual ~IAppBase() = default;
    // The body of the window thread; the window exists while it runs.
    virtual void MainRoutine() = 0;
    // Called before the window is created; answers 0.
    virtual int SetWindowOptions(KitWindowOptions& Options) = 0;
    // Asked when the user closes the window; non-zero refuses the close.
    virtual int QueryClose() = 0;
    // The window's handle; null when there is no window.
    virtual HWND GetHWnd() const = 0;
};
