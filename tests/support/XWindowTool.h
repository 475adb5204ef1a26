// The start that the small X tools of the window tests share: one argument,
// the window's id (as xdotool prints it), and the display of $DISPLAY.
#pragma once
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

// The display, or null after telling why on standard error (the exit code
// is then *Failed: 2 for a wrong call, 1 for no display).
inline Display* OpenWindowTool(int argc, char** argv, Window* Target, int* Failed) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
        *Failed = 2;
        return nullptr;
    }
    Display* Shown = XOpenDisplay(nullptr);
    if (!Shown) {
        std::fprintf(stderr, "%s: no display\n", argv[0]);
        *Failed = 1;
        return nullptr;
    }
    *Target = Window(std::strtoul(argv[1], nullptr, 0));
    return Shown;
}
