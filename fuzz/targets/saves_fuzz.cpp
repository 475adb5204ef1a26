// Save slots, global.dat, env.dat and kidoku.dat through the player engine's
// readers, with the basic plug-in's sections, over a scenario that ran.
#include <string>
#include <vector>

#include "ScriptSeeds.h"
#include "core/NovelPlayer.h"
#include "foundation/BaseIOStream.h"
#include "foundation/CommandHeap.h"
#include "foundation/PluginLoader.h"
#include "foundation/Reporting.h"
#include "managers/IDrawManager.h"
#include "managers/TextManager.h"
#include "support/FuzzTarget.h"
#include "support/ObjectFixture.h"
#include "support/TempFolder.h"
#include "support/TestClock.h"
#include "support/TestNovelPlayer.h"

namespace {

std::string g_Scenario;

// A player with the scenario loaded, on its default scenes; pages show whole
// at once.
void Start(tovrel_test::TestNovelPlayer& Player) {
    nsTovrelLib::BaseIOStream Stream;
    Player.LoadScript(g_Scenario, &Stream);
    Player.GetDrawManager()->SetTextSpeed(0);
}

// Frames 20 ms apart on a clock of the target's own, so that what a fade or
// a wait shows in a frame is the same in every run of an input.
void RunFrames(tovrel_test::TestNovelPlayer& Player, tovrel_test::TestClock& Clock, int Frames) {
    for (int i = 0; i < Frames; ++i) {
        Player.Update();
        Clock.Advance(20);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nsTovrelLib::SetDebugReporting(false);
    nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
    g_Scenario = tovrel_fuzz::ScratchFolder() + "/scenario.dat";
    std::string Error;
    tovrel_test::ObjectFixture::Write(tovrel_fuzz::ScriptDescriptions()[1], g_Scenario, true, Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Path = tovrel_fuzz::WriteScratchFile("input.dat", Data, Size);
    tovrel_test::TestClock Clock;
    nsTovrelLib::BaseIOStream Stream;
    tovrel_test::TestNovelPlayer Player;
    Start(Player);
    RunFrames(Player, Clock, 3);
    Player.LoadLocalData(Path.c_str(), &Stream);
    Player.LoadGlobalData(Path, &Stream);
    Player.LoadEnvironmentData(Path, true, &Stream);
    Player.Text().LoadKidokuData(Path, &Stream);
    // What was read must also run, also half-way through a fade.
    RunFrames(Player, Clock, 4);
    return 0;
}

// The four files as a player writes them, early in the script and later.
std::vector<std::string> FuzzSeeds() {
    std::vector<std::string> Seeds;
    nsTovrelLib::BaseIOStream Stream;
    const std::string Path = tovrel_fuzz::ScratchFolder() + "/seed.dat";
    for (int Frames : {0, 4, 40}) {
        tovrel_test::TestClock Clock;
        tovrel_test::TestNovelPlayer Player;
        Start(Player);
        RunFrames(Player, Clock, Frames);
        Player.Text().AddKidoku(1);
        Player.Text().AddKidoku(7);
        if (Player.SaveLocalData(Path.c_str(), &Stream)) Seeds.push_back(tovrel_test::ReadFileBytes(Path));
        if (Player.SaveGlobalData(Path, &Stream)) Seeds.push_back(tovrel_test::ReadFileBytes(Path));
        if (Player.SaveEnvironmentData(Path, &Stream)) Seeds.push_back(tovrel_test::ReadFileBytes(Path));
        if (Player.Text().SaveKidokuData(Path, &Stream)) Seeds.push_back(tovrel_test::ReadFileBytes(Path));
    }
    return Seeds;
}
