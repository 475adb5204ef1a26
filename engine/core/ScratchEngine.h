// An engine that nothing else sees, for reading a file through the managers'
// own readers before the file is let near the real engine: fresh tables, an
// empty command list, fresh task and text managers, and back-ends that load
// and play nothing. It lends the real engine's window, log stream and input
// manager, which the readers only ever ask for.
#pragma once
#include <memory>
#include <vector>

#include "foundation/CommandHeap.h"
#include "foundation/INovelEngine.h"
#include "foundation/SingleHeap.h"
#include "managers/TaskManager.h"
#include "managers/TextManager.h"

namespace nsTovrelLib {

namespace nsSoundManager {
class BaseSoundManager;
}
namespace nsDrawManager {
class BaseDrawManager;
}

class ScratchEngine final : public INovelEngine {
public:
    explicit ScratchEngine(INovelEngine& Real);
    ~ScratchEngine();
    ScratchEngine(const ScratchEngine&) = delete;
    ScratchEngine& operator=(const ScratchEngine&) = delete;

    // Does nothing: there is nothing to start again.
    void Reset() override {}
    const ISingleHeap* GetLabelHeap() const override { return &m_LabelHeap; }
    ISingleHeap* GetLabelHeap() override { return &m_LabelHeap; }
    const ISingleHeap* GetLocalVariableHeap() const override { return &m_LocalVariableHeap; }
    ISingleHeap* GetLocalVariableHeap() override { return &m_LocalVariableHeap; }
    const ISingleHeap* GetGlobalVariableHeap() const override { return &m_GlobalVariableHeap; }
    ISingleHeap* GetGlobalVariableHeap() override { return &m_GlobalVariableHeap; }
    const ISingleHeap* GetSymbolHeap() const override { return &m_SymbolHeap; }
    ISingleHeap* GetSymbolHeap() override { return &m_SymbolHeap; }
    const ICommandHeap* GetCommandHeap() const override { return &m_CommandHeap; }
    ICommandHeap* GetCommandHeap() override { return &m_CommandHeap; }
    const nsTaskManager::ITaskManager* GetTaskManager() const override { return &m_TaskManager; }
    nsTaskManager::ITaskManager* GetTaskManager() override { return &m_TaskManager; }
    const nsTextManager::ITextManager* GetTextManager() const override { return &m_TextManager; }
    nsTextManager::ITextManager* GetTextManager() override { return &m_TextManager; }
    const ITextStream* GetTextStream() const override;
    ITextStream* GetTextStream() override;
    const IInputManager* GetInputManager() const override;
    IInputManager* GetInputManager() override;
    const nsSoundManager::ISoundManager* GetSoundManager() const override;
    nsSoundManager::ISoundManager* GetSoundManager() override;
    const nsDrawManager::IDrawManager* GetDrawManager() const override;
    nsDrawManager::IDrawManager* GetDrawManager() override;
    HWND GetWindowHandle() override { return m_Real.GetWindowHandle(); }
    int GetSceneID() override { return m_SceneID; }
    void SetSceneID(int ID) override { m_SceneID = ID; }
    void PushSceneID(int ID) override { m_SceneID = ID; }
    bool IsSystemMenuEnabled() override { return m_SystemMenuEnabled; }
    void SetSystemMenuEnabled(bool Enabled) override { m_SystemMenuEnabled = Enabled; }
    bool IsSEUsed(const char*) const override { return false; }
    bool IsBGMUsed(const char*) const override { return false; }
    bool IsVoiceUsed(const char*) const override { return false; }
    bool IsGraphicUsed(const char*) const override { return false; }
    // No files: each answers false and leaves the stream alone.
    bool SaveLocalData(const char*, IIOStream*) override { return false; }
    bool LoadLocalData(const char*, IIOStream*) override { return false; }
    bool LinkObject(const char*, IIOStream*) override { return false; }
    // Takes Stream over like any engine; the spare stream starts as none.
    void SetIOStream(IIOStream* Stream) override;
    IIOStream* GetIOStream() override { return m_IOStream.get(); }

private:
    INovelEngine& m_Real;
    SingleHeap m_LabelHeap;
    SingleHeap m_LocalVariableHeap;
    SingleHeap m_GlobalVariableHeap;
    SingleHeap m_SymbolHeap;
    CommandHeap m_CommandHeap;
    nsTaskManager::TaskManager m_TaskManager;
    nsTextManager::TextManager m_TextManager;
    std::unique_ptr<nsSoundManager::BaseSoundManager> m_SoundManager;
    std::unique_ptr<nsDrawManager::BaseDrawManager> m_DrawManager;
    std::unique_ptr<IIOStream> m_IOStream;
    int m_SceneID = SCENE_NORMAL;
    bool m_SystemMenuEnabled = true;
};

}  // namespace nsTovrelLib
