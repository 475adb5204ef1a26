// The player engine for the benchmarks, with no window, over back-ends that
// do nothing: the counting draw back-end, the engine's silent sound back-end
// and a resting mouse.
#pragma once

#include "CountingDrawManager.h"
#include "RestingMouse.h"
#include "core/NovelPlayer.h"
#include "managers/SilentSoundManager.h"
#include "support/RecordingTextStream.h"

namespace tovrel_bench {

// Its mouse rests at X, Y.
class SilentPlayer : public nsTovrelLib::NovelPlayer {
public:
    SilentPlayer(int X = 0, int Y = 0)
        : NovelPlayer(new tovrel_test::RecordingTextStream(), new RestingMouse(X, Y),
                      new nsTovrelLib::nsSoundManager::SilentSoundManager(), new CountingDrawManager()) {}
    HWND GetWindowHandle() override { return nullptr; }
    void CloseMainWindow() override {}
    CountingDrawManager& Draw() { return *static_cast<CountingDrawManager*>(m_DrawManager); }
};

}  // namespace tovrel_bench
