// Save slots, global.dat, env.dat and kidoku.dat through the player engine's
// readers, with the basic plug-in's sections, over a scenario that ran.
#include <cstdint>
#include <string>
#include <vector>

#include "ScriptSeeds.h"
#include "core/NovelPlayer.h"
#include "foundation/BaseIOStream.h"
#include "foundation/CommandHeap.h"
#include "foundation/PluginLoader.h"
#include "foundation/Reporting.h"
#include "managers/IDrawManager.h"
#include "managers/TaskManager.h"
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

// A slot takes its depths as written, and the script sets no bounds and
// places within the player's own. So a placement or a move out of bounds
// after the loads is the game's own stop only when what was read brought
// other bounds, or a sprite or button outside them; any other is a finding.
bool DepthsFromTheSlot(int32_t ZMinBefore, int32_t ZMaxBefore, const nsTovrelLib::nsTaskManager::TaskManager& Tasks) {
    if (Tasks.m_ZMin != ZMinBefore || Tasks.m_ZMax != ZMaxBefore) return true;
    const auto Outside = [&Tasks](const nsTovrelLib::nsTaskManager::Sprite& Item) {
        for (int Page : {0, 1})
            if (Item[Page].Z < Tasks.m_ZMin || Item[Page].Z > Tasks.m_ZMax) return true;
        return false;
    };
    for (const auto& [Name, Item] : Tasks.m_Sprites)
        if (Outside(Item)) return true;
    for (const auto& [Name, Item] : Tasks.m_Buttons)
        if (Outside(Item.Sprite)) return true;
    return false;
}

const char kOutOfBounds[] = "範囲外が指定されています！（Z = ";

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
    const auto& Tasks = *static_cast<const nsTovrelLib::nsTaskManager::TaskManager*>(Player.GetTaskManager());
    const int32_t ZMinBefore = Tasks.m_ZMin, ZMaxBefore = Tasks.m_ZMax;
    Player.LoadLocalData(Path.c_str(), &Stream);
    Player.LoadGlobalData(Path, &Stream);
    Player.LoadEnvironmentData(Path, true, &Stream);
    Player.Text().LoadKidokuData(Path, &Stream);
    // What was read must also run, also half-way through a fade.
    if (DepthsFromTheSlot(ZMinBefore, ZMaxBefore, Tasks)) {
        tovrel_fuzz::AllowFatalStops({kOutOfBounds});
        tovrel_fuzz::Run([&] { RunFrames(Player, Clock, 4); });
        tovrel_fuzz::AllowFatalStops({});
    } else {
        RunFrames(Player, Clock, 4);
    }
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
