// The save screen: a click on a slot asks, then writes the game into the
// slot's file. The screen stays open, and the slot shows its new time in the
// same frame.
#pragma once
#include "scenes/SlotScene.h"

namespace nsTovrelLib::nsScene {

class DefaultSaveScene : public SlotScene {
public:
    DefaultSaveScene();
    // Takes Stream over in place of a stream of its own.
    explicit DefaultSaveScene(IIOStream* Stream);

    void Update() override;
    void Draw() override;
    bool Confirm() override;
};

}  // namespace nsTovrelLib::nsScene
