// A shared object that registers like a plug-in but lacks the marker.
#include "TovrelPlugin.h"

namespace {
nsTovrelLib::ICmd_Base* MakeNothing() { return nullptr; }
void Data(nsTovrelLib::INovelEngine*, nsTovrelLib::IIOStream*) {}
}  // namespace

TOVREL_PLUGIN_REGISTRATION {
    RegisterPFactory(200, &MakeNothing);
    RegisterPCommandName("no_marker", 200);
    RegisterPSaveLocalDataFunc("no_marker", &Data);
    RegisterPEnableSystemCommand(200);
}
