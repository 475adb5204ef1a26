// Full screen without touching the monitor's mode, for both players' layers:
// the window is made to cover its display, borderless, and the renderer
// scales the picture into it. SDL's own full-screen flags are not used: the
// real one changes the monitor's mode, and the desktop one takes the window
// for the display's size at once, which without a window manager it never
// becomes, so the picture came out cropped.
#pragma once

struct SDL_Window;

struct WindowPlace {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Bordered = true;
};

// Where Window is now, to come back to.
WindowPlace PlaceOf(SDL_Window* Window);
// Window without a border over the whole of the display it is on, raised.
void CoverDisplay(SDL_Window* Window);
// Back to Place.
void MoveToPlace(SDL_Window* Window, const WindowPlace& Place);
