// Patterns of a plug-in, for the task manager's tests:
//
//   update 5     turns the page in UpdateData.Time frames: each frame it lists
//                the front background opaque and the back one over it, its
//                opacity rising; on the last frame it flips the page, copies
//                the new front onto the back, clears the scratch and hands
//                back to the built-in pattern (Type 0). UpdateI[0] counts.
//   effect 6     one step in each of the three registries; step k adds one to
//                EffectI[k - 1].
//   effect 8     registered for the first step only.
//   kind 9       a draw task that enters the list as the rectangle
//                {nArg[0], nArg[1], nArg[2], nArg[3]} in colour nArg[4].
#include "TovrelPlugin.h"
#include "foundation/DrawTask.h"
#include "managers/ITMAccessor.h"

using namespace nsTovrelLib;
using namespace nsTovrelLib::nsTaskManager;

namespace {

ITMAccessor* Accessor(INovelEngine* Engine) {
    SetTMAccessor(Engine);
    return GetTMAccessor();
}

void TurnPage(INovelEngine* Engine) {
    ITMAccessor* TM = Accessor(Engine);
    UpdateData* Data = TM->GetUpdateData();
    int* Frame = TM->GetUpdateI(0);
    ++*Frame;

    const unsigned int Front = TM->GetPage();
    DrawTask Old = (*TM->GetBG())[Front];
    DrawTask New = (*TM->GetBG())[1 - Front];
    const unsigned int Time = Data->Time ? Data->Time : 1;
    New.A = static_cast<unsigned char>(255u * static_cast<unsigned int>(*Frame) / Time);
    New.Z = Old.Z + 1;

    TM->ClearTaskList();
    TM->PushTaskList(Old);
    TM->PushTaskList(New);
    TM->SortTaskList();

    if (static_cast<unsigned int>(*Frame) >= Time) {
        TM->FlipPage();
        TM->SyncBackPage();
        TM->ClearTempVars();
        Data->Type = 0;
    }
}

template <int Step>
void CountStep(INovelEngine* Engine) {
    ++*Accessor(Engine)->GetEffectI(Step - 1);
}

void AsRectangle(INovelEngine* Engine, const DrawTask& Task) {
    DrawTask Rect(Task);
    Rect.Type = TYPE_RECT;
    Rect.RectPos = RECT{Task.nArg[0], Task.nArg[1], Task.nArg[2], Task.nArg[3]};
    Rect.RectColor = static_cast<COLORREF>(Task.nArg[4]);
    Accessor(Engine)->PushTaskListRaw(Rect);
}

}  // namespace

TOVREL_PLUGIN_MARKER

TOVREL_PLUGIN_REGISTRATION {
    RegisterPUpdate(5, &TurnPage);
    RegisterPEffect1(6, &CountStep<1>);
    RegisterPEffect2(6, &CountStep<2>);
    RegisterPEffect3(6, &CountStep<3>);
    RegisterPEffect1(8, &CountStep<1>);
    RegisterPAddDrawTaskFunc(9, &AsRectangle);
}
