// The backlog: past messages shown again in the text window, one record at a
// time in place of the current message and name, in silver. The wheel moves
// one record per step; the right button returns to the script and puts the
// current message and name back.
#pragma once
#include "core/IScene_Base.h"
#include "foundation/Record.h"

namespace nsTovrelLib::nsScene {

class DefaultBackLogScene : public IScene_Base {
public:
    DefaultBackLogScene() = default;

    void Reset() override;
    void BeginFrame() override;
    void Update() override;
    void Draw() override;
    void EndFrame() override;

protected:
    // True while the backlog is closed: the next BeginFrame opens it.
    bool m_IsFirstFrame = true;
    // The window's message and name as they were when the backlog opened.
    nsTextManager::Record m_SavedText;
};

}  // namespace nsTovrelLib::nsScene
