/*
 * The flag is atomic, so the entry thread reads what the window thread wrote.
 */
#include "StartFailure.h"

#include <atomic>

namespace {
std::atomic<bool> g_Failed{false};
}  // namespace

void NoteFailedStart() { g_Failed = true; }
bool StartFailed() { return g_Failed; }
