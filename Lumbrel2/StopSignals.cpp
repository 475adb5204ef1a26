#include "StopSignals.h"

#include <atomic>
#include <csignal>

#include "picture/PictureStop.h"
#include "sound/SoundStop.h"
#include "win32/MessageBox.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_Previous[3];
// Set from a signal handler in whichever thread takes the signal.
std::atomic<bool> g_Requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "written from a signal handler");

extern "C" void NoteStop(int) {
    g_Requested = true;
    // A box up now would hold the run loop until it is answered.
    EndMessageBoxes();
}

}  // namespace

StopSignals::StopSignals() {
    struct sigaction Action {};
    Action.sa_handler = NoteStop;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &Action, &g_Previous[i]);
    SetPictureStopTest(Requested);
    nsDX9T::nsSound::SetSoundStopTest(Requested);
}

StopSignals::~StopSignals() {
    nsDX9T::nsSound::SetSoundStopTest(nullptr);
    SetPictureStopTest(nullptr);
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &g_Previous[i], nullptr);
}

bool StopSignals::Requested() { return g_Requested; }
