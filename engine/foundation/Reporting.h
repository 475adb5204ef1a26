// The four reporting exports that the engine, the shells and the plug-ins
// share, and the program-wide switch between the debug and release behaviour.
#pragma once
#include "win32/windows_types.h"

extern "C" {
void Message(HWND Owner, const char* Format, ...) __attribute__((format(printf, 2, 3)));
void DebugMessage(HWND Owner, const char* Format, ...) __attribute__((format(printf, 2, 3)));
void RuntimeWarning(HWND Owner, const char* Format, ...) __attribute__((format(printf, 2, 3)));
[[noreturn]] void RuntimeError(HWND Owner, const char* Format, ...) __attribute__((format(printf, 2, 3)));
}

namespace nsTovrelLib {

// At most this many characters of a report are shown.
inline constexpr int kMaxReportLength = 1024;

// Debug-built programs (the desktop player, the linker) show DebugMessage and
// RuntimeWarning; release-built ones (the Direct3D 9 player, the printer) do
// not. Each program's main sets it; it starts on.
void SetDebugReporting(bool Show);
bool IsDebugReporting();

// Ends the process at once with a failure status, as RuntimeError does, for
// the fatal paths that have no text for the user: one line naming what gave
// up goes to standard error first, so that the end can be told apart.
[[noreturn]] void StopWithDiagnostic(const char* Format, ...) __attribute__((format(printf, 1, 2)));

// For a harness that runs many inputs in one process (the fuzzers): every
// fatal stop calls the handler with its text, after its report, in place of
// ending the process. The handler must not return; it may throw, and the
// stop then unwinds to the harness. Null (the default) ends the process.
using FatalStopHandler = void (*)(const char* Text);
void SetFatalStopHandler(FatalStopHandler Handler);

}  // namespace nsTovrelLib
