/*
 * Stands in for the Windows multimedia timer and Sleep using the steady clock, and lets tests swap
 * in a settable clock through two atomics.
 */
#include "win32/WinTime.h"

#include <atomic>
// <chrono> itself holds a literal that has no CP932 form; <thread> brings the clocks.
#include <thread>

#include "win32/WinTimeTestHooks.h"

namespace {
std::atomic<bool> FakeClock{false};
std::atomic<DWORD> FakeNow{0};

DWORD RealNow() {
    // The first call fixes the start; the cast to DWORD keeps the low 32 bits, so the count wraps
    // after 2^32 ms.
    static const auto Start = std::chrono::steady_clock::now();
    auto Elapsed = std::chrono::steady_clock::now() - Start;
    return DWORD(uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed).count()));
}
}  // namespace

DWORD timeGetTime() { return FakeClock ? FakeNow.load() : RealNow(); }

// Only a zero period is refused; nothing here changes any resolution.
UINT timeBeginPeriod(UINT Milliseconds) { return Milliseconds ? TIMERR_NOERROR : TIMERR_NOCANDO; }
UINT timeEndPeriod(UINT Milliseconds) { return Milliseconds ? TIMERR_NOERROR : TIMERR_NOCANDO; }

void Sleep(DWORD Milliseconds) {
    // Zero yields the time slice instead of sleeping.
    if (Milliseconds == 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

namespace win32_test {
void SetFakeTime(DWORD Now) {
    FakeNow = Now;
    FakeClock = true;
}
void AdvanceFakeTime(DWORD Milliseconds) { FakeNow += Milliseconds; }
void UseRealTime() { FakeClock = false; }
}  // namespace win32_test
