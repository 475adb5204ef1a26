#include "sdl/WindowPlacement.h"

#include <SDL.h>

#include "sdl/WindowLoss.h"

namespace {

// The place is checked at most once a frame and this often (milliseconds);
// a change is settled once the window was at its place on this many checks
// in a row. Checks, not time: on a busy machine the first frame after a
// change may come after any fixed time, and the window manager as late.
constexpr uint64_t kCheckEvery = 50;
constexpr int kSettledChecks = 30;
// Asked for again this many times in a row without the window getting
// there, the window is left where the window manager keeps it.
constexpr int kMaxRetries = 60;

}  // namespace

WindowPlacement::Place WindowPlacement::PlaceOf(SDL_Window* Window) {
    Place P;
    SDL_GetWindowPosition(Window, &P.X, &P.Y);
    SDL_GetWindowSize(Window, &P.Width, &P.Height);
    P.Bordered = (SDL_GetWindowFlags(Window) & SDL_WINDOW_BORDERLESS) == 0;
    return P;
}

void WindowPlacement::Cover(SDL_Window* Window) {
    if (IsDisplayLost()) return;
    int Display = SDL_GetWindowDisplayIndex(Window);
    SDL_Rect Bounds{0, 0, 0, 0};
    if (Display < 0 || SDL_GetDisplayBounds(Display, &Bounds) != 0) {
        if (SDL_GetDisplayBounds(0, &Bounds) != 0) return;
    }
    if (!m_Covering) m_Windowed = PlaceOf(Window);
    m_Covering = true;
    m_Target = Place{Bounds.x, Bounds.y, Bounds.w, Bounds.h, false};
    Apply(Window);
    SDL_RaiseWindow(Window);
}

void WindowPlacement::Uncover(SDL_Window* Window, int Width, int Height) {
    if (!m_Covering || IsDisplayLost()) return;
    m_Covering = false;
    m_Target = m_Windowed;
    if (Width > 0) m_Target.Width = Width;
    if (Height > 0) m_Target.Height = Height;
    Apply(Window);
}

void WindowPlacement::Apply(SDL_Window* Window) {
    SDL_SetWindowBordered(Window, m_Target.Bordered ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(Window, m_Target.Width, m_Target.Height);
    SDL_SetWindowPosition(Window, m_Target.X, m_Target.Y);
    m_Settling = true;
    m_ChecksAtPlace = 0;
    m_Retries = 0;
    m_NextTry = SDL_GetTicks64() + kCheckEvery;
}

void WindowPlacement::Settle(SDL_Window* Window) {
    if (!m_Settling && !m_Covering) return;
    if (m_Retries >= kMaxRetries || IsDisplayLost()) return;
    const uint64_t Now = SDL_GetTicks64();
    if (Now < m_NextTry) return;
    m_NextTry = Now + kCheckEvery;
    const Place P = PlaceOf(Window);
    if (P.X == m_Target.X && P.Y == m_Target.Y && P.Width == m_Target.Width && P.Height == m_Target.Height) {
        m_Retries = 0;
        if (m_Settling && ++m_ChecksAtPlace >= kSettledChecks) m_Settling = false;
        return;
    }
    m_ChecksAtPlace = 0;
    ++m_Retries;
    SDL_SetWindowSize(Window, m_Target.Width, m_Target.Height);
    SDL_SetWindowPosition(Window, m_Target.X, m_Target.Y);
}
