/*
 * Records a window's place and border, makes it a borderless window over its display, and puts a
 * recorded place back. A place taken with PlaceOf before CoverDisplay is what MoveToPlace returns
 * to.
 */
#include "sdl/DisplayCover.h"

#include <SDL.h>

WindowPlace PlaceOf(SDL_Window* Window) {
    WindowPlace Place;
    SDL_GetWindowPosition(Window, &Place.X, &Place.Y);
    SDL_GetWindowSize(Window, &Place.Width, &Place.Height);
    Place.Bordered = (SDL_GetWindowFlags(Window) & SDL_WINDOW_BORDERLESS) == 0;
    return Place;
}

void CoverDisplay(SDL_Window* Window) {
    int Display = SDL_GetWindowDisplayIndex(Window);
    SDL_Rect Bounds{0, 0, 0, 0};
    // If the window's display can't be found, display 0 is used; if that fails too, the window is
    // left as it is.
    if (Display < 0 || SDL_GetDisplayBounds(Display, &Bounds) != 0) {
        if (SDL_GetDisplayBounds(0, &Bounds) != 0) return;
    }
    SDL_SetWindowBordered(Window, SDL_FALSE);
    SDL_SetWindowSize(Window, Bounds.w, Bounds.h);
    SDL_SetWindowPosition(Window, Bounds.x, Bounds.y);
    SDL_RaiseWindow(Window);
}

void MoveToPlace(SDL_Window* Window, const WindowPlace& Place) {
    SDL_SetWindowBordered(Window, Place.Bordered ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(Window, Place.Width, Place.Height);
    SDL_SetWindowPosition(Window, Place.X, Place.Y);
}
