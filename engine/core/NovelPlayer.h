// The engine object of the two players. It owns the script's tables and
// command list, the text and task managers, the back-end managers and the log
// stream that the shell hands it, and the scenes, and drives one frame
// through the scene on top of its scene stack. The shells supply the window
// handle and the closing of the main window.
#pragma once
#include <string>
#include <vector>

#include "foundation/CommandHeap.h"
#include "foundation/INovelEngine.h"
#include "foundation/SingleHeap.h"
#include "foundation/mystr.h"
#include "managers/EngineParts.h"
#include "managers/TaskManager.h"
#include "managers/TextManager.h"

namespace nsTovrelLib {

class IIOStream;
class ITextStream;
class BaseInputManager;
namespace nsSoundManager {
class BaseSoundManager;
}
namespace nsDrawManager {
class BaseDrawManager;
}
namespace nsScene {
class IScene_Base;
}

class NovelPlayer : public INovelEngine {
public:
    // Takes over the log stream and the three back-end managers.
    NovelPlayer(ITextStream* TextStream, BaseInputManager* InputManager, nsSoundManager::BaseSoundManager* SoundManager,
                nsDrawManager::BaseDrawManager* DrawManager);
    NovelPlayer(const NovelPlayer&) = delete;
    NovelPlayer& operator=(const NovelPlayer&) = delete;

    // Back to the state before the script started; the labels, the commands,
    // the global variables and the environment settings stay.
    void Reset() override;
    const ISingleHeap* GetLabelHeap() const override;
    ISingleHeap* GetLabelHeap() override;
    const ISingleHeap* GetLocalVariableHeap() const override;
    ISingleHeap* GetLocalVariableHeap() override;
    const ISingleHeap* GetGlobalVariableHeap() const override;
    ISingleHeap* GetGlobalVariableHeap() override;
    const ISingleHeap* GetSymbolHeap() const override;
    ISingleHeap* GetSymbolHeap() override;
    const ICommandHeap* GetCommandHeap() const override;
    ICommandHeap* GetCommandHeap() override;
    const nsTaskManager::ITaskManager* GetTaskManager() const override;
    nsTaskManager::ITaskManager* GetTaskManager() override;
    const nsTextManager::ITextManager* GetTextManager() const override;
    nsTextManager::ITextManager* GetTextManager() override;
    const ITextStream* GetTextStream() const override;
    ITextStream* GetTextStream() override;
    const IInputManager* GetInputManager() const override;
    IInputManager* GetInputManager() override;
    const nsSoundManager::ISoundManager* GetSoundManager() const override;
    nsSoundManager::ISoundManager* GetSoundManager() override;
    const nsDrawManager::IDrawManager* GetDrawManager() const override;
    nsDrawManager::IDrawManager* GetDrawManager() override;
    HWND GetWindowHandle() override = 0;
    int GetSceneID() override;
    void SetSceneID(int ID) override;
    void PushSceneID(int ID) override;
    bool IsSystemMenuEnabled() override;
    void SetSystemMenuEnabled(bool Enabled) override;
    bool IsSEUsed(const char* Name) const override;
    bool IsBGMUsed(const char* Name) const override;
    bool IsVoiceUsed(const char* Name) const override;
    bool IsGraphicUsed(const char* Name) const override;
    // A save slot. The old file stays until the new one is whole; a file
    // that is missing, foreign, cut short or out of range answers false and
    // leaves the game as it was.
    bool SaveLocalData(const char* FileName, IIOStream* Stream) override;
    bool LoadLocalData(const char* FileName, IIOStream* Stream) override;
    // Merges an object file into the running script. Any conflict, and a file
    // that is missing, foreign or cut short, answers false and leaves the
    // engine as it was.
    bool LinkObject(const char* FileName, IIOStream* Stream) override;
    // The engine owns Stream from here on; the stream it held goes, unless it
    // is Stream itself.
    void SetIOStream(IIOStream* Stream) override;
    IIOStream* GetIOStream() override;

    virtual ~NovelPlayer();
    // Called every frame while the scene id is SCENE_STOP.
    virtual void OnStop();
    // Closes the main window without asking the user; called every frame
    // while the scene id is SCENE_EXIT.
    virtual void CloseMainWindow() = 0;

    // One frame. Not to be called from within a frame.
    void Update();
    // The stack becomes [SCENE_NORMAL].
    void ResetSceneStack();
    void PopSceneID();

