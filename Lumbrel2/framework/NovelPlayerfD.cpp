/*
 * Hands the log and the input, sound and draw managers to NovelPlayer, and keeps the window handle
 * only to give it out in GetWindowHandle and to destroy it in CloseMainWindow.
 */
#include "framework/NovelPlayerfD.h"

#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/BaseSoundManager.h"
#include "win32/gui/WinWindow.h"

namespace nsDX9T {
namespace nsFramework {
namespace nsTovrelLib {
namespace nsNovelPlayerfD {

NovelPlayerfD::NovelPlayerfD(HWND hWnd, ::nsTovrelLib::ITextStream* Log, ::nsTovrelLib::BaseInputManager* Input,
                             ::nsTovrelLib::nsSoundManager::BaseSoundManager* Sound,
                             ::nsTovrelLib::nsDrawManager::BaseDrawManager* Draw)
    : NovelPlayer(Log, Input, Sound, Draw), m_hWnd(hWnd) {}

HWND NovelPlayerfD::GetWindowHandle() { return m_hWnd; }

// DestroyWindow can only destroy a window created by the calling thread.
void NovelPlayerfD::CloseMainWindow() { DestroyWindow(m_hWnd); }

}  // namespace nsNovelPlayerfD
}  // namespace nsTovrelLib
}  // namespace nsFramework
}  // namespace nsDX9T
