// Hooks for tests of the second player: events injected as the window
// system would send them, the message queue read without taking it, a clock
// the test sets, the lock folder of named mutexes. The product never calls these.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>
#include "win32/WinTimeTestHooks.h"
#include "win32/gui/WinGuiTypes.h"

namespace w32gui_test {

// Pushed as SDL events; they become messages at the next PeekMessageA.
void InjectFocus(HWND Window, bool Gained);
void InjectClose(HWND Window);
void InjectMouseMotion(HWND Window, int X, int Y);
void InjectMouseButton(HWND Window, Uint8 SdlButton, bool Down, int X, int Y);
void InjectMouseWheel(HWND Window, int Notches);
void InjectKey(HWND Window, SDL_Keycode Key, bool Down, Uint16 Modifiers = KMOD_NONE);

// The posted messages waiting, after taking every SDL event in.
std::vector<MSG> QueuedMessages();

// Destroys every window (each gets WM_DESTROY), empties the queue, forgets
// a posted quit and every window class.
void ResetWindows();

// timeGetTime answers the set time until UseRealTime.
using win32_test::AdvanceFakeTime;
using win32_test::SetFakeTime;
using win32_test::UseRealTime;

// Lock files of named mutexes go here; empty gives the usual place again.
void SetMutexLockFolder(const std::string& Folder);

// The glyphs of the GDI fonts: forgotten (the next use loads and renders
// them again), and the work done for them so far.
struct GlyphWork {
    int FontFilesOpened = 0;
    uint64_t OutlinesLoaded = 0;
    uint64_t BitmapsRendered = 0;
};
void ForgetGlyphs();
GlyphWork CountGlyphWork();

// Threads blocked right now in WaitForSingleObject/WaitForMultipleObjects.
int BlockedWaiters();

}  // namespace w32gui_test
