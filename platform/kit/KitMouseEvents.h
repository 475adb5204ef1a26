// The mouse events that the window's dispatch (KeepRunning) hands on. The
// kit's mouse snapshot registers itself as the sink of its thread and builds
// its per-frame state from them; events are the only source that also sees
// events pushed by tests.
#pragma once

struct KitMouseEvent {
    enum Kind {
        Motion,      // the pointer moved to (X, Y)
        ButtonDown,  // Button went down at (X, Y)
        ButtonUp,    // Button went up at (X, Y)
        WheelMoved,  // the wheel turned by Wheel notches
        Enter,       // the pointer entered the client area
        Leave,       // the pointer left the client area
        FocusLost,   // the window lost the input focus: every button counts as up
    };
    enum Buttons { Left = 1, Middle = 2, Right = 3 };

    Kind Type = Motion;
    // Client coordinates of the back buffer (in full screen already mapped
    // from the window's scale); may lie outside it while a button is held.
    int X = 0;
    int Y = 0;
    int Button = 0;  // Left, Middle or Right
    int Wheel = 0;   // positive away from the user
};

class IKitMouseEvents {
public:
    virtual ~IKitMouseEvents() = default;
    virtual void OnMouseEvent(const KitMouseEvent& Event) = 0;
};

// The sink of the calling thread (null for none); KeepRunning in this thread
// hands every mouse event of its window to it. Not owned.
void SetKitMouseEvents(IKitMouseEvents* Sink);
IKitMouseEvents* GetKitMouseEvents();
