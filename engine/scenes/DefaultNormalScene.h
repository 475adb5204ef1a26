// The normal scene: the script runs with its text window. It takes the
// user's input only in frames whose current command is of a type that a
// plug-in registered as taking the system keys, lets the right button hide
// and show the text window, and opens the backlog and the system scenes on
// the user's request.
#pragma once
#include "core/IScene_Base.h"

namespace nsTovrelLib::nsScene {

class DefaultNormalScene : public IScene_Base {
public:
    DefaultNormalScene() = default;

    void Reset() override;
    void BeginFrame() override;
    void Update() override;
    void Draw() override;
    void EndFrame() override;

    // False while the user has hidden the text window.
    bool IsWindowShown() const { return m_IsWindowShown; }

private:
    void ShowWindow();

    bool m_IsWindowShown = true;
};

}  // namespace nsTovrelLib::nsScene
