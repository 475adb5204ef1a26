// Object and scenario files through the link-time engine (load and print,
// as the printer does), the player's scenario load and its linking of an
// object into a running script, with the basic plug-in's commands.
#include <string>
#include <vector>

#include "ScriptSeeds.h"
#include "core/NovelEditor.h"
#include "foundation/BaseIOStream.h"
#include "foundation/ICommandHeap.h"
#include "foundation/ISingleHeap.h"
#include "foundation/PluginLoader.h"
#include "foundation/Reporting.h"
#include "support/FuzzTarget.h"
#include "support/ObjectFixture.h"
#include "support/RecordingTextStream.h"
#include "support/TempFolder.h"
#include "support/TestNovelPlayer.h"

namespace {

std::string g_Scenario;

std::string WriteDescription(const std::string& Description, const std::string& Name, bool Script) {
    std::string Error;
    const std::string Path = tovrel_fuzz::ScratchFolder() + "/" + Name;
    if (!tovrel_test::ObjectFixture::Write(Description, Path, Script, Error)) return {};
    return tovrel_test::ReadFileBytes(Path);
}

void LoadAndPrint(const std::string& Path, bool Script) {
    nsTovrelLib::BaseIOStream Stream;
    auto* Out = new tovrel_test::RecordingTextStream();
    nsTovrelLib::NovelEditor Editor(Out);
    if (Script ? Editor.LoadScript(Path, &Stream) : Editor.LoadObject(Path, &Stream)) {
        Editor.GetLabelHeap()->Print(Out);
        Editor.GetSymbolHeap()->Print(Out);
        Editor.GetCommandHeap()->Print(Out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nsTovrelLib::SetDebugReporting(false);
    nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
    // A command type that no plug-in registered stops the program by design.
    tovrel_fuzz::AllowFatalStops({"不正な命令です！"});
    WriteDescription(tovrel_fuzz::ScriptDescriptions()[0], "scenario.dat", true);
    g_Scenario = tovrel_fuzz::ScratchFolder() + "/scenario.dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Path = tovrel_fuzz::WriteScratchFile("input.obj", Data, Size);
    tovrel_fuzz::Run([&] { LoadAndPrint(Path, false); });
    tovrel_fuzz::Run([&] { LoadAndPrint(Path, true); });
    // A stop may leave a stream open: each load has its own.
    tovrel_fuzz::Run([&] {
        nsTovrelLib::BaseIOStream Stream;
        tovrel_test::TestNovelPlayer Player;
        Player.LoadScript(Path, &Stream);
    });
    tovrel_fuzz::Run([&] {
        nsTovrelLib::BaseIOStream Stream;
        tovrel_test::TestNovelPlayer Player;
        if (Player.LoadScript(g_Scenario, &Stream)) Player.LinkObject(Path.c_str(), &Stream);
    });
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    std::vector<std::string> Seeds;
    for (const std::string& Description : tovrel_fuzz::ScriptDescriptions())
        for (bool Script : {false, true}) Seeds.push_back(WriteDescription(Description, "seed", Script));
    return Seeds;
}
