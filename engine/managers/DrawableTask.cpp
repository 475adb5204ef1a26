#include "managers/DrawableTask.h"

#include <map>

#include "foundation/PluginRegistry.h"

namespace nsTovrelLib {
namespace nsTaskManager {
namespace {

bool HasHook(const std::map<unsigned int, DrawTaskHookFunc>& Hooks, uint32_t Key) {
    const auto Found = Hooks.find(Key);
    return Found != Hooks.end() && Found->second;
}

// One of the engine's own kinds; a picture also needs a blit that is done.
bool IsDrawableEngineTask(const DrawTask& Task) {
    return Task.Type < TYPE_GRAPHIC || IsBuiltInBltType(Task.BltType) ||
           HasHook(Registries().PBltFuncMap, Task.BltType);
}

}  // namespace

bool IsDrawableListedTask(const DrawTask& Task) {
    if (Task.Type <= TYPE_GRAPHIC) return IsDrawableEngineTask(Task);
    return HasHook(Registries().PDrawTaskFuncMap, Task.Type);
}

bool IsDrawableHeldTask(const DrawTask& Task) {
    if (Task.Type <= TYPE_GRAPHIC) return IsDrawableEngineTask(Task);
    return HasHook(Registries().PAddDrawTaskFuncMap, Task.Type);
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
