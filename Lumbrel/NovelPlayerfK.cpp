/*
 * Adapts the engine to the kit. Construction passes the four back-ends straight to the base
 * player, and the window queries resolve the calling thread's current kit application on each
 * call.
 */
#include "NovelPlayerfK.h"

#include "kit/CAppBase.h"
#include "kit/CAppFrame.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/BaseSoundManager.h"

NovelPlayerfK::NovelPlayerfK(nsTovrelLib::ITextStream* TextStream, nsTovrelLib::BaseInputManager* InputManager,
                             nsTovrelLib::nsSoundManager::BaseSoundManager* SoundManager,
                             nsTovrelLib::nsDrawManager::BaseDrawManager* DrawManager)
    : NovelPlayer(TextStream, InputManager, SoundManager, DrawManager) {}

NovelPlayerfK::~NovelPlayerfK() = default;

// Either link may be missing, meaning no application or one without a base window, and both give
// null.
HWND NovelPlayerfK::GetWindowHandle() {
    CAppFrame* App = GetCurrentApp();
    CAppBase* Window = App ? App->GetMyApp() : nullptr;
    return Window ? Window->GetHWnd() : nullptr;
}

void NovelPlayerfK::CloseMainWindow() { CloseNow(); }
