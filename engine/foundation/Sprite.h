// A draw task for each of the two pages: the task manager shows one page and
// edits the other.
#pragma once
#include "DrawTask.h"

namespace nsTovrelLib {
namespace nsTaskManager {

struct Sprite {
    Sprite();
    void Init();

    DrawTask& operator[](unsigned PageNo) { return Page[PageNo]; }
    const DrawTask& operator[](unsigned PageNo) const { return Page[PageNo]; }

    DrawTask Page[2];
};

static_assert(sizeof(Sprite) == 2 * sizeof(DrawTask));
static_assert(offsetof(Sprite, Page) == 0);

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
