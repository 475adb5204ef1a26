#include "scenes/DefaultBackLogScene.h"

#include "core/NovelPlayer.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/ITextManager.h"
#include "scenes/GameScreen.h"

namespace nsTovrelLib::nsScene {
namespace {

constexpr COLORREF kSilver = RGB(192, 192, 192);

}  // namespace

void DefaultBackLogScene::Reset() { m_IsFirstFrame = true; }

void DefaultBackLogScene::BeginFrame() {
    if (!m_IsFirstFrame) return;
    m_IsFirstFrame = false;
    m_Engine->GetTextManager()->SetRecordCursor(1);
    nsDrawManager::BaseDrawManager& Manager = m_Engine->Drawing();
    m_SavedText.Text = Manager.GetText();
    m_SavedText.Name = Manager.GetName();
    Manager.SetTextCursorMode(nsDrawManager::BaseDrawManager::TEXT_CURSOR_BACKLOG);
}

void DefaultBackLogScene::Update() {
    BaseInputManager& In = m_Engine->Input();
    In.Update();
    In.CountDownWait();

    nsTextManager::ITextManager& Text = *m_Engine->GetTextManager();
    if (In.IsScrollUp()) Text.MoveRecordCursor(+1);
    if (In.IsScrollDown()) Text.MoveRecordCursor(-1);
    // A plug-in's hook may have emptied the backlog while it was open; the
    // scene then closes at the end of this frame instead of reading a record.
    if (Text.IsEmptyRecord()) return;
    nsDrawManager::BaseDrawManager& Manager = m_Engine->Drawing();
    const nsTextManager::Record& Shown = Text.GetRecordData();
    Manager.SetText(Shown.Text);
    Manager.SetName(Shown.Name);
}

// The draw-task list stays as the normal scene last built it, and the window
// is drawn whatever its show flags say.
void DefaultBackLogScene::Draw() {
    NovelPlayer& Engine = *m_Engine;
    if (Engine.GetSceneID() != SCENE_BACKLOG) return;
    nsDrawManager::BaseDrawManager& Manager = Engine.Drawing();
    GameScreen Screen(Engine);
    Screen.DrawPictures(false);
    Manager.DrawTextWindow();
    Manager.DrawText(kSilver);
    Manager.DrawName(kSilver);
    Manager.DrawTextCursor();
    Screen.DrawSelectWindow();
    Screen.DrawEffectAfterTextWindow();
    Manager.Present();
}

void DefaultBackLogScene::EndFrame() {
    nsTextManager::ITextManager& Text = *m_Engine->GetTextManager();
    if (!m_Engine->Input().IsReturnBackLog() && !Text.IsEmptyRecord()) return;
    m_IsFirstFrame = true;
    m_Engine->PopSceneID();
    Text.SetRecordCursor(1);
    nsDrawManager::BaseDrawManager& Manager = m_Engine->Drawing();
    Manager.SetText(m_SavedText.Text);
    Manager.SetName(m_SavedText.Name);
    Manager.SetTextCursorMode(nsDrawManager::BaseDrawManager::TEXT_CURSOR_NONE);
}

}  // namespace nsTovrelLib::nsScene
