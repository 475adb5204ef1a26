#include "Reporting.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "win32/MessageBox.h"

namespace nsTovrelLib {
namespace {

std::atomic<bool> g_DebugReporting{true};
thread_local bool t_InRuntimeError = false;

constexpr int kReportBufferSize = 65535;

void Report(HWND Owner, const char* Caption, UINT Style, const char* Format, va_list Args) {
    static thread_local char Buffer[kReportBufferSize];
    std::vsnprintf(Buffer, kMaxReportLength + 1, Format ? Format : "", Args);
    MessageBoxA(Owner, Buffer, Caption, Style);
}

// Nothing is saved and no destructor runs: other threads may still hold
// what a destructor would free.
[[noreturn]] void EndProcess() {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(EXIT_FAILURE);
}

}  // namespace

void SetDebugReporting(bool Show) { g_DebugReporting = Show; }

void StopWithDiagnostic(const char* Format, ...) {
    std::fflush(stdout);
    va_list Args;
    va_start(Args, Format);
    std::vfprintf(stderr, Format, Args);
    va_end(Args);
    std::fputc('\n', stderr);
    EndProcess();
}
bool IsDebugReporting() { return g_DebugReporting; }

}  // namespace nsTovrelLib

using namespace nsTovrelLib;

extern "C" {

void Message(HWND Owner, const char* Format, ...) {
    va_list Args;
    va_start(Args, Format);
    Report(Owner, "メッセージ", MB_OK, Format, Args);
    va_end(Args);
}

void DebugMessage(HWND Owner, const char* Format, ...) {
    if (!IsDebugReporting()) return;
    va_list Args;
    va_start(Args, Format);
    Report(Owner, "メッセージ（デバッグ用）", MB_OK, Format, Args);
    va_end(Args);
}

void RuntimeWarning(HWND Owner, const char* Format, ...) {
    if (!IsDebugReporting()) return;
    va_list Args;
    va_start(Args, Format);
    Report(Owner, "警告！", MB_OK | MB_ICONEXCLAMATION, Format, Args);
    va_end(Args);
}

void RuntimeError(HWND Owner, const char* Format, ...) {
    // A fault while showing the box must not come back here a second time.
    if (!t_InRuntimeError) {
        t_InRuntimeError = true;
        va_list Args;
        va_start(Args, Format);
        Report(Owner, "エラー！", MB_OK | MB_ICONEXCLAMATION, Format, Args);
        va_end(Args);
    }
    EndProcess();
}

}  // extern "C"
