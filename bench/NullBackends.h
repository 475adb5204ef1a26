// Back-ends that do nothing, for the benchmarks: a draw back-end that only
// counts its primitive calls (so that nothing is optimised away), the
// engine's silent sound back-end, a mouse resting at one place with every
// button up, and the player engine over them.
#pragma once
#include <cstdint>
#include <string>

#include "core/NovelPlayer.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/SilentSoundManager.h"
#include "support/RecordingTextStream.h"

namespace tovrel_bench {

using namespace nsTovrelLib;

// Counts the primitive calls, so that nothing is optimised away.
class SilentDrawManager : public nsDrawManager::BaseDrawManager {
public:
    uint64_t Calls = 0;

    int GetScreenWidth() const override { return 800; }
    int GetScreenHeight() const override { return 600; }
    bool IsFullScreen() const override { return false; }
    void SetFullScreen(bool) override {}
    void Present() override { ++Calls; }
    bool _LoadGraphic(const char*) override { return true; }
    bool _UnloadGraphic(const char*) override { return true; }
    void _Clear(COLORREF) override { ++Calls; }
    void _Blt(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _AddBlt(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _SubBlt(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _BltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _AddBltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _SubBltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _DrawFreeText(const std::string&, int, int, BYTE, const std::string&, int, COLORREF, bool, bool,
                       float) override {
        ++Calls;
    }
    void _DrawRect(RECT, COLORREF, BYTE, float) override { ++Calls; }
};

// A mouse that rests at one place with every button up.
class RestingInputManager : public BaseInputManager {
public:
    RestingInputManager(int X, int Y) : m_X(X), m_Y(Y) {}
    void Update() override {}
    bool IsLButtonHold() override { return false; }
    bool IsLButtonPush() override { return false; }
    bool IsLButtonRelease() override { return false; }
    bool IsMButtonHold() override { return false; }
    bool IsMButtonPush() override { return false; }
    bool IsMButtonRelease() override { return false; }
    bool IsRButtonHold() override { return false; }
    bool IsRButtonPush() override { return false; }
    bool IsRButtonRelease() override { return false; }
    void GetMousePos(int* X, int* Y) override {
        *X = m_X;
        *Y = m_Y;
    }
    void GetMouseWheel(int* Delta) override { *Delta = 0; }

private:
    int m_X, m_Y;
};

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
