// The engine object of the Direct3D 9 player: message boxes are owned by the
// main window, and the engine closes the program by destroying it.
#pragma once
#include "core/NovelPlayer.h"
#include "win32/windows_types.h"

namespace nsDX9T {
namespace nsFramework {
namespace nsTovrelLib {
namespace nsNovelPlayerfD {

class NovelPlayerfD : public ::nsTovrelLib::NovelPlayer {
public:
    NovelPlayerfD(HWND hWnd, ::nsTovrelLib::ITextStream* Log, ::nsTovrelLib::BaseInputManager* Input,
                  ::nsTovrelLib::nsSoundManager::BaseSoundManager* Sound,
                  ::nsTovrelLib::nsDrawManager::BaseDrawManager* Draw);

    HWND GetWindowHandle() override;
    // Destroys the main window without asking; the run loop then ends.
    void CloseMainWindow() override;

private:
    HWND m_hWnd;
};

}  // namespace nsNovelPlayerfD
}  // namespace nsTovrelLib
}  // namespace nsFramework
}  // namespace nsDX9T
