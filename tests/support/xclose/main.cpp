// tovrel_xclose WINDOW: asks an X window to close, as a window manager's close
// button does (WM_DELETE_WINDOW), for the smoke tests on a display without
// a window manager.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
        return 2;
    }
    Display* Shown = XOpenDisplay(nullptr);
    if (!Shown) {
        std::fprintf(stderr, "tovrel_xclose: no display\n");
        return 1;
    }
    const Window Target = Window(std::strtoul(argv[1], nullptr, 0));
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = Target;
    Event.xclient.message_type = XInternAtom(Shown, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = long(XInternAtom(Shown, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;
    const Status Sent = XSendEvent(Shown, Target, False, NoEventMask, &Event);
    XSync(Shown, False);
    XCloseDisplay(Shown);
    return Sent ? 0 : 1;
}
