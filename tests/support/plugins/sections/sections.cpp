// Three sections, each an int32 value and then the marker 0x54455354. A
// loader stores the value before it reads the marker, as a careless plug-in
// would, so that a section cut short leaves a changed value behind: the host
// refuses the file and leaves the plug-in's state to the plug-in.
//
// Values: 0 "test.a", 1 "test.b", 2 "test.env". The journal holds one line per
// call, "save test.a" or "load test.env".
#include <cstdint>
#include <string>

#include "TovrelPlugin.h"
#include "foundation/IIOStream.h"

using nsTovrelLib::IIOStream;
using nsTovrelLib::INovelEngine;

namespace {

constexpr int kMarker = 0x54455354;
const char* const kNames[3] = {"test.a", "test.b", "test.env"};
int g_Values[3] = {0, 0, 0};
std::string g_Journal;

template <int Index>
void Save(INovelEngine*, IIOStream* Stream) {
    g_Journal += std::string("save ") + kNames[Index] + "\n";
    Stream->WriteInt(g_Values[Index]);
    Stream->WriteInt(kMarker);
}

template <int Index>
void Load(INovelEngine*, IIOStream* Stream) {
    g_Journal += std::string("load ") + kNames[Index] + "\n";
    Stream->ReadInt(&g_Values[Index]);
    int Marker = 0;
    Stream->ReadInt(&Marker);
    if (Marker != kMarker && !Stream->ReadFailed()) g_Journal += "bad marker\n";
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int SectionsPlugin_Get(int Index) { return g_Values[Index]; }
extern "C" __attribute__((visibility("default"))) void SectionsPlugin_Set(int Index, int Value) {
    g_Values[Index] = Value;
}
extern "C" __attribute__((visibility("default"))) const char* SectionsPlugin_Journal() { return g_Journal.c_str(); }
extern "C" __attribute__((visibility("default"))) void SectionsPlugin_ClearJournal() { g_Journal.clear(); }

TOVREL_PLUGIN_MARKER

TOVREL_PLUGIN_REGISTRATION {
    RegisterPSaveLocalDataFunc("test.b", &Save<1>);
    RegisterPLoadLocalDataFunc("test.b", &Load<1>);
    RegisterPSaveLocalDataFunc("test.a", &Save<0>);
    RegisterPLoadLocalDataFunc("test.a", &Load<0>);
    RegisterPSaveEnvironmentDataFunc("test.env", &Save<2>);
    RegisterPLoadEnvironmentDataFunc("test.env", &Load<2>);
}
