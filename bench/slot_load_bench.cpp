// A save slot's load must grow in step with its pictures: a slot of 10,000
// sprites, each showing a picture of its own, against one of 1,000, in the
// same run. Each load goes into a fresh engine over back-ends that do
// nothing, so that every picture is new to its draw manager and only the
// engine's own work is timed; making and dropping the engine are not. So
// must a load refused at its very end, in a plug-in's section, into an
// engine that holds as many pictures again: the pictures it brought go.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "LinkedScript.h"
#include "RatioBench.h"
#include "SilentPlayer.h"
#include "foundation/BaseIOStream.h"
#include "foundation/IIOStream.h"
#include "foundation/PluginRegistry.h"
#include "managers/ITaskManager.h"
#include "support/TempFolder.h"

namespace {

// A slot written by an engine that shows Count sprites, both pages each on
// its own picture.
bool WriteSlot(int Count, const std::string& Path) {
    tovrel_bench::SilentPlayer Player;
    nsTovrelLib::nsTaskManager::ITaskManager* Tasks = Player.GetTaskManager();
    for (int i = 0; i < Count; ++i) {
        const std::string Name = std::string("s").append(std::to_string(i));
        const std::string Picture = std::string("picture").append(std::to_string(i)).append(".png");
        Tasks->AddSprite(Name.c_str());
        Tasks->SetSpriteGraphic(Name.c_str(), Picture.c_str(), 0, 0, 0, 64, 64, 1.0f, 1.0f, 0.0f);
        Tasks->SetSpritePosition(Name.c_str(), i % 800, i % 600, i % 100, 255);
        Tasks->SetSpriteShow(Name.c_str(), true);
    }
    nsTovrelLib::BaseIOStream Stream;
    return Player.SaveLocalData(Path.c_str(), &Stream);
}

// The processor time of the load alone, into a fresh engine; negative when
// the slot did not load.
double LoadMillis(const std::string& Path, size_t Pictures) {
    auto Player = std::make_unique<tovrel_bench::SilentPlayer>();
    nsTovrelLib::BaseIOStream Stream;
    const double Start = tovrel_bench::ThreadSeconds();
    const bool Loaded = Player->LoadLocalData(Path.c_str(), &Stream);
    const double Millis = (tovrel_bench::ThreadSeconds() - Start) * 1e3;
    return Loaded && Player->Draw().m_GraphicList.size() >= Pictures ? Millis : -1;
}

void SlotLoad10000PicturesAgainst1000(benchmark::State& State) {
    tovrel_bench::LoadPluginsOnce();
    tovrel_test::TempFolder Folder;
    const std::string Few = Folder / "few.sav", Many = Folder / "many.sav";
    if (!WriteSlot(1000, Few) || !WriteSlot(10000, Many)) {
        State.SkipWithError("the slots were not written");
        return;
    }
    // ours_ms is the slot of 10,000 pictures, reference_ms that of 1,000.
    tovrel_bench::RunTimedRatio(
        State, [&Many] { return LoadMillis(Many, 10000); }, [&Few] { return LoadMillis(Few, 1000); }, 3);
}
BENCHMARK(SlotLoad10000PicturesAgainst1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A plug-in's section whose loader reads past what its saver wrote.
void SaveOneValue(nsTovrelLib::INovelEngine*, nsTovrelLib::IIOStream* Stream) { Stream->WriteInt(0); }
void LoadTwoValues(nsTovrelLib::INovelEngine*, nsTovrelLib::IIOStream* Stream) {
    int Value = 0;
    Stream->ReadInt(&Value);
    Stream->ReadInt(&Value);
}
constexpr char kCutSection[] = "bench.cut";

// The processor time of the refused load alone, into a fresh engine that
// holds Held pictures of its own; negative when the slot loaded or the
// engine's pictures are not what they were.
double RefusedLoadMillis(const std::string& Path, int Held) {
    auto Player = std::make_unique<tovrel_bench::SilentPlayer>();
    for (int i = 0; i < Held; ++i)
        Player->Draw().LoadGraphic(std::string("held").append(std::to_string(i)).append(".png").c_str());
    nsTovrelLib::BaseIOStream Stream;
    const double Start = tovrel_bench::ThreadSeconds();
    const bool Loaded = Player->LoadLocalData(Path.c_str(), &Stream);
    const double Millis = (tovrel_bench::ThreadSeconds() - Start) * 1e3;
    return !Loaded && Player->Draw().m_GraphicList.size() == size_t(Held) ? Millis : -1;
}

void RefusedSlotLoad10000PicturesAgainst1000(benchmark::State& State) {
    tovrel_bench::LoadPluginsOnce();
    auto& R = nsTovrelLib::Registries();
    R.PSaveLocalDataFuncMap[kCutSection] = &SaveOneValue;
    R.PLoadLocalDataFuncMap[kCutSection] = &LoadTwoValues;
    tovrel_test::TempFolder Folder;
    const std::string Few = Folder / "few.sav", Many = Folder / "many.sav";
    if (WriteSlot(1000, Few) && WriteSlot(10000, Many)) {
        // ours_ms is the slot of 10,000 pictures, reference_ms that of 1,000.
        tovrel_bench::RunTimedRatio(
            State, [&Many] { return RefusedLoadMillis(Many, 10000); }, [&Few] { return RefusedLoadMillis(Few, 1000); },
            3);
    } else {
        State.SkipWithError("the slots were not written");
    }
    R.PSaveLocalDataFuncMap.erase(kCutSection);
    R.PLoadLocalDataFuncMap.erase(kCutSection);
}
BENCHMARK(RefusedSlotLoad10000PicturesAgainst1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
