/*
 * Each thread holds its own sink, unseen by other threads.
 */
#include "KitMouseEvents.h"

namespace {
thread_local IKitMouseEvents* t_Sink = nullptr;
}

void SetKitMouseEvents(IKitMouseEvents* Sink) { t_Sink = Sink; }

IKitMouseEvents* GetKitMouseEvents() { return t_Sink; }
