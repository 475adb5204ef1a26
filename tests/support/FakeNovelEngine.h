// An engine for tests: real tables and a real command list, a recording log
// stream, and whatever managers a test hands it (none by default).
#pragma once
#include <vector>

#include "foundation/CommandHeap.h"
#include "foundation/INovelEngine.h"
#include "foundation/SingleHeap.h"
#include "support/RecordingTextStream.h"

namespace tovrel_test {

class FakeNovelEngine : public nsTovrelLib::INovelEngine {
public:
    FakeNovelEngine();
    ~FakeNovelEngine();
    FakeNovelEngine(const FakeNovelEngine&) = delete;
    FakeNovelEngine& operator=(const FakeNovelEngine&) = delete;

    // Initialises the command list, empties the local variables and brings
    // the scene stack and the system-menu flag back to their first state.
    void Reset() override;

    const nsTovrelLib::ISingleHeap* GetLabelHeap() const override { return &m_LabelHeap; }
    nsTovrelLib::ISingleHeap* GetLabelHeap() override { return &m_LabelHeap; }
    const nsTovrelLib::ISingleHeap* GetLocalVariableHeap() const override { return &m_LocalVariableHeap; }
    nsTovrelLib::ISingleHeap* GetLocalVariableHeap() override { return &m_LocalVariableHeap; }
    const nsTovrelLib::ISingleHeap* GetGlobalVariableHeap() const override { return &m_GlobalVariableHeap; }
    nsTovrelLib::ISingleHeap* GetGlobalVariableHeap() override { return &m_GlobalVariableHeap; }
    const nsTovrelLib::ISingleHeap* GetSymbolHeap() const override { return &m_SymbolHeap; }
    nsTovrelLib::ISingleHeap* GetSymbolHeap() override { return &m_SymbolHeap; }
    const nsTovrelLib::ICommandHeap* GetCommandHeap() const override { return &m_CommandHeap; }
    nsTovrelLib::ICommandHeap* GetCommandHeap() override { return &m_CommandHeap; }

    const nsTovrelLib::nsTaskManager::ITaskManager* GetTaskManager() const override { return m_TaskManager; }
    nsTovrelLib::nsTaskManager::ITaskManager* GetTaskManager() override { return m_TaskManager; }
    const nsTovrelLib::nsTextManager::ITextManager* GetTextManager() const override { return m_TextManager; }
    nsTovrelLib::nsTextManager::ITextManager* GetTextManager() override { return m_TextManager; }
    const nsTovrelLib::ITextStream* GetTextStream() const override { return m_TextStream; }
    nsTovrelLib::ITextStream* GetTextStream() override { return m_TextStream; }
    const nsTovrelLib::IInputManager* GetInputManager() const override { return m_InputManager; }
    nsTovrelLib::IInputManager* GetInputManager() override { return m_InputManager; }
    const nsTovrelLib::nsSoundManager::ISoundManager* GetSoundManager() const override { return m_SoundManager; }
    nsTovrelLib::nsSoundManager::ISoundManager* GetSoundManager() override { return m_SoundManager; }
    const nsTovrelLib::nsDrawManager::IDrawManager* GetDrawManager() const override { return m_DrawManager; }
    nsTovrelLib::nsDrawManager::IDrawManager* GetDrawManager() override { return m_DrawManager; }

    HWND GetWindowHandle() override { return m_WindowHandle; }
    // An empty scene stack ends the program, as in the real engines.
    int GetSceneID() override;
    void SetSceneID(int ID) override;
    void PushSceneID(int ID) override { m_SceneStack.push_back(ID); }
    bool IsSystemMenuEnabled() override { return m_SystemMenuEnabled; }
    void SetSystemMenuEnabled(bool Enabled) override { m_SystemMenuEnabled = Enabled; }

    bool IsSEUsed(const char*) const override { return false; }
    bool IsBGMUsed(const char*) const override { return false; }
    bool IsVoiceUsed(const char*) const override { return false; }
    bool IsGraphicUsed(const char*) const override { return false; }

    // No file work: each answers false.
    bool SaveLocalData(const char*, nsTovrelLib::IIOStream*) override { return false; }
    bool LoadLocalData(const char*, nsTovrelLib::IIOStream*) override { return false; }
    bool LinkObject(const char*, nsTovrelLib::IIOStream*) override { return false; }

    // Owns the stream; handing over the stream it holds changes nothing.
    void SetIOStream(nsTovrelLib::IIOStream* Stream) override;
    nsTovrelLib::IIOStream* GetIOStream() override { return m_IOStream; }

    // The concrete parts, for the test to set up and inspect.
    nsTovrelLib::SingleHeap& LabelHeap() { return m_LabelHeap; }
    nsTovrelLib::SingleHeap& LocalVariableHeap() { return m_LocalVariableHeap; }
    nsTovrelLib::SingleHeap& GlobalVariableHeap() { return m_GlobalVariableHeap; }
    nsTovrelLib::SingleHeap& SymbolHeap() { return m_SymbolHeap; }
    nsTovrelLib::CommandHeap& Commands() { return m_CommandHeap; }
    std::vector<int>& SceneStack() { return m_SceneStack; }
    int ResetCount() const { return m_ResetCount; }

    // What the engine's own log stream received (unless another was set).
    RecordingTextStream& Log() { return m_Log; }

    // None of these is owned; null puts the default back where there is one.
    void SetTextStream(nsTovrelLib::ITextStream* Stream) { m_TextStream = Stream ? Stream : &m_Log; }
    void SetTaskManager(nsTovrelLib::nsTaskManager::ITaskManager* Manager) { m_TaskManager = Manager; }
    void SetTextManager(nsTovrelLib::nsTextManager::ITextManager* Manager) { m_TextManager = Manager; }
    void SetInputManager(nsTovrelLib::IInputManager* Manager) { m_InputManager = Manager; }
    void SetSoundManager(nsTovrelLib::nsSoundManager::ISoundManager* Manager) { m_SoundManager = Manager; }
    void SetDrawManager(nsTovrelLib::nsDrawManager::IDrawManager* Manager) { m_DrawManager = Manager; }
    void SetWindowHandle(HWND Window) { m_WindowHandle = Window; }

private:
    RecordingTextStream m_Log;
    nsTovrelLib::ITextStream* m_TextStream = &m_Log;
    nsTovrelLib::SingleHeap m_LabelHeap;
    nsTovrelLib::SingleHeap m_LocalVariableHeap;
    nsTovrelLib::SingleHeap m_GlobalVariableHeap;
    nsTovrelLib::SingleHeap m_SymbolHeap;
    nsTovrelLib::CommandHeap m_CommandHeap;
    std::vector<int> m_SceneStack;
    bool m_SystemMenuEnabled = true;
    int m_ResetCount = 0;
    nsTovrelLib::nsTaskManager::ITaskManager* m_TaskManager = nullptr;
    nsTovrelLib::nsTextManager::ITextManager* m_TextManager = nullptr;
    nsTovrelLib::IInputManager* m_InputManager = nullptr;
    nsTovrelLib::nsSoundManager::ISoundManager* m_SoundManager = nullptr;
    nsTovrelLib::nsDrawManager::IDrawManager* m_DrawManager = nullptr;
    HWND m_WindowHandle = nullptr;
    nsTovrelLib::IIOStream* m_IOStream = nullptr;
};

}  // namespace tovrel_test
