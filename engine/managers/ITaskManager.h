// The task manager's face for commands. Plug-in commands reach it through
// INovelEngine::GetTaskManager, so the operations keep this order; there is
// no destructor slot (the engine owns the object and deletes it as its class).
#pragma once
#include "foundation/DrawTask.h"
#include "foundation/EffectData.h"
#include "foundation/TextTokenSection.h"
#include "foundation/UpdateData.h"

namespace nsTovrelLib {
namespace nsTaskManager {

// Every operation is pure, and the destructor is protected and not virtual, so no caller can
// delete the object through this type.
class ITaskManager {
public:
    virtual void SetZMax(int ZMax) = 0;
    virtual void SetZMin(int ZMin) = 0;
    // LayoutCharacters copies the task manager's background depth into the background picture's Z
    // on both pages, and sets no other field of the background.
    virtual void SetBGZ(int BGZ) = 0;
    // These are the three character depths, lowest first. LayoutCharacters hands them out in the
    // order the priority picks: with priority 1, left gets ChZ1, right gets ChZ2 and centre gets
    // ChZ3.
    virtual void SetChZ1(int ChZ1) = 0;
    virtual void SetChZ2(int ChZ2) = 0;
    virtual void SetChZ3(int ChZ3) = 0;
    virtual void SetBG(const DrawTask& Task) = 0;
    virtual void SetLCh(const DrawTask& Task) = 0;
    virtual void SetCCh(const DrawTask& Task) = 0;
    virtual void SetRCh(const DrawTask& Task) = 0;
    // LayoutCharacters reads the front page's priority for both pages and knows only 0 to 5. With
    // any other value it leaves every character depth as it was.
    virtual void SetChPriority(unsigned int ChPriority) = 0;
    // LayoutCharacters puts the left character's X at this margin and ends the right character
    // this far from the screen's right edge. On an 800-wide screen, a margin of 900 starts the
    // right one at -100 minus its scaled width.
    virtual void SetChMargin(unsigned int ChMargin) = 0;

    // The accessor looks sprites up by this name. It treats a null name as the empty one and ends
    // the program on a name it does not hold; buttons are looked up the same way.
    virtual void AddSprite(const char* SpriteName) = 0;
    virtual bool SpriteExists(const char* SpriteName) const = 0;
    virtual void SetAllSpritesShow(bool IsShow) = 0;
    virtual void SetSpriteShow(const char* SpriteName, bool IsShow) = 0;
    virtual void SetSpriteDrawTask(const char* SpriteName, const DrawTask& Task) = 0;
    // A task whose A is 0, like a hidden one, is kept out of the draw list by PushTaskList.
    virtual void SetSpritePosition(const char* SpriteName, int X, int Y, int Z, unsigned char A) = 0;
    virtual void MoveSprite(const char* SpriteName, int dX, int dY, int dZ, int dA) = 0;
    virtual void SetSpriteGraphic(const char* SpriteName, const char* FileName, unsigned int BltType, int Left, int Top,
                                  int Right, int Bottom, float ScalingX, float ScalingY, float Degree) = 0;
    virtual void SetSpriteText(const char* SpriteName, const TextTokenSection& Text) = 0;

    virtual void AddButton(const char* ButtonName) = 0;
    virtual bool ButtonExists(const char* ButtonName) const = 0;
    virtual void SetAllButtonsShow(bool IsShow) = 0;
    virtual void SetButtonShow(const char* ButtonName, bool IsShow) = 0;
    virtual void SetAllButtonsEnable(bool IsEnable) = 0;
    virtual void SetButtonEnable(const char* ButtonName, bool IsEnable) = 0;
    virtual void SetButtonDrawTask(const char* ButtonName, const DrawTask& Task) = 0;
    virtual void SetButtonPosition(const char* ButtonName, int X, int Y, int Z, unsigned char A) = 0;
    virtual void MoveButton(const char* ButtonName, int dX, int dY, int dZ, int dA) = 0;
    // The four source rectangles come in the order Normal, OnCursor, OnHold, Disable.
    virtual void SetButtonGraphic(const char* ButtonName, const char* FileName, unsigned int BltType, int NormalLeft,
                                  int NormalTop, int NormalRight, int NormalBottom, int OnCursorLeft, int OnCursorTop,
                                  int OnCursorRight, int OnCursorBottom, int OnHoldLeft, int OnHoldTop, int OnHoldRight,
                                  int OnHoldBottom, int DisableLeft, int DisableTop, int DisableRight,
                                  int DisableBottom, float ScalingX, float ScalingY, float Degree) = 0;
    virtual void SetButtonClickRect(const char* ButtonName, int Left, int Top, int Right, int Bottom) = 0;
    virtual void SetButtonDestLabel(const char* ButtonName, const char* Label) = 0;
    virtual void SetButtonSE(const char* ButtonName, const char* OnCursorSE, const char* OnClickSE) = 0;

    // The accessor hands out these same pattern records by address, together with four scratch
    // slots of each kind for the update and for the effect.
    virtual int GetUpdateType() const = 0;
    virtual void SetUpdateData(const UpdateData& Data) = 0;
    virtual int GetEffectType() const = 0;
    virtual void SetEffectData(const EffectData& Data) = 0;

    // Whether a file may be released: some button still sounds it, or some
    // picture still shows it.
    virtual bool IsSEUsed(const char* Name) const = 0;
    virtual bool IsGraphicUsed(const char* Name) const = 0;

protected:
    ~ITaskManager() = default;
};

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
