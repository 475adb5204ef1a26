// tovrel_xclose WINDOW: asks an X window to close, as a window manager's close
// button does (WM_DELETE_WINDOW), for the smoke tests on a display without
// a window manager.
#include "support/XWindowTool.h"

int main(int argc, char** argv) {
    Window Target = 0;
    int Failed = 0;
    Display* Shown = OpenWindowTool(argc, argv, &Target, &Failed);
    if (!Shown) return Failed;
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
