// The game screen that every scene draws: the pictures of the task manager
// with the screen effects around them, the text window and the choice
// window. The normal scene draws it as it is; the system scenes draw it as
// the background of their own screen.
#pragma once

namespace nsTovrelLib {
class NovelPlayer;
}

namespace nsTovrelLib::nsScene {

class GameScreen {
public:
    // Clears the screen, lets the update pattern build this frame's draw-task
    // list when RunUpdatePattern (the normal scene only), and draws that list
    // between the effects before drawing and before the text window.
    static void DrawPictures(NovelPlayer& Engine, bool RunUpdatePattern);
    // The window with the name, the message and the text cursor, when the
    // draw manager shows it or is told to show it whatever happens.
    static void DrawTextWindow(NovelPlayer& Engine);
    static void DrawSelectWindow(NovelPlayer& Engine);
    // The effect after the text window; the scene's own overlay and the
    // present come after it.
    static void DrawEffectAfterTextWindow(NovelPlayer& Engine);
};

}  // namespace nsTovrelLib::nsScene
