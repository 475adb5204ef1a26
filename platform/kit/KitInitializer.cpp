#include "KitInitializer.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "CAppBase.h"
#include "CThreadManager.h"
#include "picture/PictureStop.h"
#include "sdl/SoftwarePresentation.h"
#include "sdl/WindowLoss.h"
#include "win32/MessageBox.h"

namespace {

std::atomic<bool> g_StopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_Previous[3];

extern "C" void OnStopSignal(int) {
    g_StopSignalled.store(true);
    KitRequestStop();
    // A box up now would hold the window thread until it is answered.
    EndMessageBoxes();
}

}  // namespace

bool IsKitStopSignalled() { return g_StopSignalled.load(); }

void ClearKitStopSignal() {
    g_StopSignalled.store(false);
    KitClearStopRequest();
    ResumeMessageBoxes();
}

KitInitializer::KitInitializer(void* Instance, void*, char*, int CmdShow) : m_Instance(Instance), m_CmdShow(CmdShow) {
    // SDL would turn these signals into a quit event, which the window takes
    // for the user's close and answers with a question.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    PreferSoftwareWindowSurfaces();
    struct sigaction Action {};
    Action.sa_handler = OnStopSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &Action, &g_Previous[i]);
    // A picture being decoded when a signal comes fails there.
    SetPictureStopTest(IsKitStopSignalled);
}

KitInitializer::~KitInitializer() {
    CThreadManager::JoinAll();
    SetPictureStopTest(nullptr);
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &g_Previous[i], nullptr);
    // A display whose connection was lost is left as it is: Xlib holds it
    // for the thread that met the loss.
    if (IsDisplayLost()) SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~Uint32(SDL_INIT_VIDEO));
    else SDL_Quit();
}

int KitMessageBoxBeforeStart(const char* Text, const char* Caption, UINT Type) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return MessageBoxA(nullptr, Text, Caption, Type);
    const char* Driver = SDL_GetCurrentVideoDriver();
    const bool Display = Driver && std::strcmp(Driver, "dummy") != 0 && std::strcmp(Driver, "offscreen") != 0;
    if (Display) SetMessageBoxDisplayAvailable(true);
    int Answer = MessageBoxA(nullptr, Text, Caption, Type);
    if (Display) SetMessageBoxDisplayAvailable(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Answer;
}
