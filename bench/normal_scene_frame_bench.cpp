// One whole engine frame of the player in its normal scene, update and draw,
// over back-ends that do nothing: a scenario of the basic plug-in puts up a
// background, three characters, 50 sprites and 20 buttons and then waits on
// a full text window (name and three lines of message with ruby), the
// pointer resting over one of the buttons.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "SilentPlayer.h"
#include "core/NovelPlayer.h"
#include "foundation/BaseIOStream.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "managers/BaseDrawManager.h"
#include "managers/TaskManager.h"
#include "support/ObjectFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace nsTovrelLib;

std::string Scenario() {
    std::string Text = "@start:\n";
    Text += "bg bg.png 0 0 255 0 0 800 600\n";
    Text += "chara left left.png 255 0 0 240 480\n";
    Text += "chara centre centre.png 255 0 0 240 500\n";
    Text += "chara right right.png 255 0 0 240 460\n";
    for (int i = 0; i < 50; ++i)
        Text += "sprite s" + std::to_string(i) + " sprite" + std::to_string(i % 5) + ".png " + std::to_string(i % 3) +
                " " + std::to_string(i * 15) + " " + std::to_string(i * 7) + " " + std::to_string(i % 400) +
                " 200 0 0 32 32\n";
    for (int i = 0; i < 20; ++i)
        Text += "button b" + std::to_string(i) + " button.png " + std::to_string(100 + (i % 5) * 120) + " " +
                std::to_string(100 + (i / 5) * 50) + " 500 @pressed cursor.wav click.wav" +
                " 0 0 80 30 0 30 80 60 0 60 80 90 0 90 80 120\n";
    Text += "show\n";
    // Three lines of up to 28 full-width characters fill the 700 by 95
    // window; the first two carry ruby.
    Text +=
        "message \"アリス\" \"{昨日|きのう}の{夕方|ゆうがた}、二人は駅前の公園を抜けて川沿いの道をゆっくり"
        "\\n{歩|ある}いた。{風|かぜ}は冷たく、空には一番星が光っていた。彼女は"
        "\\n足元の落ち葉を見つめていたが、やがて小さく笑った。\"\n";
    Text += "@pressed:\nreturn\n";
    return Text;
}

void BM_NormalSceneFrame(benchmark::State& State) {
    if (!Registries().PFactoryMap.count(18)) LoadPluginsFrom(TOVREL_PROGRAM_DIR);
    tovrel_test::TempFolder Folder;
    std::string Error;
    if (!tovrel_test::ObjectFixture::Write(Scenario(), Folder / "scenario.dat", true, Error)) {
        State.SkipWithError(Error.c_str());
        return;
    }
    // Made after the plug-in and dropped before the end of the run, which
    // keeps the plug-in loaded.
    auto Player = std::make_unique<tovrel_bench::SilentPlayer>(120, 110);
    BaseIOStream Stream;
    if (!Player->LoadScript(Folder / "scenario.dat", &Stream)) {
        State.SkipWithError("the scenario did not load");
        return;
    }
    // Up to the page of text, whole at once, which waits for a click that
    // never comes.
    Player->GetDrawManager()->SetTextSpeed(0);
    for (int Frame = 0; Frame < 80; ++Frame) Player->Update();
    nsTaskManager::TaskManager& Tasks = Player->Tasks();
    if (Player->GetDrawManager()->GetText().size() != 3 || Tasks.m_Buttons.size() != 20) {
        State.SkipWithError("the scene did not come up");
        return;
    }
    const uint64_t Before = Player->Draw().Calls;
    for (auto _ : State) {
        Player->Update();
        benchmark::DoNotOptimize(Player->Draw().Calls);
    }
    State.counters["tasks"] = double(Tasks.GetTaskList().size());
    State.counters["primitives/frame"] = double(Player->Draw().Calls - Before) / double(State.iterations());
}
BENCHMARK(BM_NormalSceneFrame);

}  // namespace
