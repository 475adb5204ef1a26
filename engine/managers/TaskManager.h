// The task manager: the background, the three characters, the named sprites
// and buttons (each a draw task per page), the frame's draw-task list, the
// current update pattern and screen effect, and the two exclusive sections
// BRCS (no button may be enabled) and BVCS (no button may be shown).
//
// Every setter writes the back page (1 - m_Page); only a page flip makes it
// visible. The fields are public: update patterns and effects work on them
// directly through the task-manager accessor, which hands plug-ins pointers
// into them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/Button.h"
#include "foundation/Sprite.h"
#include "foundation/mystr.h"
#include "managers/ITaskManager.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
class INovelEngine;
class IIOStream;

namespace nsTaskManager {

class TaskManager : public ITaskManager {
public:
    TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;
    virtual ~TaskManager() = default;

    // ITaskManager, in its order.
    void SetZMax(int ZMax) override;
    void SetZMin(int ZMin) override;
    void SetBGZ(int BGZ) override;
    void SetChZ1(int ChZ1) override;
    void SetChZ2(int ChZ2) override;
    void SetChZ3(int ChZ3) override;
    void SetBG(const DrawTask& Task) override;
    void SetLCh(const DrawTask& Task) override;
    void SetCCh(const DrawTask& Task) override;
    void SetRCh(const DrawTask& Task) override;
    void SetChPriority(unsigned int ChPriority) override;
    void SetChMargin(unsigned int ChMargin) override;

    void AddSprite(const char* SpriteName) override;
    bool SpriteExists(const char* SpriteName) const override;
    void SetAllSpritesShow(bool IsShow) override;
    void SetSpriteShow(const char* SpriteName, bool IsShow) override;
    void SetSpriteDrawTask(const char* SpriteName, const DrawTask& Task) override;
    void SetSpritePosition(const char* SpriteName, int X, int Y, int Z, unsigned char A) override;
    void MoveSprite(const char* SpriteName, int dX, int dY, int dZ, int dA) override;
    void SetSpriteGraphic(const char* SpriteName, const char* FileName, unsigned int BltType, int Left, int Top,
                          int Right, int Bottom, float ScalingX, float ScalingY, float Degree) override;
    void SetSpriteText(const char* SpriteName, const TextTokenSection& Text) override;

    void AddButton(const char* ButtonName) override;
    bool ButtonExists(const char* ButtonName) const override;
    void SetAllButtonsShow(bool IsShow) override;
    void SetButtonShow(const char* ButtonName, bool IsShow) override;
    void SetAllButtonsEnable(bool IsEnable) override;
    void SetButtonEnable(const char* ButtonName, bool IsEnable) override;
    void SetButtonDrawTask(const char* ButtonName, const DrawTask& Task) override;
    void SetButtonPosition(const char* ButtonName, int X, int Y, int Z, unsigned char A) override;
    void MoveButton(const char* ButtonName, int dX, int dY, int dZ, int dA) override;
    void SetButtonGraphic(const char* ButtonName, const char* FileName, unsigned int BltType, int NormalLeft,
                          int NormalTop, int NormalRight, int NormalBottom, int OnCursorLeft, int OnCursorTop,
                          int OnCursorRight, int OnCursorBottom, int OnHoldLeft, int OnHoldTop, int OnHoldRight,
                          int OnHoldBottom, int DisableLeft, int DisableTop, int DisableRight, int DisableBottom,
                          float ScalingX, float ScalingY, float Degree) override;
    void SetButtonClickRect(const char* ButtonName, int Left, int Top, int Right, int Bottom) override;
    void SetButtonDestLabel(const char* ButtonName, const char* Label) override;
    void SetButtonSE(const char* ButtonName, const char* OnCursorSE, const char* OnClickSE) override;

    int GetUpdateType() const override;
    void SetUpdateData(const UpdateData& Data) override;
    int GetEffectType() const override;
    void SetEffectData(const EffectData& Data) override;

    bool IsSEUsed(const char* Name) const override;
    bool IsGraphicUsed(const char* Name) const override;

    // For the engine object and the scenes.
    void SetNovelEngine(INovelEngine* Engine);
    std::vector<DrawTask>& GetTaskList() { return m_TaskList; }
    const std::vector<DrawTask>& GetTaskList() const { return m_TaskList; }

    void Init();
    // Every update and effect scratch value 0, every scratch string "".
    void ClearTempVars();
    void Save(IIOStream* Stream) const;
    // False, with the task manager as it was, when the record is cut short
    // or holds a page or a character priority out of range.
    bool Load(IIOStream* Stream);

    void EnterBRCS();
    void LeaveBRCS();
    void EnterBVCS();
    void LeaveBVCS();

    void UpdateButtons();

    void RunUpdatePattern();
    void RunEffectBeforeDraw();
    void RunEffectBeforeTextWindow();
    void RunEffectAfterTextWindow();

    // The page that every setter writes.
    unsigned int BackPage() const { return 1 - m_Page; }

    INovelEngine* m_Engine;
    int32_t m_ZMax;
    int32_t m_ZMin;
    int32_t m_BGZ;
    int32_t m_ChZ1;
    int32_t m_ChZ2;
    int32_t m_ChZ3;
    std::vector<DrawTask> m_TaskList;
    Sprite m_BG;
    Sprite m_LCh;
    Sprite m_CCh;
    Sprite m_RCh;
    std::map<std::string, Sprite> m_Sprites;
    std::map<std::string, Button> m_Buttons;
    uint32_t m_ChMargin;
    uint32_t m_ChPriority[2];  // by page
    uint32_t m_Page;           // the front page, 0 or 1
    UpdateData m_UpdateData;
    EffectData m_EffectData;
    std::map<std::string, bool> m_BRCSEnable;  // IsEnable of each button when BRCS began
    bool m_IsBRCS;
    std::map<std::string, bool> m_BVCSShow[2];  // IsShow of each button by page when BVCS began
    bool m_IsBVCS;

    // Scratch of the update patterns and the screen effects; never saved.
    int32_t UpdateI[4];
    uint8_t UpdateBy[4];
    mystr UpdateS[4];
    uint32_t UpdateDw[4];
    double UpdateD[4];
    COLORREF UpdateC[4];
    int32_t EffectI[4];
    uint8_t EffectBy[4];
    mystr EffectS[4];
    uint32_t EffectDw[4];
    double EffectD[4];
    COLORREF EffectC[4];

private:
    HWND Owner() const;
    void LoadGraphic(const char* FileName) const;

    Sprite& FindSprite(const char* SpriteName);
    Button& FindButton(const char* ButtonName);
    void ForbidInBRCS() const;
    void ForbidInBVCS() const;

    void SetStandardPicture(Sprite& Picture, const DrawTask& Task, const char* Format);
    void CheckSrcRect(const RECT& Rect, const char* Format, const char* Name) const;
    void CheckScaling(float ScalingX, float ScalingY, const char* Name) const;
    void SetPosition(DrawTask& Back, int X, int Y, int Z, unsigned char A) const;
    void Move(DrawTask& Back, int dX, int dY, int dZ, int dA) const;
};

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
