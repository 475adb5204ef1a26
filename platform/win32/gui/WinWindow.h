// Windows of the second player over SDL2 windows, and its message queue over
// SDL events. There is one queue, pumped by the thread that makes the windows
// (SDL wants its events there); other threads may post. Captions and class
// names are CP932. The window manager owns the frame, so a window's outer
// rectangle is its client area. A window that another X client destroys, or
// whose display connection is lost, is destroyed by the next pump as well
// (its procedure gets WM_DESTROY).
#pragma once
#include "win32/gui/WinError.h"

WORD RegisterClassExA(const WNDCLASSEXA* Class);
BOOL UnregisterClassA(LPCSTR ClassName, HINSTANCE Instance);

HWND CreateWindowExA(DWORD ExStyle, LPCSTR ClassName, LPCSTR WindowName, DWORD Style, int X, int Y, int Width,
                     int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, LPVOID Param);
inline HWND CreateWindowA(LPCSTR ClassName, LPCSTR WindowName, DWORD Style, int X, int Y, int Width, int Height,
                          HWND Parent, HMENU Menu, HINSTANCE Instance, LPVOID Param) {
    return CreateWindowExA(0, ClassName, WindowName, Style, X, Y, Width, Height, Parent, Menu, Instance, Param);
}
BOOL DestroyWindow(HWND Window);
BOOL IsWindow(HWND Window);
BOOL ShowWindow(HWND Window, int Command);
BOOL UpdateWindow(HWND Window);
BOOL SetWindowTextA(HWND Window, LPCSTR Text);

HWND GetDesktopWindow();
HWND GetActiveWindow();
HWND GetForegroundWindow();
HWND GetFocus();
BOOL GetWindowRect(HWND Window, RECT* Rect);
BOOL GetClientRect(HWND Window, RECT* Rect);
BOOL AdjustWindowRect(RECT* Rect, DWORD Style, BOOL Menu);
BOOL AdjustWindowRectEx(RECT* Rect, DWORD Style, BOOL Menu, DWORD ExStyle);
BOOL SetWindowPos(HWND Window, HWND InsertAfter, int X, int Y, int Width, int Height, UINT Flags);
BOOL MoveWindow(HWND Window, int X, int Y, int Width, int Height, BOOL Repaint);
LONG GetWindowLongA(HWND Window, int Index);
LONG SetWindowLongA(HWND Window, int Index, LONG Value);
int GetSystemMetrics(int Index);

BOOL GetCursorPos(POINT* Point);
BOOL ScreenToClient(HWND Window, POINT* Point);
BOOL ClientToScreen(HWND Window, POINT* Point);

BOOL PeekMessageA(MSG* Msg, HWND Window, UINT FilterMin, UINT FilterMax, UINT Remove);
BOOL GetMessageA(MSG* Msg, HWND Window, UINT FilterMin, UINT FilterMax);
BOOL TranslateMessage(const MSG* Msg);
LRESULT DispatchMessageA(const MSG* Msg);
BOOL PostMessageA(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int ExitCode);
LRESULT DefWindowProcA(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam);
