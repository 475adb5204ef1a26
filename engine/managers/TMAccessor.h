// The one task-manager accessor of the program. It keeps nothing but the
// engine it was last pointed at, and works directly on that engine's task
// manager.
#pragma once
#include "managers/ITMAccessor.h"

namespace nsTovrelLib {
class INovelEngine;

namespace nsTaskManager {
class TaskManager;

class TMAccessor : public ITMAccessor {
public:
    constexpr TMAccessor() : m_Engine(nullptr) {}
    TMAccessor(const TMAccessor&) = delete;
    TMAccessor& operator=(const TMAccessor&) = delete;

    void ClearTaskList() override;
    void SortTaskList() override;
    void SyncBackPage() override;
    void PushTaskList(const DrawTask& PushTask) override;
    void PushTaskListRaw(const DrawTask& PushTask) override;
    void GetTaskList(unsigned int* Count, DrawTask** Tasks) override;

    Sprite* GetBG() override;
    Sprite* GetLCh() override;
    Sprite* GetCCh() override;
    Sprite* GetRCh() override;
    void GetSprites(unsigned int* Count, Sprite** Sprites) override;
    Sprite* GetSprite(const char* SpriteName) override;
    void GetButtons(unsigned int* Count, Button** Buttons) override;
    Button* GetButton(const char* ButtonName) override;

    void LayoutCharacters() override;
    void FlipPage() override;
    unsigned int GetPage() override;

    EffectData* GetEffectData() override;
    UpdateData* GetUpdateData() override;
    void ClearTempVars() override;
    int* GetUpdateI(int Index) override;
    unsigned char* GetUpdateBy(int Index) override;
    mystr* GetUpdateS(int Index) override;
    uint32_t* GetUpdateDw(int Index) override;
    double* GetUpdateD(int Index) override;
    COLORREF* GetUpdateC(int Index) override;
    int* GetEffectI(int Index) override;
    unsigned char* GetEffectBy(int Index) override;
    mystr* GetEffectS(int Index) override;
    uint32_t* GetEffectDw(int Index) override;
    double* GetEffectD(int Index) override;
    COLORREF* GetEffectC(int Index) override;

    // Null until SetTMAccessor is first called.
    INovelEngine* m_Engine;

private:
    // The engine's task manager; without an engine or a task manager the
    // program ends with the name of the operation asked.
    TaskManager& Manager(const char* Operation) const;
    // Index must be 0 to 3.
    template <typename T>
    T* Scratch(T (&Array)[4], int Index, const char* Operation) const;
};

// Built before the program's entry point runs; never deleted.
extern TMAccessor g_TMAccessor;

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
