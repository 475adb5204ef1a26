/*
 * Draws the game frame in a fixed order through the draw manager and the task manager. It holds
 * both by reference, taken from the engine or from its caller.
 */
#include "scenes/GameScreen.h"

#include "core/NovelPlayer.h"
#include "foundation/MakeRect.h"
#include "managers/BaseDrawManager.h"
#include "managers/TaskManager.h"

namespace nsTovrelLib::nsScene {

GameScreen::GameScreen(nsDrawManager::BaseDrawManager& Draw, nsTaskManager::TaskManager& Tasks)
    : m_Draw(Draw), m_Tasks(Tasks) {}

GameScreen::GameScreen(NovelPlayer& Engine) : GameScreen(Engine.Drawing(), Engine.Tasks()) {}

void GameScreen::Draw(bool RunUpdatePattern, bool WindowShown) {
    DrawPictures(RunUpdatePattern);
    if (WindowShown) {
        DrawTextWindow();
        DrawSelectWindow();
    }
    DrawEffectAfterTextWindow();
}

void GameScreen::DrawDimmed() {
    // Without the update pattern the pictures stand still behind the system screen; the black
    // rectangle at alpha 128 over the whole screen halves their brightness.
    Draw(false);
    m_Draw.DrawRect(MakeRect(0, 0, m_Draw.GetScreenWidth(), m_Draw.GetScreenHeight()), RGB(0, 0, 0), 128, 0);
}

void GameScreen::DrawPictures(bool RunUpdatePattern) {
    // Cleared before the update pattern runs, so each frame's task list is drawn on a blank
    // screen.
    m_Draw.Clear();
    if (RunUpdatePattern) m_Tasks.RunUpdatePattern();
    m_Draw.BeginDraw();
    m_Tasks.RunEffectBeforeDraw();
    m_Draw.DrawTaskList();
    m_Tasks.RunEffectBeforeTextWindow();
}

void GameScreen::DrawTextWindow() {
    if (!m_Draw.IsTextWindowShow() && !m_Draw.IsTextWindowForceShow()) return;
    m_Draw.DrawTextWindow();
    m_Draw.DrawName();
    m_Draw.DrawText();
    m_Draw.DrawTextCursor();
}

void GameScreen::DrawSelectWindow() { m_Draw.DrawSelectWindow(); }

void GameScreen::DrawEffectAfterTextWindow() { m_Tasks.RunEffectAfterTextWindow(); }

}  // namespace nsTovrelLib::nsScene
