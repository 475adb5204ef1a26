// Registers into every registry and takes the address of every host export,
// so that it loads only into a host that exports them all.
#include <cstdlib>

#include "TovrelPlugin.h"
#include "foundation/CalcExpression.h"
#include "managers/IDMAccessor.h"
#include "managers/ITMAccessor.h"

namespace {

// Factory registered under type 1; it returns nullptr, so asking it for that command yields no
// object.
nsTovrelLib::ICmd_Base* MakeNothing() { return nullptr; }
// One no-op body serves the three effect steps and the update pattern, all registered under key 1.
void Pattern(nsTovrelLib::INovelEngine*) {}
// Shared no-op for blit hook 7 and both draw-task hooks under kind 4; the task is ignored.
void Hook(nsTovrelLib::INovelEngine*, const nsTovrelLib::nsTaskManager::DrawTask&) {}
// Shared no-op for all four "every" save and load sections, so a save writes nothing and a load
// reads nothing.
void Data(nsTovrelLib::INovelEngine*, nsTovrelLib::IIOStream*) {}
// Registered for key 1, it answers with the key itself, so key 1 yields 1.
int Analysis(unsigned int Key) { return static_cast<int>(Key); }

// The addresses of every export, kept where the optimiser cannot drop them.
__attribute__((used)) const void* const HostExports[] = {
    reinterpret_cast<const void*>(&RegisterPFactory),
    reinterpret_cast<const void*>(&RegisterPCommandName),
    reinterpret_cast<const void*>(&RegisterPAnalysis),
    reinterpret_cast<const void*>(&RegisterPEnableSystemCommand),
    reinterpret_cast<const void*>(&RegisterPEffect1),
    reinterpret_cast<const void*>(&RegisterPEffect2),
    reinterpret_cast<const void*>(&RegisterPEffect3),
    reinterpret_cast<const void*>(&RegisterPUpdate),
    reinterpret_cast<const void*>(&RegisterPBltFunc),
    reinterpret_cast<const void*>(&RegisterPDrawTaskFunc),
    reinterpret_cast<const void*>(&RegisterPAddDrawTaskFunc),
    reinterpret_cast<const void*>(&RegisterPSaveLocalDataFunc),
    reinterpret_cast<const void*>(&RegisterPLoadLocalDataFunc),
    reinterpret_cast<const void*>(&RegisterPSaveEnvironmentDataFunc),
    reinterpret_cast<const void*>(&RegisterPLoadEnvironmentDataFunc),
    reinterpret_cast<const void*>(&GetTovrelLibVersion),
    reinterpret_cast<const void*>(&Message),
    reinterpret_cast<const void*>(&DebugMessage),
    reinterpret_cast<const void*>(&RuntimeWarning),
    reinterpret_cast<const void*>(&RuntimeError),
    reinterpret_cast<const void*>(&CalcExpression),
    reinterpret_cast<const void*>(&GetTMAccessor),
    reinterpret_cast<const void*>(&SetTMAccessor),
    reinterpret_cast<const void*>(&GetDMAccessor),
    reinterpret_cast<const void*>(&SetDMAccessor),
};

}  // namespace

// C linkage and default visibility keep this name unmangled and exported, so the loader can find
// it by symbol; abort ends the process on any call.
extern "C" __attribute__((visibility("default"))) int GetTovrelLibDllVersion() {
    std::abort();  // the host only looks the marker up; calling it is a fault
}

// Nothing is registered unless the host reports version 1310. Otherwise one entry goes into each
// registry, under key 1, 4, 7 or "every"; probe_main checks factory 1 and environment loader
// "every" to see whether the module was taken.
TOVREL_PLUGIN_REGISTRATION {
    if (GetTovrelLibVersion() != 1310) return;
    RegisterPFactory(1, &MakeNothing);
    RegisterPCommandName("every", 1);
    RegisterPAnalysis(1, &Analysis);
    RegisterPEnableSystemCommand(1);
    RegisterPEffect1(1, &Pattern);
    RegisterPEffect2(1, &Pattern);
    RegisterPEffect3(1, &Pattern);
    RegisterPUpdate(1, &Pattern);
    RegisterPBltFunc(7, &Hook);
    RegisterPDrawTaskFunc(4, &Hook);
    RegisterPAddDrawTaskFunc(4, &Hook);
    RegisterPSaveLocalDataFunc("every", &Data);
    RegisterPLoadLocalDataFunc("every", &Data);
    RegisterPSaveEnvironmentDataFunc("every", &Data);
    RegisterPLoadEnvironmentDataFunc("every", &Data);
}