    bool IsInputEnabled() const { return m_InputEnabled; }
    // Each may only follow the other: twice in a row ends the program.
    void EnableInput();
    void DisableInput();

    // Makes Label the current command and the top scene the normal scene.
    void JumpToLabel(const std::string& Label);
    void ReturnToNormalScene();
    // JumpToLabel, then one frame.
    void RunFromLabel(const std::string& Label);

    // Each takes Scene over and destroys the scene it held; one replaced
    // while a frame runs goes when the frame is over.
    void SetNormalScene(nsScene::IScene_Base* Scene);
    void SetBackLogScene(nsScene::IScene_Base* Scene);
    void SetSaveScene(nsScene::IScene_Base* Scene);
    void SetLoadScene(nsScene::IScene_Base* Scene);
    void SetConfigScene(nsScene::IScene_Base* Scene);
    void SetMenuScene(nsScene::IScene_Base* Scene);

    // Loads the scenario once per engine: a second call ends the program. A
    // file that is missing, foreign or cut short answers false and leaves the
    // engine as it was.
    bool LoadScript(const std::string& FileName, IIOStream* Stream);

    // The global and environment files (defined with the save slots), under
    // the same rules.
    bool SaveGlobalData(const std::string& FileName, IIOStream* Stream);
    bool LoadGlobalData(const std::string& FileName, IIOStream* Stream);
    bool SaveEnvironmentData(const std::string& FileName, IIOStream* Stream);
    bool LoadEnvironmentData(const std::string& FileName, bool ApplyFullScreen, IIOStream* Stream);

    // The classes behind the getters, for the engine's own code and its
    // scenes; each is asked for through the virtual getter.
    EngineParts Parts() { return EngineParts(*m_Engine); }
    SingleHeap& Labels() { return Parts().Labels(); }
    SingleHeap& Locals() { return Parts().Locals(); }
    SingleHeap& Globals() { return Parts().Globals(); }
    SingleHeap& Symbols() { return Parts().Symbols(); }
    CommandHeap& Commands() { return Parts().Commands(); }
    nsTaskManager::TaskManager& Tasks() { return Parts().Tasks(); }
    nsTextManager::TextManager& Text() { return Parts().Text(); }
    BaseInputManager& Input() { return Parts().Input(); }
    nsSoundManager::BaseSoundManager& Sound() { return Parts().Sound(); }
    nsDrawManager::BaseDrawManager& Drawing() { return Parts().Drawing(); }

protected:
    INovelEngine* m_Engine;
    mystr m_ScriptFileNames;        // joined by ", "; empty: no script
    SingleHeap m_ScriptSymbolHeap;  // declared kinds, for the link step
    ITextStream* m_TextStream;
    bool m_SystemMenuEnabled;
    bool m_InputEnabled;
    std::vector<int> m_SceneStack;  // the top is the current scene
    SingleHeap m_LabelHeap;
    SingleHeap m_LocalVariableHeap;
    SingleHeap m_GlobalVariableHeap;
    SingleHeap m_SymbolHeap;
    CommandHeap m_CommandHeap;
    nsTextManager::TextManager m_TextManager;
    nsTaskManager::TaskManager m_TaskManager;
    BaseInputManager* m_InputManager;
    nsSoundManager::BaseSoundManager* m_SoundManager;
    nsDrawManager::BaseDrawManager* m_DrawManager;
    IIOStream* m_IOStream;
    nsScene::IScene_Base* m_NormalScene;
    nsScene::IScene_Base* m_BackLogScene;
    nsScene::IScene_Base* m_SaveScene;
    nsScene::IScene_Base* m_LoadScene;
    nsScene::IScene_Base* m_ConfigScene;
    nsScene::IScene_Base* m_MenuScene;

private:
    nsScene::IScene_Base* SceneOf(int ID) const;
    void Install(nsScene::IScene_Base*& Field, nsScene::IScene_Base* Scene, const char* Setter);
    void DestroyRetiredScenes();

    // Frames and resets under way; scenes replaced meanwhile wait in
    // m_RetiredScenes until the outermost one is over.
    class RunningScope;
    int m_Running = 0;
    std::vector<nsScene::IScene_Base*> m_RetiredScenes;
};

}  // namespace nsTovrelLib
