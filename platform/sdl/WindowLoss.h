// A player's window can go away under it: another X client destroys it
// (xdotool windowclose), or the server cuts the connection (xkill, a display
// that ends). Left to Xlib, either ends the process from Xlib's default
// handlers with exit code 1, inside whatever call met it, with nothing saved
// and the player's other threads still running. A watched window instead
// notes the loss, and the layer that owns the window closes it as a close
// the user confirmed. Elsewhere than on X11 nothing is watched.
//
// Once the connection is gone, nothing may call SDL's video again: Xlib
// keeps the display locked for the thread that met the loss, and every
// later request on it is dropped.
#pragma once

struct SDL_Window;

// Starts watching Window, in the thread that uses it, once it is made.
void WatchWindowLoss(SDL_Window* Window);
// Stops watching it, after SDL_DestroyWindow (whose errors on a lost window
// are then still taken for the loss they follow).
void ForgetWindowLoss(SDL_Window* Window);

// True once Window was destroyed by another client or lost its display.
bool IsWindowLost(SDL_Window* Window);
// True once the connection of a watched window's display was lost.
bool IsDisplayLost();
