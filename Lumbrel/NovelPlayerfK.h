// The engine object of the desktop player: the window handle and the closing
// of the main window come from the kit application of the calling thread.
#pragma once
#include "core/NovelPlayer.h"

class NovelPlayerfK : public nsTovrelLib::NovelPlayer {
public:
    NovelPlayerfK(nsTovrelLib::ITextStream* TextStream, nsTovrelLib::BaseInputManager* InputManager,
                  nsTovrelLib::nsSoundManager::BaseSoundManager* SoundManager,
                  nsTovrelLib::nsDrawManager::BaseDrawManager* DrawManager);
    ~NovelPlayerfK() override;

    // The main window; null from a thread without a kit application (a
    // plug-in's own thread), so that a box there simply has no owner.
    HWND GetWindowHandle() override;
    // Closes the main window at once, without asking the user.
    void CloseMainWindow() override;
};
