// The desktop player for tests: the same shell as Lumbrel_d on SDL's dummy
// drivers, driven by a script and watched through a transcript.
//   Lumbrel_d_headless DRIVER TRANSCRIPT
// The single-instance guard is kept in the working folder, so that runs in
// different folders do not meet.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HeadlessDriver.h"
#include "WinMain.h"
#include "foundation/Reporting.h"
#include "kit/CMutex.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DRIVER TRANSCRIPT\n", argv[0]);
        return 2;
    }
    char* Folder = getcwd(nullptr, 0);
    CMutex::SetLockFolder(Folder ? Folder : ".");
    std::free(Folder);

    HeadlessDriver Driver;
    std::string Error;
    if (!Driver.Load(argv[1], Error)) {
        std::fprintf(stderr, "%s\n", Error.c_str());
        return 2;
    }
    setenv("SDL_VIDEODRIVER", Driver.VideoDriver().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Driver.Start(argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    nsTovrelLib::SetDebugReporting(true);
    int Result = WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
    Driver.Finish(Result);
    return Result;
}
