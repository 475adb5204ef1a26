/*
 * Runs a kit window over SDL2 in the thread that calls Run and routes its SDL events to the close
 * query and the mouse sink. Run makes the window, runs MainRoutine, which calls KeepRunning to
 * pump events through Dispatch and HandleEvent, then tears the window down. Shared state: the
 * calling thread's window (thread-local), the main application's window, a stop flag for every
 * window set by KitRequestStop, and a flag raised when a main window finishes. RequestStop and
 * CloseNow only set m_Stop; the window's own thread sees it at the next Dispatch.
 */
#include "CAppBase.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "KitMouseEvents.h"
#include "sdl/SoftwarePresentation.h"
#include "sdl/WindowLoss.h"
#include "win32/CodePage.h"
#include "win32/MessageBox.h"

namespace {

// Set by Run while it runs; the outer value is restored afterwards, so a nested Run in the same
// thread hands the thread back to the outer window.
thread_local CAppBase* t_Window = nullptr;
// Cleared by a window only while it still points at that window, so a newer main window is never
// lost.
std::atomic<CAppBase*> g_MainApp{nullptr};
std::atomic<bool> g_QuitPosted{false};
// A sig_atomic_t, so that KitRequestStop may write it from a signal handler.
volatile std::sig_atomic_t g_StopAll = 0;

// Mouse events are dropped when the thread has no sink.
void Send(const KitMouseEvent& Event) {
    if (IKitMouseEvents* Sink = GetKitMouseEvents()) Sink->OnMouseEvent(Event);
}

}  // namespace

CAppBase::~CAppBase() {
    CAppBase* Self = this;
    g_MainApp.compare_exchange_strong(Self, nullptr);
}

HWND CAppBase::GetHWnd() const { return reinterpret_cast<HWND>(m_Window); }

CAppBase* CAppBase::GetThreadWindow() { return t_Window; }

int CAppBase::Run() {
    CAppBase* Previous = t_Window;
    t_Window = this;
    m_Stop = false;

    // A close is the window's own event: SDL_QUIT then comes only from a
    // signal, which stops without a question.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    PreferSoftwareWindowSurfaces();
    const bool Video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!Video) std::fprintf(stderr, "CAppBase::Run: SDL_InitSubSystem: %s\n", SDL_GetError());

    // Asked even when video failed, so m_Options holds the subclass's choices for MainRoutine in
    // either case.
    SetWindowOptions(m_Options);
    if (Video) {
        Uint32 Flags = 0;
        Flags |= (m_Options.Style & KitWindowOptions::StyleVisible) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        if (!(m_Options.Style & KitWindowOptions::StyleCaption)) Flags |= SDL_WINDOW_BORDERLESS;
        if (m_Options.Style & KitWindowOptions::StyleSizingBorder) Flags |= SDL_WINDOW_RESIZABLE;
        const std::string Title = Cp932ToUtf8(m_Options.Caption);
        // SDL needs a positive size, so a width or height of 0 or less becomes 1.
        m_Window = SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_Options.Width > 0 ? m_Options.Width : 1,
                                    m_Options.Height > 0 ? m_Options.Height : 1, Flags);
        if (!m_Window) std::fprintf(stderr, "CAppBase::Run: SDL_CreateWindow: %s\n", SDL_GetError());
    }
    if (m_Window) {
        m_WindowID = SDL_GetWindowID(m_Window);
        WatchWindowLoss(m_Window);
        const char* Driver = SDL_GetCurrentVideoDriver();
        // Message boxes need a real display; the dummy and offscreen drivers have none.
        if (Driver && std::strcmp(Driver, "dummy") != 0 && std::strcmp(Driver, "offscreen") != 0)
            SetMessageBoxDisplayAvailable(true);
    }

    // Taken before teardown clears m_Window; it decides the return value.
    const bool HadWindow = m_Window != nullptr;
    MainRoutine();

    // A display whose connection was lost is left as it is.
    const bool DisplayLost = IsDisplayLost();
    if (m_Window) {
        if (!DisplayLost) SDL_DestroyWindow(m_Window);
        ForgetWindowLoss(m_Window);
        m_Window = nullptr;
        m_WindowID = 0;
    }
    // Set whether or not a window was ever made.
    if (m_IsMainApp) g_QuitPosted = true;
    if (Video && !DisplayLost) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL frees its per-thread data (the error text) only in threads it made
    // itself; a window thread is ours.
    SDL_TLSCleanup();
    t_Window = Previous;
    return HadWindow ? 0 : 1;
}

