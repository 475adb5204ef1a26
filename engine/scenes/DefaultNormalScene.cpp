#include "scenes/DefaultNormalScene.h"

#include <algorithm>
#include <vector>

#include "core/NovelPlayer.h"
#include "foundation/CommandHeap.h"
#include "foundation/ICmd_Base.h"
#include "foundation/PluginRegistry.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/ISoundManager.h"
#include "managers/ITextManager.h"
#include "managers/TaskManager.h"
#include "scenes/GameScreen.h"

namespace nsTovrelLib::nsScene {
namespace {

bool TakesSystemKeys(unsigned int CommandType) {
    const std::vector<unsigned int>& Types = Registries().PEnableSystemCommandList;
    return std::find(Types.begin(), Types.end(), CommandType) != Types.end();
}

// What the user asks for through the system keys, in the order they are
// asked; the first one that is true acts.
bool OpenSystemScene(NovelPlayer& Engine, BaseInputManager& In) {
    const auto StopSounds = [&Engine] {
        nsSoundManager::ISoundManager* Sound = Engine.GetSoundManager();
        Sound->StopBGM();
        Sound->StopAllSE();
        Sound->StopAllVoice();
    };
    if (In.IsMenu()) {
        Engine.PushSceneID(SCENE_MENU);
    } else if (In.IsSave()) {
        Engine.PushSceneID(SCENE_SAVE);
    } else if (In.IsLoad()) {
        Engine.PushSceneID(SCENE_LOAD);
    } else if (In.IsConfig()) {
        Engine.PushSceneID(SCENE_CONFIG);
    } else if (In.IsStop()) {
        StopSounds();
        Engine.PushSceneID(SCENE_STOP);
    } else if (In.IsExit()) {
        StopSounds();
        Engine.PushSceneID(SCENE_EXIT);
    } else {
        return false;
    }
    return true;
}

void SwitchModes(NovelPlayer& Engine, BaseInputManager& In) {
    nsTextManager::ITextManager* Text = Engine.GetTextManager();
    if (In.IsSkipOn()) Text->SetSkipMode(true);
    if (In.IsSkipOff()) Text->SetSkipMode(false);
    if (In.IsAutoOn()) Text->SetAutoMode(true);
    if (In.IsAutoOff()) Text->SetAutoMode(false);
}

}  // namespace

// An engine reset or a loaded save slot may already have ended the hidden
// buttons' section: the window comes back all the same.
void DefaultNormalScene::ShowWindow() {
    m_IsWindowShown = true;
    nsTaskManager::TaskManager& Manager = m_Engine->Tasks();
    if (Manager.m_IsBVCS) Manager.LeaveBVCS();
}

void DefaultNormalScene::Reset() {
    if (!m_IsWindowShown) ShowWindow();
}

void DefaultNormalScene::BeginFrame() {
    if (!m_IsWindowShown || m_Engine->IsInputEnabled()) return;
    CommandHeap& List = m_Engine->Commands();
    const int Index = List.GetIterator();
    // A position outside the list is reported by the run in the update step.
    if (Index < 0 || static_cast<size_t>(Index) >= List.GetList().size()) return;
    if (TakesSystemKeys(List.GetList()[Index]->GetType())) m_Engine->EnableInput();
}

void DefaultNormalScene::Update() {
    NovelPlayer& Engine = *m_Engine;
    BaseInputManager& In = Engine.Input();
    In.Update();
    In.CountDownWait();

    // While the window is hidden the script waits and no button answers.
    if (!m_IsWindowShown) {
        if (In.IsHideWindow()) ShowWindow();
        return;
    }

    if (Engine.IsInputEnabled()) {
        nsDrawManager::BaseDrawManager& Draw = Engine.Drawing();
        if (In.IsHideWindow() && Draw.IsTextWindowShow() && !Draw.IsTextWindowForceShow()) {
            m_IsWindowShown = false;
            Engine.Tasks().EnterBVCS();
            return;
        }
        if (In.IsBackLog() && !Engine.GetTextManager()->IsEmptyRecord()) {
            Engine.PushSceneID(SCENE_BACKLOG);
        } else if (!Engine.IsSystemMenuEnabled() || !OpenSystemScene(Engine, In)) {
            SwitchModes(Engine, In);
        }
    }

    // The command of this frame runs even when a scene was just opened over
    // this one.
    Engine.Tasks().UpdateButtons();
    Engine.Commands().Run();
}

void DefaultNormalScene::Draw() {
    NovelPlayer& Engine = *m_Engine;
    if (Engine.GetSceneID() != SCENE_NORMAL) return;
    // A hidden window hides the choices with it.
    GameScreen(Engine).Draw(true, m_IsWindowShown);
    Engine.Drawing().Present();
}

void DefaultNormalScene::EndFrame() {
    if (m_Engine->IsInputEnabled()) m_Engine->DisableInput();
}

}  // namespace nsTovrelLib::nsScene
