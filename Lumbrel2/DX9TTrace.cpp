/*
 * Formats a trace only while a sink is set; the sink is held atomically, so it may change between
 * calls.
 */
#include "DX9TTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<DX9TTraceSink> g_Sink{nullptr};
}

void DX9TTrace(const char* Format, ...) {
    DX9TTraceSink Sink = g_Sink.load();
    if (!Sink) return;
    char Text[1024];
    va_list Args;
    va_start(Args, Format);
    // Longer texts are cut to 1023 bytes plus the terminator.
    std::vsnprintf(Text, sizeof Text, Format, Args);
    va_end(Args);
    Sink(Text);
}

void SetDX9TTraceSink(DX9TTraceSink Sink) { g_Sink.store(Sink); }
