/*
 * Rebuilds the task list for one frame. It points the shared task-manager accessor at Engine,
 * empties the list and lays out the characters. It then pushes the Page entry of the background,
 * the three character pictures, every sprite and every button's sprite, and sorts the list.
 */
#include "BuiltInUpdatePattern.h"

#include <vector>

#include "managers/ITMAccessor.h"

namespace nsTovrelLib {
namespace nsTaskManager {

void BuiltInUpdatePattern(INovelEngine* Engine) {
    SetTMAccessor(Engine);
    ITMAccessor* TM = GetTMAccessor();

    TM->ClearTaskList();
    const unsigned int Page = TM->GetPage();
    TM->LayoutCharacters();

    for (Sprite* Picture : {TM->GetBG(), TM->GetLCh(), TM->GetCCh(), TM->GetRCh()}) TM->PushTaskList((*Picture)[Page]);

    // As many sprites and buttons as the script made: ask for the number first.
    unsigned int Count = 0;
    TM->GetSprites(&Count, nullptr);
    std::vector<Sprite*> Sprites(Count);
    // The second call is skipped at zero, because a null array is how the count is asked for.
    if (Count) TM->GetSprites(&Count, Sprites.data());
    for (Sprite* Item : Sprites) TM->PushTaskList((*Item)[Page]);

    Count = 0;
    TM->GetButtons(&Count, nullptr);
    std::vector<Button*> Buttons(Count);
    if (Count) TM->GetButtons(&Count, Buttons.data());
    for (Button* Item : Buttons) TM->PushTaskList(Item->Sprite[Page]);

    TM->SortTaskList();
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
