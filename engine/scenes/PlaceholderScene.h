// A scene that does nothing in any of its steps: what the engine installs
// for an id whose own scene is not there yet.
#pragma once
#include "scenes/IScene_Base.h"

namespace nsTovrelLib::nsScene {

class PlaceholderScene : public IScene_Base {
public:
    void Reset() override;
    void BeginFrame() override;
    void Update() override;
    void Draw() override;
    void EndFrame() override;
};

}  // namespace nsTovrelLib::nsScene
