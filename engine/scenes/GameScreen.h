// The game screen that every scene draws: the pictures of the task manager
// with the screen effects around them, the text window and the choice
// window. The normal scene draws it as it is; the system scenes draw it as
// the background of their own screen.
#pragma once

namespace nsTovrelLib {
class NovelPlayer;
namespace nsDrawManager {
class BaseDrawManager;
}
namespace nsTaskManager {
class TaskManager;
}
}  // namespace nsTovrelLib

namespace nsTovrelLib::nsScene {

class GameScreen {
public:
    GameScreen(nsDrawManager::BaseDrawManager& Draw, nsTaskManager::TaskManager& Tasks);
    explicit GameScreen(NovelPlayer& Engine);

    // The whole screen: the pictures, then the text window and the choice
    // window when WindowShown, then the effect after the text window. The
    // scene's own overlay and the present come after it.
    void Draw(bool RunUpdatePattern, bool WindowShown = true);
    // The game as it stands behind a system screen: without its update
    // pattern, the window by the draw manager's show flags alone, dimmed by
    // half with black.
    void DrawDimmed();

    // Clears the screen, lets the update pattern build this frame's draw-task
    // list when RunUpdatePattern (the normal scene only), and draws that list
    // between the effects before drawing and before the text window.
    void DrawPictures(bool RunUpdatePattern);
    // The window with the name, the message and the text cursor, when the
    // draw manager shows it or is told to show it whatever happens.
    void DrawTextWindow();
    void DrawSelectWindow();
    void DrawEffectAfterTextWindow();

private:
    nsDrawManager::BaseDrawManager& m_Draw;
    nsTaskManager::TaskManager& m_Tasks;
};

}  // namespace nsTovrelLib::nsScene
