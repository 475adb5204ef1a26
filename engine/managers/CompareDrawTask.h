// The order of the draw-task list: by depth, then by the second depth, then
// the more opaque first. The list is drawn in this order, so what sorts later
// lies on top.
#pragma once
#include "foundation/DrawTask.h"

namespace nsTovrelLib {
namespace nsTaskManager {

// True when a comes before b.
bool CompareDrawTask(const DrawTask& a, const DrawTask& b);

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
