/*
 * Every step is empty, so an id holding this scene neither draws nor reacts.
 */
#include "scenes/PlaceholderScene.h"

namespace nsTovrelLib::nsScene {

void PlaceholderScene::Reset() {}
void PlaceholderScene::BeginFrame() {}
void PlaceholderScene::Update() {}
void PlaceholderScene::Draw() {}
void PlaceholderScene::EndFrame() {}

}  // namespace nsTovrelLib::nsScene
