// Update pattern 0, the engine's own: the characters laid out and the front
// page of every picture in the draw-task list, sorted by depth. It works
// through the task-manager accessor exactly as a plug-in pattern does.
#pragma once

namespace nsTovrelLib {
class INovelEngine;

namespace nsTaskManager {

void BuiltInUpdatePattern(INovelEngine* Engine);

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
