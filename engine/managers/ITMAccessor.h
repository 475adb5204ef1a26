// The task manager's face for update patterns, screen effects and the dumps:
// the draw-task list, both pages of every picture, the page flip and the
// patterns' scratch variables. Plug-ins call it through its table of
// operations, so the order below is fixed and there is no destructor slot.
//
// Pointers it hands out point into the task manager. A task's address holds
// until the list is next appended to or cleared (a sort moves tasks between
// addresses); a sprite's or button's until the task manager is reset or
// loads a save slot.
#pragma once
#include <cstdint>

#include "foundation/Button.h"
#include "foundation/DrawTask.h"
#include "foundation/EffectData.h"
#include "foundation/Sprite.h"
#include "foundation/UpdateData.h"
#include "foundation/mystr.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
class INovelEngine;

namespace nsTaskManager {

class ITMAccessor {
public:
    // 0 to 5: the draw-task list.
    virtual void ClearTaskList() = 0;
    // By depth; tasks that sort equal keep the order they were pushed in.
    virtual void SortTaskList() = 0;
    // The front page of every picture, and its character priority, onto the
    // back page.
    virtual void SyncBackPage() = 0;
    // Appends a copy of a task that would show something; a plug-in kind goes
    // to the hook registered for it, which decides for itself.
    virtual void PushTaskList(const DrawTask& PushTask) = 0;
    // Appends a copy, whatever it holds.
    virtual void PushTaskListRaw(const DrawTask& PushTask) = 0;
    // Writes the number of tasks, then one address per task into Tasks, which
    // must have room for all of them. A null Tasks takes only the number.
    virtual void GetTaskList(unsigned int* Count, DrawTask** Tasks) = 0;

    // 6 to 13: the pictures. The arrays are filled as by GetTaskList, in name
    // order; a name the task manager does not hold ends the program.
    virtual Sprite* GetBG() = 0;
    virtual Sprite* GetLCh() = 0;
    virtual Sprite* GetCCh() = 0;
    virtual Sprite* GetRCh() = 0;
    virtual void GetSprites(unsigned int* Count, Sprite** Sprites) = 0;
    virtual Sprite* GetSprite(const char* SpriteName) = 0;
    virtual void GetButtons(unsigned int* Count, Button** Buttons) = 0;
    virtual Button* GetButton(const char* ButtonName) = 0;

    // 14 to 16: the characters stand on the bottom edge, the depths of the
    // standard pictures follow the settings; on both pages.
    virtual void LayoutCharacters() = 0;
    // The back page becomes the front page.
    virtual void FlipPage() = 0;
    virtual unsigned int GetPage() = 0;

    // 17 to 31: the current pattern records and their scratch variables. An
    // Index outside 0 to 3 ends the program.
    virtual EffectData* GetEffectData() = 0;
    virtual UpdateData* GetUpdateData() = 0;
    virtual void ClearTempVars() = 0;
    virtual int* GetUpdateI(int Index) = 0;
    virtual unsigned char* GetUpdateBy(int Index) = 0;
    virtual mystr* GetUpdateS(int Index) = 0;
    virtual uint32_t* GetUpdateDw(int Index) = 0;
    virtual double* GetUpdateD(int Index) = 0;
    virtual COLORREF* GetUpdateC(int Index) = 0;
    virtual int* GetEffectI(int Index) = 0;
    virtual unsigned char* GetEffectBy(int Index) = 0;
    virtual mystr* GetEffectS(int Index) = 0;
    virtual uint32_t* GetEffectDw(int Index) = 0;
    virtual double* GetEffectD(int Index) = 0;
    virtual COLORREF* GetEffectC(int Index) = 0;

protected:
    // The one accessor lives for the whole run and is never deleted.
    ~ITMAccessor() = default;
};

}  // namespace nsTaskManager
}  // namespace nsTovrelLib

extern "C" {
// The one accessor of the program; always the same address.
nsTovrelLib::nsTaskManager::ITMAccessor* GetTMAccessor();
// Points the accessor at an engine; a plug-in calls it with the engine its
// callback received before it uses the accessor.
void SetTMAccessor(nsTovrelLib::INovelEngine* Engine);
}
