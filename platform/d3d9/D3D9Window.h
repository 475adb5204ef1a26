// The SDL window behind a window handle, for presenting the back buffer.
#pragma once
#include "win32/windows_types.h"

struct SDL_Window;

using D3D9WindowResolver = SDL_Window* (*)(HWND);

// The device asks this for its window (by default the window stand-in's own
// SDL window); when it answers null, frames stay in memory (the front
// buffer copy).
void SetD3D9WindowResolver(D3D9WindowResolver Resolver);
SDL_Window* D3D9ResolveWindow(HWND Window);
