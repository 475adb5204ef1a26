#include "WinMain.h"
#include "foundation/Reporting.h"

int main() {
    // A debug build: diagnostics and warnings are shown.
    nsTovrelLib::SetDebugReporting(true);
    return WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
}
