#include "scenes/GameScreen.h"

#include "core/NovelPlayer.h"
#include "managers/BaseDrawManager.h"
#include "managers/TaskManager.h"

namespace nsTovrelLib::nsScene {
namespace {

// The engine holds its draw manager as the base class and its task manager
// by value; the drawing steps are theirs, not the interfaces'.
nsDrawManager::BaseDrawManager& Draw(NovelPlayer& Engine) {
    return *static_cast<nsDrawManager::BaseDrawManager*>(Engine.GetDrawManager());
}

nsTaskManager::TaskManager& Tasks(NovelPlayer& Engine) {
    return *static_cast<nsTaskManager::TaskManager*>(Engine.GetTaskManager());
}

}  // namespace

void GameScreen::DrawPictures(NovelPlayer& Engine, bool RunUpdatePattern) {
    Draw(Engine).Clear();
    if (RunUpdatePattern) Tasks(Engine).RunUpdatePattern();
    Draw(Engine).BeginDraw();
    Tasks(Engine).RunEffectBeforeDraw();
    Draw(Engine).DrawTaskList();
    Tasks(Engine).RunEffectBeforeTextWindow();
}

void GameScreen::DrawTextWindow(NovelPlayer& Engine) {
    nsDrawManager::BaseDrawManager& Manager = Draw(Engine);
    if (!Manager.IsTextWindowShow() && !Manager.IsTextWindowForceShow()) return;
    Manager.DrawTextWindow();
    Manager.DrawName();
    Manager.DrawText();
    Manager.DrawTextCursor();
}

void GameScreen::DrawSelectWindow(NovelPlayer& Engine) { Draw(Engine).DrawSelectWindow(); }

void GameScreen::DrawEffectAfterTextWindow(NovelPlayer& Engine) { Tasks(Engine).RunEffectAfterTextWindow(); }

}  // namespace nsTovrelLib::nsScene
