// What every plug-in library includes: the host's exports and the two pieces
// a library needs to be taken as a plug-in, the marker export and a
// registration that runs while the library loads.
//
//   TOVREL_PLUGIN_MARKER
//   TOVREL_PLUGIN_REGISTRATION {
//       RegisterPFactory(1, &MakeMessageCommand);
//   }
#pragma once
#include "foundation/PluginRegistry.h"
#include "foundation/Reporting.h"

#define TOVREL_PLUGIN_MARKER \
    extern "C" __attribute__((visibility("default"))) int GetTovrelLibDllVersion() { return 1310; }

#define TOVREL_PLUGIN_REGISTRATION                                                                    \
    static void TovrelPluginRegister();                                                               \
    __attribute__((constructor)) static void TovrelPluginRegisterAtLoad() { TovrelPluginRegister(); } \
    static void TovrelPluginRegister()
