// A host shaped like one of the programs: it loads the plug-ins of its own
// folder and succeeds when the one beside it was taken.
#include <cstdio>

#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "foundation/Reporting.h"

int main() {
#ifdef PROBE_RELEASE_REPORTING
    nsTovrelLib::SetDebugReporting(false);
#endif
    nsTovrelLib::LoadPlugins();
    nsTovrelLib::PluginRegistries& R = nsTovrelLib::Registries();
    const bool Loaded = R.PluginModuleList.size() == 1 && R.PFactoryMap.count(1) == 1 &&
                        R.PLoadEnvironmentDataFuncMap.count("every") == 1;
    nsTovrelLib::UnloadPlugins();
    if (!Loaded) std::fprintf(stderr, "the plug-in beside the program was not taken\n");
    return Loaded ? 0 : 1;
}
