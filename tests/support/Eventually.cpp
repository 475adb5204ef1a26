/*
 * Checks Done, then the deadline, sleeping 5 ms between tries; the monotonic clock keeps changes
 * to the wall clock from moving the deadline.
 */
#include "Eventually.h"

#include <unistd.h>

namespace tovrel_test {

bool Eventually(const std::function<bool()>& Done, int LimitMs) {
    const long long Deadline = MonotonicMs() + LimitMs;
    for (;;) {
        if (Done()) return true;
        if (MonotonicMs() >= Deadline) return false;
        usleep(5000);
    }
}

}  // namespace tovrel_test
