// Lumbrel2 with one of its devices made to fail as it starts, for the tests
// of what a start that cannot play shows and answers. A machine offers no
// way to make them fail from outside the program.
//   Lumbrel2_failing sound|input
#include <cstdio>
#include <cstring>

#include "WinMain.h"
#include "dinput/DInputTestHooks.h"
#include "dsound/DSoundTestHooks.h"
#include "foundation/Reporting.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "sound") == 0) {
        dsound_test::FailNextCreate();
    } else if (argc == 2 && std::strcmp(argv[1], "input") == 0) {
        dinput_test::FailCall("DirectInput8Create", DIERR_NOTINITIALIZED);
    } else {
        std::fprintf(stderr, "usage: %s sound|input\n", argv[0]);
        return 2;
    }
    // As the shipped program.
    nsTovrelLib::SetDebugReporting(false);
    static char Module;
    return WinMain(reinterpret_cast<HINSTANCE>(&Module), nullptr, const_cast<char*>(""), 0);
}
