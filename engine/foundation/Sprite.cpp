#include "Sprite.h"

namespace nsTovrelLib {
namespace nsTaskManager {

Sprite::Sprite() { Init(); }

void Sprite::Init() {
    Page[0].Init();
    Page[1].Init();
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
