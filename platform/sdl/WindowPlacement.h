// Full screen without touching the monitor's mode, for both players' layers:
// the window is made to cover its display, borderless, and the renderer
// scales the picture into it. SDL's own full-screen flags are not used: the
// real one changes the monitor's mode, and the desktop one takes the window
// for the display's size at once, which without a window manager it never
// becomes, so the picture came out cropped.
#pragma once
#include <cstdint>

struct SDL_Window;

class WindowPlacement {
public:
    // Over the whole of the display Window is on, without a border, raised;
    // where it was is kept for Uncover.
    void Cover(SDL_Window* Window);
    // Back where it was before Cover, with its border; a Width or Height
    // above 0 replaces the size it had.
    void Uncover(SDL_Window* Window, int Width = 0, int Height = 0);
    bool IsCovering() const { return m_Covering; }
    // Once a frame. A window manager places a window by its frame, and right
    // after a border change SDL still reckons with the old one, so the window
    // can land beside its place; after each change the place is asked for
    // again until the window has been seen there on enough checks, however
    // late the first frame after the change comes, and a covering window is
    // watched for as long as it covers. A window manager that keeps moving
    // it elsewhere has the last word after some tries.
    void Settle(SDL_Window* Window);

private:
    struct Place {
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
        bool Bordered = true;
    };
    static Place PlaceOf(SDL_Window* Window);
    void Apply(SDL_Window* Window);

    bool m_Covering = false;
    Place m_Windowed;
    Place m_Target;
    bool m_Settling = false;
    int m_ChecksAtPlace = 0;
    int m_Retries = 0;
    uint64_t m_NextTry = 0;
};
