#include "scenes/GameScreen.h"

#include "core/NovelPlayer.h"
#include "managers/BaseDrawManager.h"
#include "managers/TaskManager.h"

namespace nsTovrelLib::nsScene {

void GameScreen::DrawPictures(NovelPlayer& Engine, bool RunUpdatePattern) {
    Engine.Drawing().Clear();
    if (RunUpdatePattern) Engine.Tasks().RunUpdatePattern();
    Engine.Drawing().BeginDraw();
    Engine.Tasks().RunEffectBeforeDraw();
    Engine.Drawing().DrawTaskList();
    Engine.Tasks().RunEffectBeforeTextWindow();
}

void GameScreen::DrawTextWindow(NovelPlayer& Engine) {
    nsDrawManager::BaseDrawManager& Manager = Engine.Drawing();
    if (!Manager.IsTextWindowShow() && !Manager.IsTextWindowForceShow()) return;
    Manager.DrawTextWindow();
    Manager.DrawName();
    Manager.DrawText();
    Manager.DrawTextCursor();
}

void GameScreen::DrawSelectWindow(NovelPlayer& Engine) { Engine.Drawing().DrawSelectWindow(); }

void GameScreen::DrawEffectAfterTextWindow(NovelPlayer& Engine) { Engine.Tasks().RunEffectAfterTextWindow(); }

}  // namespace nsTovrelLib::nsScene
