/*
 * Saves the game into a slot's file after the user answers Yes to a slot click. Leaves on the back
 * button or the input manager's return request, and relabels the page every frame.
 */
#include "scenes/DefaultSaveScene.h"

#include "core/NovelPlayer.h"
#include "managers/BaseInputManager.h"

namespace nsTovrelLib::nsScene {

DefaultSaveScene::DefaultSaveScene() : SlotScene(nullptr) {}
DefaultSaveScene::DefaultSaveScene(IIOStream* Stream) : SlotScene(Stream) {}

void DefaultSaveScene::Update() {
    NovelPlayer& Engine = *m_Engine;
    BaseInputManager& In = Engine.Input();
    // Input is read before any button updates, so every button acts on this frame's input.
    In.Update();
    In.CountDownWait();

    for (int i = 0; i < kSlotsPerPage; ++i) {
        // Only a click asks.
        if (m_SlotButtons[i].Update() && Confirm())
            Engine.SaveLocalData(GetFileName(static_cast<int>(m_Page) * kSlotsPerPage + i), m_pIOStream);
        if (m_PageButtons[i].Update()) m_Page = i;
    }
    // Taken first so the back button updates every frame, even when the return request alone would
    // leave.
    const bool Back = m_BackButton.Update();
    if (Back || In.IsReturnSave()) Engine.PopSceneID();

    RefreshPage();
}

void DefaultSaveScene::Draw() { DrawScreen(SCENE_SAVE, "Save"); }

bool DefaultSaveScene::Confirm() { return Ask("セーブします、よろしいですか？"); }

}  // namespace nsTovrelLib::nsScene
