// The update pattern of show: over UpdateData.Time milliseconds of the clock
// the page on the screen fades out while the page that the commands edited
// fades in; then that page is the one on the screen and the built-in pattern
// takes over. The frame rate changes only how many steps the fade shows.
#pragma once
#include <cstdint>

namespace nsTovrelLib {
class INovelEngine;
}

namespace nsBasicPlugin {

class CrossFade {
public:
    // Begins a fade of Milliseconds now.
    static void Start(nsTovrelLib::INovelEngine* Engine, uint32_t Milliseconds);
    // Once a frame, with the engine the task manager belongs to. Whether the
    // fade has begun and when are kept in the update scratch; a fade found
    // without a beginning (as after loading a save) begins now.
    static void Run(nsTovrelLib::INovelEngine* Engine);
    // The page that the commands edited goes on the screen, and editing goes
    // on from a copy of it.
    static void Flip(nsTovrelLib::INovelEngine* Engine);
};

}  // namespace nsBasicPlugin
