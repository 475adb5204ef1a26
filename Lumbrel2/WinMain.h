// The Direct3D 9 player's entry point and window procedure. Only the instance
// is read; it has only to be non-null. The answer is the quit message's
// value (0) after a game was played or a second start was refused, and 1
// when the game could not be started (no scenario, or its graphics, sound,
// input or script failed), after the box that says so.
#pragma once
#include "win32/gui/WinGuiTypes.h"

LRESULT CALLBACK WndProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int);
