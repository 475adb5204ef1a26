// A clock that tests set: timeGetTime answers the set time until
// UseRealTime. The product never calls these.
#pragma once
#include "win32/windows_types.h"

namespace win32_test {

void SetFakeTime(DWORD Now);
void AdvanceFakeTime(DWORD Milliseconds);
void UseRealTime();

}  // namespace win32_test
