// Loading the plug-in libraries of the program's folder at start and freeing
// them at exit. Called only by the program shells.
#pragma once
#include <string>

namespace nsTovrelLib {

// Every "*.so" of the program's folder, in byte-wise name order.
void LoadPlugins();
// The same for a given folder; a relative one is taken from the current folder.
void LoadPluginsFrom(const std::string& Folder);
// Frees every loaded plug-in in load order, then empties the registries.
void UnloadPlugins();

}  // namespace nsTovrelLib
