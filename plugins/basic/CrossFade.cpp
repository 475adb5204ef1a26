#include "CrossFade.h"

#include <vector>

#include "MediaFormat.h"
#include "managers/ITMAccessor.h"

namespace nsBasicPlugin {
namespace {

using nsTovrelLib::nsTaskManager::Button;
using nsTovrelLib::nsTaskManager::DrawTask;
using nsTovrelLib::nsTaskManager::ITMAccessor;
using nsTovrelLib::nsTaskManager::Sprite;

// Every picture of one page, as the built-in pattern takes them, with its
// alpha weighted by Weight out of 255.
void PushPage(ITMAccessor* TM, unsigned int Page, unsigned int Weight) {
    auto Push = [&](const DrawTask& Task) {
        DrawTask Faded = Task;
        Faded.A = static_cast<BYTE>(Task.A * Weight / 255);
        TM->PushTaskList(Faded);
    };
    for (Sprite* Picture : {TM->GetBG(), TM->GetLCh(), TM->GetCCh(), TM->GetRCh()}) Push((*Picture)[Page]);

    unsigned int Count = 0;
    TM->GetSprites(&Count, nullptr);
    std::vector<Sprite*> Sprites(Count);
    if (Count) TM->GetSprites(&Count, Sprites.data());
    for (Sprite* Item : Sprites) Push((*Item)[Page]);

    Count = 0;
    TM->GetButtons(&Count, nullptr);
    std::vector<Button*> Buttons(Count);
    if (Count) TM->GetButtons(&Count, Buttons.data());
    for (Button* Item : Buttons) Push(Item->Sprite[Page]);
}

}  // namespace

void CrossFade::Flip(nsTovrelLib::INovelEngine* Engine) {
    SetTMAccessor(Engine);
    ITMAccessor* TM = GetTMAccessor();
    TM->FlipPage();
    TM->SyncBackPage();
}

void CrossFade::Run(nsTovrelLib::INovelEngine* Engine) {
    SetTMAccessor(Engine);
    ITMAccessor* TM = GetTMAccessor();
    int* Shown = TM->GetUpdateI(0);
    const unsigned int Frames = TM->GetUpdateData()->Time;

    TM->ClearTaskList();
    TM->LayoutCharacters();
    ++*Shown;
    if (*Shown <= 0 || static_cast<unsigned int>(*Shown) >= Frames) {
        Flip(Engine);
        *Shown = 0;
        TM->GetUpdateData()->Type = 0;
        PushPage(TM, TM->GetPage(), 255);
    } else {
        const unsigned int In = 255u * static_cast<unsigned int>(*Shown) / Frames;
        PushPage(TM, TM->GetPage(), 255 - In);
        PushPage(TM, 1 - TM->GetPage(), In);
    }
    TM->SortTaskList();
}

}  // namespace nsBasicPlugin
