#include "win32/gui/SdlStartup.h"

#include <SDL.h>

#include <mutex>

#include "sdl/SoftwarePresentation.h"
#include "sdl/WindowLoss.h"

void SetSdlHints() {
    static std::once_flag s_Set;
    std::call_once(s_Set, [] {
        // Closing the last window is a WM_CLOSE the program may refuse, not
        // a quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // SDL would drop pad input while its window lacks the keyboard focus,
        // which under a dummy driver or without a window manager is always.
        // The input devices apply their own foreground rule.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        PreferSoftwareWindowSurfaces();
    });
}

SdlStartup::SdlStartup() {
    SetSdlHints();
    // Each on its own: without a display the pads still start.
    for (Uint32 Subsystem : {SDL_INIT_VIDEO, SDL_INIT_EVENTS, SDL_INIT_JOYSTICK})
        if (SDL_InitSubSystem(Subsystem) == 0) m_Started |= Subsystem;
}

SdlStartup::~SdlStartup() {
    // A display whose connection was lost is left as it is.
    if (IsDisplayLost()) m_Started &= ~Uint32(SDL_INIT_VIDEO);
    for (Uint32 Subsystem : {SDL_INIT_JOYSTICK, SDL_INIT_EVENTS, SDL_INIT_VIDEO})
        if (m_Started & Subsystem) SDL_QuitSubSystem(Subsystem);
}
