// The parameters of the current screen effect; Type 0 is no effect, other
// types name a pattern that a plug-in registered.
#pragma once
#include <cstddef>
#include <cstdint>

#include "mystr.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
namespace nsTaskManager {

struct EffectData {
    EffectData();
    void Init();

    int32_t Type;
    uint32_t Time;   // read only by plug-in patterns
    COLORREF Color;  // read only by plug-in patterns
    int32_t nArg[10];
    mystr strArg[10];
};

static_assert(offsetof(EffectData, Type) == 0);
static_assert(offsetof(EffectData, Time) == 4);
static_assert(offsetof(EffectData, Color) == 8);
static_assert(offsetof(EffectData, nArg) == 12);
static_assert(offsetof(EffectData, strArg) >= 12 + 10 * sizeof(int32_t));

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
