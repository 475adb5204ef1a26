// tovrel_xframes WINDOW: writes one byte to standard output each time the X
// window is drawn on, until the window or the display goes. The window
// tests count a player's frames by it: both players draw the whole window
// once a frame, so a wait for frames is a wait for the player's own pace,
// however slow the machine.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <unistd.h>

#include <cstdio>

#include "support/XWindowTool.h"

namespace {

// The window went away: the count is over.
int EndOnError(Display*, XErrorEvent*) { _exit(0); }
int EndOnLostDisplay(Display*) { _exit(0); }

}  // namespace

int main(int argc, char** argv) {
    Window Watched = 0;
    int Failed = 0;
    Display* Shown = OpenWindowTool(argc, argv, &Watched, &Failed);
    if (!Shown) return Failed;
    int EventBase = 0, ErrorBase = 0;
    if (!XDamageQueryExtension(Shown, &EventBase, &ErrorBase)) {
        std::fprintf(stderr, "tovrel_xframes: the display has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(EndOnError);
    XSetIOErrorHandler(EndOnLostDisplay);
    XSelectInput(Shown, Watched, StructureNotifyMask);
    // One notice each time the damage turns non-empty; taking it away
    // before the byte is written makes every later byte stand for drawing
    // done after the reader saw the earlier ones.
    const Damage Drawn = XDamageCreate(Shown, Watched, XDamageReportNonEmpty);
    XSync(Shown, False);
    for (;;) {
        XEvent Event;
        XNextEvent(Shown, &Event);
        if (Event.type == DestroyNotify) break;
        if (Event.type != EventBase + XDamageNotify) continue;
        XDamageSubtract(Shown, Drawn, None, None);
        XSync(Shown, False);
        if (write(STDOUT_FILENO, ".", 1) != 1) break;
    }
    XCloseDisplay(Shown);
    return 0;
}
