/*
 * Installs a new default scene for each of the engine's six scene roles; the save scene gets no
 * stream, so it makes its own.
 */
#include "core/DefaultScenes.h"

#include "core/NovelPlayer.h"
#include "scenes/DefaultBackLogScene.h"
#include "scenes/DefaultConfigScene.h"
#include "scenes/DefaultLoadScene.h"
#include "scenes/DefaultMenuScene.h"
#include "scenes/DefaultNormalScene.h"
#include "scenes/DefaultSaveScene.h"

namespace nsTovrelLib::nsScene {

// Each call builds new objects, so a second call installs a second set.
void InstallDefaultScenes(NovelPlayer& Engine) {
    Engine.SetNormalScene(new DefaultNormalScene());
    Engine.SetBackLogScene(new DefaultBackLogScene());
    Engine.SetSaveScene(new DefaultSaveScene());
    Engine.SetLoadScene(new DefaultLoadScene());
    Engine.SetConfigScene(new DefaultConfigScene());
    Engine.SetMenuScene(new DefaultMenuScene());
}

}  // namespace nsTovrelLib::nsScene
