#include "scenes/DefaultLoadScene.h"

#include "core/NovelPlayer.h"
#include "managers/BaseInputManager.h"

namespace nsTovrelLib::nsScene {

DefaultLoadScene::DefaultLoadScene() : SlotScene(nullptr) {}
DefaultLoadScene::DefaultLoadScene(IIOStream* Stream) : SlotScene(Stream) {}

void DefaultLoadScene::Update() {
    NovelPlayer& Engine = *m_Engine;
    RefreshPage();

    BaseInputManager& In = Engine.Input();
    In.Update();
    In.CountDownWait();

    bool Loaded = false;
    for (int i = 0; i < kSlotsPerPage; ++i) {
        if (m_SlotButtons[i].Update() && Confirm()) {
            // A slot that cannot be read leaves the game as it was; the
            // script goes on either way.
            Engine.LoadLocalData(GetFileName(static_cast<int>(m_Page) * kSlotsPerPage + i), m_pIOStream);
            Engine.ResetSceneStack();
            Loaded = true;
        }
        if (m_PageButtons[i].Update()) m_Page = i;
    }
    // After a load the stack is [normal] already: a pop would empty it.
    const bool Back = m_BackButton.Update();
    if (!Loaded && (Back || In.IsReturnLoad())) Engine.PopSceneID();
}

void DefaultLoadScene::Draw() { DrawScreen(SCENE_LOAD, "Load"); }

bool DefaultLoadScene::Confirm() { return Ask("ロードします、よろしいですか？"); }

}  // namespace nsTovrelLib::nsScene
