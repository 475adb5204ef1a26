// The load screen: a click on a slot asks, then reads the game from the
// slot's file and returns to the running script. The captions of a newly
// chosen page show from the next frame on.
#pragma once
#include "scenes/SlotScene.h"

namespace nsTovrelLib::nsScene {

class DefaultLoadScene : public SlotScene {
public:
    DefaultLoadScene();
    // Takes Stream over in place of a stream of its own.
    explicit DefaultLoadScene(IIOStream* Stream);

    void Update() override;
    void Draw() override;
    bool Confirm() override;
};

}  // namespace nsTovrelLib::nsScene
