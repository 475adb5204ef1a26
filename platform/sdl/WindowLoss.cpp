#include "sdl/WindowLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>

namespace {

struct Watched {
    std::atomic<SDL_Window*> Window{nullptr};
    std::atomic<unsigned long> Id{0};
    std::atomic<Display*> Shown{nullptr};
    std::atomic<bool> Lost{false};
};

// Xlib calls the handlers in whichever thread meets an error, up to the
// process's end: nothing here has a destructor that matters.
constexpr int kWatched = 8;
Watched g_Watched[kWatched];
std::atomic<bool> g_AnyLost{false};
std::atomic<bool> g_DisplayLost{false};
std::mutex g_Install;
XErrorHandler g_PreviousError = nullptr;
XIOErrorHandler g_PreviousIOError = nullptr;

Watched* Find(SDL_Window* Window) {
    for (Watched& W : g_Watched)
        if (W.Window.load() == Window) return &W;
    return nullptr;
}

int OnError(Display* Shown, XErrorEvent* Error) {
    // A window that is gone is a bad window or drawable to every request.
    const bool Gone = Error->error_code == BadWindow || Error->error_code == BadDrawable;
    bool Ours = false;
    for (Watched& W : g_Watched) {
        if (Gone && W.Window.load() && W.Shown.load() == Shown && W.Id.load() == Error->resourceid) {
            W.Lost = true;
            Ours = true;
        }
    }
    if (Ours && !g_AnyLost.exchange(true)) {
        std::fprintf(stderr, "X error %d (request %d.%d) on the window 0x%lx: it is gone, the player closes\n",
                     int(Error->error_code), int(Error->request_code), int(Error->minor_code), Error->resourceid);
    }
    // Tearing down what is left of a lost window errs as well.
    if (Ours || g_AnyLost) return 0;
    return g_PreviousError ? g_PreviousError(Shown, Error) : 0;
}

int OnIOError(Display* Shown) {
    bool Ours = false;
    for (Watched& W : g_Watched) {
        if (W.Window.load() && W.Shown.load() == Shown) {
            W.Lost = true;
            Ours = true;
        }
    }
    // Another connection ends the process as Xlib would have.
    if (!Ours) return g_PreviousIOError ? g_PreviousIOError(Shown) : 0;
    g_AnyLost = true;
    if (!g_DisplayLost.exchange(true))
        std::fprintf(stderr, "The connection to the X display was lost: the player closes\n");
    return 0;
}

// Returns to the Xlib call that met the loss; the display is dead from then on.
void StayAlive(Display*, void*) {}

// Xlib's transport (xcb) writes to the connection without sparing the
// signal: a write after the server cut the connection raises SIGPIPE, which
// would end the process before Xlib reports the loss. A handler someone
// else chose is kept.
void IgnoreBrokenPipe() {
    struct sigaction Current {};
    if (sigaction(SIGPIPE, nullptr, &Current) != 0) return;
    if ((Current.sa_flags & SA_SIGINFO) || Current.sa_handler != SIG_DFL) return;
    struct sigaction Ignore {};
    Ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &Ignore, nullptr);
}

}  // namespace

void WatchWindowLoss(SDL_Window* Window) {
    if (!Window) return;
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    if (!SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return;
    std::lock_guard<std::mutex> Guard(g_Install);
    // SDL puts its own handler back when its video ends: taken again for
    // every window.
    const XErrorHandler Error = XSetErrorHandler(OnError);
    if (Error != OnError) g_PreviousError = Error;
    const XIOErrorHandler IOError = XSetIOErrorHandler(OnIOError);
    if (IOError != OnIOError) g_PreviousIOError = IOError;
    XSetIOErrorExitHandler(Info.info.x11.display, StayAlive, nullptr);
    IgnoreBrokenPipe();
    Watched* Slot = Find(Window);
    if (!Slot) Slot = Find(nullptr);
    if (!Slot) return;
    Slot->Lost = false;
    Slot->Id = Info.info.x11.window;
    Slot->Shown = Info.info.x11.display;
    Slot->Window = Window;
}

void ForgetWindowLoss(SDL_Window* Window) {
    if (!Window) return;
    std::lock_guard<std::mutex> Guard(g_Install);
    if (Watched* Slot = Find(Window)) {
        // The errors of tearing a lost window down come back later, maybe
        // only once SDL has put Xlib's default handler back: taken now.
        if (Slot->Lost.load() && !g_DisplayLost.load()) XSync(Slot->Shown.load(), False);
        Slot->Window = nullptr;
        Slot->Id = 0;
        Slot->Shown = nullptr;
        Slot->Lost = false;
    }
}

bool IsWindowLost(SDL_Window* Window) {
    if (!Window || !g_AnyLost.load()) return false;
    const Watched* Slot = Find(Window);
    return Slot && Slot->Lost.load();
}

bool IsDisplayLost() { return g_DisplayLost.load(); }
