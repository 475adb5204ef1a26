// Lumbrel2, the Direct3D 9 player: it plays scenario.dat of its working folder
// in one thread with a message-peek loop.
#include "WinMain.h"
#include "foundation/Reporting.h"

int main() {
    // A release build: diagnostics and warnings stay silent.
    nsTovrelLib::SetDebugReporting(false);
    // The instance only has to be non-null: it marks the graphics object as
    // initialised and names the window class's owner.
    static char Module;
    return WinMain(reinterpret_cast<HINSTANCE>(&Module), nullptr, const_cast<char*>(""), 0);
}
