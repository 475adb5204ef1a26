// Whether a draw task read from a record can be drawn without stopping the
// program: a kind or blit type that no loaded plug-in registered is fatal
// when drawn, so a record that brings one is refused when it is read.
#pragma once
#include <cstdint>

#include "foundation/DrawTask.h"

namespace nsTovrelLib {
namespace nsTaskManager {

// The blit types the draw manager does itself (3 is left to plug-ins).
constexpr bool IsBuiltInBltType(uint32_t BltType) { return BltType <= 6 && BltType != 3; }

// A task of the draw list: the draw manager draws it as it stands.
bool IsDrawableListedTask(const DrawTask& Task);

// A task that a sprite, button or standard picture holds: each frame it is
// pushed onto the list, and a plug-in kind goes through that kind's add hook.
bool IsDrawableHeldTask(const DrawTask& Task);

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
