// The player engine's frame driver on a loaded scenario: each frame a scene
// runs the current command, as the normal scene does. Also the scenario load
// next to a plain read of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "support/ProbeCommand.h"
#include "support/RecordingScene.h"
#include "support/ScriptFile.h"
#include "support/TempFolder.h"
#include "support/TestNovelPlayer.h"

namespace {

using namespace tovrel_test;

constexpr int kCommands = 100000;
constexpr int kFrames = 10000;

// A scenario of kCommands probe commands, written once per process.
const std::string& ScenarioPath() {
    static TempFolder Folder;
    static const std::string Path = [] {
        ProbeCommand::Register();
        ScriptFile File;
        File.Labels["@start"] = 0;
        for (int i = 0; i < kCommands; ++i) File.Commands.push_back(i);
        File.Write(Folder / "scenario.dat");
        return Folder / "scenario.dat";
    }();
    return Path;
}

void EngineFrames(benchmark::State& State) {
    ProbeCommand::SetJournalling(false);
    TestNovelPlayer Player;
    nsTovrelLib::BaseIOStream Stream;
    if (!Player.LoadScript(ScenarioPath(), &Stream)) {
        State.SkipWithError("the scenario did not load");
        return;
    }
    auto* Scene = new RecordingScene("normal", nullptr);
    Scene->OnUpdate = [&Player] { Player.CommandList().Run(); };
    Player.SetNormalScene(Scene);

    for (auto _ : State) {
        Player.GetCommandHeap()->SetIterator(-1);  // the next frame starts at "@start"
        for (int i = 0; i < kFrames; ++i) Player.Update();
        benchmark::DoNotOptimize(Player.GetCommandHeap()->GetIterator());
    }
    State.SetItemsProcessed(State.iterations() * kFrames);
}
BENCHMARK(EngineFrames)->Unit(benchmark::kMillisecond);

void ScenarioLoad(benchmark::State& State) {
    const std::string& Path = ScenarioPath();
    for (auto _ : State) {
        TestNovelPlayer Player;
        nsTovrelLib::BaseIOStream Stream;
        if (!Player.LoadScript(Path, &Stream)) State.SkipWithError("the scenario did not load");
    }
    State.SetItemsProcessed(State.iterations() * kCommands);
}
BENCHMARK(ScenarioLoad)->Unit(benchmark::kMillisecond);

// The same file read whole, for comparison with the load.
void ScenarioPlainRead(benchmark::State& State) {
    const std::string& Path = ScenarioPath();
    std::vector<char> Bytes(1 << 16);
    for (auto _ : State) {
        std::FILE* File = std::fopen(Path.c_str(), "rb");
        size_t Total = 0;
        while (size_t Got = std::fread(Bytes.data(), 1, Bytes.size(), File)) Total += Got;
        std::fclose(File);
        benchmark::DoNotOptimize(Total);
    }
}
BENCHMARK(ScenarioPlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
