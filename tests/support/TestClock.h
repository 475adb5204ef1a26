// The clock of timeGetTime, held by a test: it stands at Start and moves only
// when the test moves it; the real clock comes back when it goes. Plug-ins
// read the same clock, since they take timeGetTime from their host.
#pragma once
#include "win32/WinTimeTestHooks.h"

namespace tovrel_test {

class TestClock {
public:
    explicit TestClock(DWORD Start = 0) { win32_test::SetFakeTime(Start); }
    ~TestClock() { win32_test::UseRealTime(); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void Set(DWORD Now) { win32_test::SetFakeTime(Now); }
    void Advance(DWORD Milliseconds) { win32_test::AdvanceFakeTime(Milliseconds); }
};

}  // namespace tovrel_test
