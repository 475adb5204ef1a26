// tovrel_msgbox TYPE CAPTION TEXT: shows one message box on SDL's display
// (TYPE the MB_ value, caption and text UTF-8), prints the ID of the button
// pressed and exits 0; exits 1 when no box could be shown.
//
// The programs start it in a process group of its own. SDL shows the box
// from a child process of this one; a stop signal (also the one that the
// starting thread's end sends) ends the whole group, so no box outlives the
// program that asked.
#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "win32/SdlMessageBox.h"

namespace {

volatile std::sig_atomic_t g_OwnGroup = 0;

extern "C" void EndGroup(int) {
    if (g_OwnGroup) kill(0, SIGKILL);
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TYPE CAPTION TEXT\n", argv[0]);
        return 2;
    }
    // Only a group of its own may be ended whole: started by hand from a
    // shell without job control, the group is the shell's.
    g_OwnGroup = getpgrp() == getpid();
    struct sigaction Action {};
    Action.sa_handler = EndGroup;
    sigemptyset(&Action.sa_mask);
    for (int Signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(Signal, &Action, nullptr);

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Video is set up first, so that the box is the display's own kind.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(1);
    const int Pressed = ShowSdlMessageBox(nullptr, argv[3], argv[2], UINT(std::strtoul(argv[1], nullptr, 10)));
    if (Pressed < 0) _exit(1);
    std::printf("%d\n", Pressed);
    std::fflush(stdout);
    // No clean-up: the libraries under SDL keep memory to the end anyway.
    _exit(0);
}
