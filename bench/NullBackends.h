// The player engine over back-ends that do nothing, for the benchmarks: the
// engine's silent draw back-end (which counts its primitive calls), its
// silent sound back-end and a mouse resting at one place with every button
// up.
#pragma once

#include "core/NovelPlayer.h"
#include "managers/RestingInputManager.h"
#include "managers/SilentDrawManager.h"
#include "managers/SilentSoundManager.h"
#include "support/RecordingTextStream.h"

namespace tovrel_bench {

using namespace nsTovrelLib;
using nsDrawManager::SilentDrawManager;
using nsSoundManager::SilentSoundManager;

// The player engine over the back-ends above, with no window; its mouse
// rests at X, Y.
class SilentPlayer : public NovelPlayer {
public:
    SilentPlayer(int X = 0, int Y = 0)
        : NovelPlayer(new tovrel_test::RecordingTextStream(), new RestingInputManager(X, Y), new SilentSoundManager(),
                      new SilentDrawManager()) {}
    HWND GetWindowHandle() override { return nullptr; }
    void CloseMainWindow() override {}
    SilentDrawManager& Draw() { return *static_cast<SilentDrawManager*>(m_DrawManager); }
};

}  // namespace tovrel_bench