// The stop conditions are checked before and after polling, so a loss found during the pass still
// ends it at once.
bool CAppBase::Dispatch() {
    // A window that another program destroyed, or whose display went,
    // closes as a confirmed close does.
    if (g_StopAll || IsWindowLost(m_Window)) m_Stop = true;
    if (m_Stop) return false;
    // Without video there are no events; true keeps a windowless MainRoutine looping.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // The exchange clears the request, so each RequestRaise raises once.
    if (m_Raise.exchange(false) && m_Window) {
        SDL_RestoreWindow(m_Window);
        SDL_RaiseWindow(m_Window);
    }
    SDL_Event Event;
    while (!m_Stop && !IsWindowLost(m_Window) && SDL_PollEvent(&Event)) HandleEvent(Event);
    if (g_StopAll || IsWindowLost(m_Window)) m_Stop = true;
    return !m_Stop;
}

// SDL's event queue is shared by every window, so each window event is checked against this
// window's ID and others are ignored.
void CAppBase::HandleEvent(const SDL_Event& Event) {
    KitMouseEvent Mouse;
    switch (Event.type) {
        case SDL_QUIT: m_Stop = true; return;
        case SDL_WINDOWEVENT:
            if (Event.window.windowID != m_WindowID) return;
            switch (Event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // QueryClose answering 0 allows the close; any other answer keeps the window.
                    if (QueryClose() == 0) m_Stop = true;
                    return;
                case SDL_WINDOWEVENT_ENTER: Mouse.Type = KitMouseEvent::Enter; break;
                case SDL_WINDOWEVENT_LEAVE: Mouse.Type = KitMouseEvent::Leave; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Mouse.Type = KitMouseEvent::FocusLost; break;
                default: return;
            }
            Send(Mouse);
            return;
        case SDL_MOUSEMOTION:
            if (Event.motion.windowID != m_WindowID) return;
            Mouse.Type = KitMouseEvent::Motion;
            Mouse.X = Event.motion.x;
            Mouse.Y = Event.motion.y;
            Send(Mouse);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (Event.button.windowID != m_WindowID) return;
            switch (Event.button.button) {
                case SDL_BUTTON_LEFT: Mouse.Button = KitMouseEvent::Left; break;
                case SDL_BUTTON_MIDDLE: Mouse.Button = KitMouseEvent::Middle; break;
                case SDL_BUTTON_RIGHT: Mouse.Button = KitMouseEvent::Right; break;
                // Buttons other than left, middle and right send nothing.
                default: return;
            }
            Mouse.Type = Event.type == SDL_MOUSEBUTTONDOWN ? KitMouseEvent::ButtonDown : KitMouseEvent::ButtonUp;
            Mouse.X = Event.button.x;
            Mouse.Y = Event.button.y;
            Send(Mouse);
            return;
        case SDL_KEYDOWN:
            // Alt+F4 asks as the close box does; with a window manager that
            // takes the keys itself, the close box's event comes instead.
            // Without one, no window may have the keyboard focus.
            if ((Event.key.windowID == m_WindowID || Event.key.windowID == 0) && Event.key.keysym.sym == SDLK_F4 &&
                (Event.key.keysym.mod & KMOD_ALT) && QueryClose() == 0)
                m_Stop = true;
            return;
        case SDL_MOUSEWHEEL:
            // A purely horizontal scroll (y of 0) sends nothing.
            if (Event.wheel.windowID != m_WindowID || Event.wheel.y == 0) return;
            Mouse.Type = KitMouseEvent::WheelMoved;
            // A flipped wheel is negated, so the sign always means the same physical direction.
            Mouse.Wheel = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Event.wheel.y : Event.wheel.y;
            Send(Mouse);
            return;
        default: return;
    }
}

// False as well when the calling thread runs no window.
bool KeepRunning() {
    CAppBase* Window = CAppBase::GetThreadWindow();
    return Window && Window->Dispatch();
}

// From a thread without a window (another thread, say), the main application's window is stopped
// instead.
void CloseNow() {
    CAppBase* Window = CAppBase::GetThreadWindow();
    if (!Window) Window = g_MainApp.load();
    if (Window) Window->RequestStop();
}

void SetMainApp(bool Main) {
    CAppBase* Window = CAppBase::GetThreadWindow();
    if (!Window) return;
    Window->SetMainApp(Main);
    if (Main) {
        g_MainApp = Window;
    } else {
        // Unmarking removes the global only when it names this thread's window.
        g_MainApp.compare_exchange_strong(Window, nullptr);
    }
}

bool IsKitQuitPosted() { return g_QuitPosted; }

void KitRequestStop() { g_StopAll = 1; }

void KitClearStopRequest() { g_StopAll = 0; }
