// The update pattern of show: over UpdateData.Time frames the page on the
// screen fades out while the page that the commands edited fades in; then
// that page is the one on the screen and the built-in pattern takes over.
#pragma once

namespace nsTovrelLib {
class INovelEngine;
}

namespace nsBasicPlugin {

class CrossFade {
public:
    // Once a frame, with the engine the task manager belongs to. The frames
    // shown so far are kept in the first integer of the update scratch.
    static void Run(nsTovrelLib::INovelEngine* Engine);
    // The page that the commands edited goes on the screen, and editing goes
    // on from a copy of it.
    static void Flip(nsTovrelLib::INovelEngine* Engine);
};

}  // namespace nsBasicPlugin
