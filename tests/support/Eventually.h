// Waits for what another thread or process does, by polling. The limit only
// bounds a failure: it is generous enough for a machine several times slower
// than a busy one, so a test never fails because the machine was slow.
#pragma once
#include <time.h>

#include <functional>

namespace tovrel_test {

// How long a test waits for anything at most, in milliseconds.
constexpr int kPatienceMs = 240000;

// True once Done holds; false if it still does not after LimitMs.
bool Eventually(const std::function<bool()>& Done, int LimitMs = kPatienceMs);

// Milliseconds of the monotonic clock. (<chrono> cannot be compiled to the
// engine's code page: its "μs".)
inline long long MonotonicMs() {
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return Now.tv_sec * 1000LL + Now.tv_nsec / 1000000;
}

}  // namespace tovrel_test
