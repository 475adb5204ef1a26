/*
 * Formats each report into a per-thread buffer and shows it with MessageBoxA; Message always shows
 * its box, while DebugMessage and RuntimeWarning show theirs only while debug reporting is on.
 * RuntimeError and StopWithDiagnostic both end through EndProcess, which flushes standard output
 * and error, hands the text to the fatal stop handler if one is set, and otherwise calls _exit.
 * The two switches are atomic so that a setting made on one thread is seen by another; the
 * re-entry flag and the report text are kept per thread.
 */
#include "Reporting.h"

#include <unistd.h>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "win32/MessageBox.h"

namespace nsTovrelLib {
namespace {

std::atomic<bool> g_DebugReporting{true};
std::atomic<FatalStopHandler> g_FatalStopHandler{nullptr};
thread_local bool t_InRuntimeError = false;

constexpr int kReportBufferSize = 65535;

// The text of the last report of this thread.
thread_local char t_Report[kReportBufferSize];

void Report(HWND Owner, const char* Caption, UINT Style, const char* Format, va_list Args) {
    // At most kMaxReportLength characters plus the terminator, 1025 bytes, are written, so a
    // longer text is cut off; a null Format shows an empty box.
    std::vsnprintf(t_Report, kMaxReportLength + 1, Format ? Format : "", Args);
    MessageBoxA(Owner, t_Report, Caption, Style);
}

// Nothing is saved and no destructor runs: other threads may still hold
// what a destructor would free.
[[noreturn]] void EndProcess(const char* Text) {
    // _exit does not flush stdio buffers, so pending output is written here or lost.
    std::fflush(stdout);
    std::fflush(stderr);
    if (const FatalStopHandler Handler = g_FatalStopHandler) {
        // Cleared first, so that when the handler throws back to a harness this thread's next
        // RuntimeError shows its box again.
        t_InRuntimeError = false;
        Handler(Text);
    }
    _exit(EXIT_FAILURE);
}

}  // namespace

void SetDebugReporting(bool Show) { g_DebugReporting = Show; }

void SetFatalStopHandler(FatalStopHandler Handler) { g_FatalStopHandler = Handler; }

void StopWithDiagnostic(const char* Format, ...) {
    std::fflush(stdout);
    va_list Args;
    va_start(Args, Format);
    std::vsnprintf(t_Report, kMaxReportLength + 1, Format, Args);
    va_end(Args);
    // No box is shown on this path, so standard error carries the text.
    std::fprintf(stderr, "%s\n", t_Report);
    EndProcess(t_Report);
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
    // On a re-entry the box is skipped and the process ends with whatever text t_Report already
    // holds.
    EndProcess(t_Report);
}

}  // extern "C"
