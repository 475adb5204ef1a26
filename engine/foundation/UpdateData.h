// The parameters of the current update pattern; Type 0 is the built-in
// pattern, other types name a pattern that a plug-in registered.
#pragma once
#include <cstddef>
#include <cstdint>

#include "mystr.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
namespace nsTaskManager {

struct UpdateData {
    UpdateData();
    void Init();

    int32_t Type;
    uint32_t Time;   // read only by plug-in patterns
    COLORREF Color;  // read only by plug-in patterns
    int32_t nArg[10];
    mystr strArg[10];
};

static_assert(offsetof(UpdateData, Type) == 0);
static_assert(offsetof(UpdateData, Time) == 4);
static_assert(offsetof(UpdateData, Color) == 8);
static_assert(offsetof(UpdateData, nArg) == 12);
static_assert(offsetof(UpdateData, strArg) >= 12 + 10 * sizeof(int32_t));

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
