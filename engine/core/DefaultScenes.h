// The six scenes that a new engine starts with, one per scene id, installed
// through the engine's scene setters. Defined beside the scenes
// (scenes/DefaultScenes.cpp), so that the engine, which drives its scenes
// through their interface alone, includes none of them.
#pragma once

namespace nsTovrelLib {
class NovelPlayer;
}

namespace nsTovrelLib::nsScene {

void InstallDefaultScenes(NovelPlayer& Engine);

}  // namespace nsTovrelLib::nsScene
