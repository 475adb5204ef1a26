// What the other stand-ins (Direct3D, DirectInput) need of a window: its SDL
// window, and a look at every SDL event the message pump takes.
#pragma once
#include <SDL.h>
#include <functional>
#include "win32/gui/WinGuiTypes.h"

// Null for a handle that is not a live window.
SDL_Window* GetSdlWindow(HWND Window);
HWND WindowFromSdlId(Uint32 WindowId);

// Observers see each SDL event before it becomes a message, on the thread
// that pumps. The returned id removes the observer again.
using SdlEventObserver = std::function<void(const SDL_Event&)>;
int AddSdlEventObserver(SdlEventObserver Observer);
void RemoveSdlEventObserver(int Id);

// Takes every waiting SDL event into the message queue (PeekMessageA does this).
void PumpSdlEvents();
