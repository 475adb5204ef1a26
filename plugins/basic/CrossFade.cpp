#include "CrossFade.h"

#include <vector>

#include "MediaFormat.h"
#include "foundation/INovelEngine.h"
#include "foundation/UpdateData.h"
#include "managers/ITMAccessor.h"
#include "managers/ITaskManager.h"
#include "win32/WinTime.h"

namespace nsBasicPlugin {
namespace {

using nsTovrelLib::nsTaskManager::Button;
using nsTovrelLib::nsTaskManager::DrawTask;
using nsTovrelLib::nsTaskManager::ITMAccessor;
using nsTovrelLib::nsTaskManager::Sprite;

// Calls Visit with every picture as the built-in pattern takes them: the
// background first, then the characters, the sprites and the buttons.
template <class Visitor>
void ForEachPicture(ITMAccessor* TM, Visitor Visit) {
    Visit(TM->GetBG(), true);
    for (Sprite* Picture : {TM->GetLCh(), TM->GetCCh(), TM->GetRCh()}) Visit(Picture, false);

    unsigned int Count = 0;
    TM->GetSprites(&Count, nullptr);
    std::vector<Sprite*> Sprites(Count);
    if (Count) TM->GetSprites(&Count, Sprites.data());
    for (Sprite* Item : Sprites) Visit(Item, false);

    Count = 0;
    TM->GetButtons(&Count, nullptr);
    std::vector<Button*> Buttons(Count);
    if (Count) TM->GetButtons(&Count, Buttons.data());
    for (Button* Item : Buttons) Visit(&Item->Sprite, false);
}

// During a fade, a picture that is the same on both pages is drawn once at
// full strength; one that changes fades out while its successor fades in by
// Weight out of 255. The old background stays at full strength under the new
// one, so that the screen never darkens half-way.
void PushFade(ITMAccessor* TM, unsigned int Weight) {
    const unsigned int Front = TM->GetPage(), Back = 1 - Front;
    auto Push = [TM](const DrawTask& Task, unsigned int Strength) {
        DrawTask Faded = Task;
        Faded.A = static_cast<BYTE>(Task.A * Strength / 255);
        TM->PushTaskList(Faded);
    };
    ForEachPicture(TM, [&](Sprite* Picture, bool IsBackground) {
        const DrawTask& Old = (*Picture)[Front];
        const DrawTask& New = (*Picture)[Back];
        if (Old == New) {
            Push(Old, 255);
            return;
        }
        Push(Old, IsBackground ? 255 : 255 - Weight);
        Push(New, Weight);
    });
}

// Every picture of one page at full strength.
void PushPage(ITMAccessor* TM, unsigned int Page) {
    ForEachPicture(TM, [&](Sprite* Picture, bool) { TM->PushTaskList((*Picture)[Page]); });
}

}  // namespace

void CrossFade::Flip(nsTovrelLib::INovelEngine* Engine) {
    SetTMAccessor(Engine);
    ITMAccessor* TM = GetTMAccessor();
    TM->FlipPage();
    TM->SyncBackPage();
}

void CrossFade::Start(nsTovrelLib::INovelEngine* Engine, uint32_t Milliseconds) {
    nsTovrelLib::nsTaskManager::UpdateData Fade;
    Fade.Type = kCrossFadeUpdate;
    Fade.Time = Milliseconds;
    Engine->GetTaskManager()->SetUpdateData(Fade);
    SetTMAccessor(Engine);
    *GetTMAccessor()->GetUpdateI(0) = 1;
    *GetTMAccessor()->GetUpdateDw(0) = timeGetTime();
}

void CrossFade::Run(nsTovrelLib::INovelEngine* Engine) {
    SetTMAccessor(Engine);
    ITMAccessor* TM = GetTMAccessor();
    int* Begun = TM->GetUpdateI(0);
    uint32_t* Begin = TM->GetUpdateDw(0);
    const uint32_t Now = timeGetTime();
    if (*Begun != 1) {
        *Begun = 1;
        *Begin = Now;
    }
    const uint64_t Length = TM->GetUpdateData()->Time;
    const uint64_t Elapsed = static_cast<uint32_t>(Now - *Begin);

    TM->ClearTaskList();
    TM->LayoutCharacters();
    if (Elapsed >= Length) {
        Flip(Engine);
        *Begun = 0;
        TM->GetUpdateData()->Type = 0;
        PushPage(TM, TM->GetPage());
    } else {
        PushFade(TM, static_cast<unsigned int>(255u * Elapsed / Length));
    }
    TM->SortTaskList();
}

}  // namespace nsBasicPlugin
