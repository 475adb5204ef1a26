// Kind 7 and blit type 3, each written to the engine's log stream.
//
//   kind 7: "kind 7 at <X> of <tasks in the list>", then appends nArg[0]
//           one-pixel rectangles side by side to the list, after making the
//           list move to new storage.
//   blt 3:  "blt 3 <FileName> <X> <Y> <A>".
#include <vector>

#include "TovrelPlugin.h"
#include "foundation/DrawTask.h"
#include "foundation/INovelEngine.h"
#include "foundation/ITextStream.h"
#include "managers/TaskManager.h"

using namespace nsTovrelLib;
using nsTaskManager::DrawTask;

namespace {

void DrawKind7(INovelEngine* Engine, const DrawTask& Task) {
    std::vector<DrawTask>& List = static_cast<nsTaskManager::TaskManager*>(Engine->GetTaskManager())->GetTaskList();
    Engine->GetTextStream()->Print("kind 7 at %d of %u\n", int(Task.X), unsigned(List.size()));
    List.reserve(List.capacity() * 2 + 8);
    for (int i = 0; i < Task.nArg[0]; ++i) {
        DrawTask Rect;
        Rect.Type = nsTaskManager::TYPE_RECT;
        Rect.RectPos = RECT{i, 0, i + 1, 1};
        List.push_back(Rect);
    }
}

void BltType3(INovelEngine* Engine, const DrawTask& Task) {
    Engine->GetTextStream()->Print("blt 3 %s %d %d %u\n", Task.FileName.c_str(), int(Task.X), int(Task.Y),
                                   unsigned(Task.A));
}

}  // namespace

TOVREL_PLUGIN_MARKER

TOVREL_PLUGIN_REGISTRATION {
    RegisterPDrawTaskFunc(7, &DrawKind7);
    RegisterPBltFunc(3, &BltType3);
}
