// The picture registry's teardown must grow in step with its pictures:
// unloading 30,000 pictures against 3,000, in the same run. Before each
// timed run the pictures are registered over a back-end that does nothing,
// so that only the registry's own walk and removals are timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "RatioBench.h"
#include "SilentPlayer.h"

namespace {

void EvictCaches() {
    static std::vector<char> Other(64 << 20);
    for (size_t i = 0; i < Other.size(); i += 64) ++Other[i];
    benchmark::DoNotOptimize(Other.data());
}

// The processor time of one UnloadAllGraphic of Count pictures; negative
// when a picture stayed registered.
double UnloadAllMillis(int Count) {
    tovrel_bench::CountingDrawManager Manager;
    // Names of one length for both counts, too long to sit inside a string.
    char Name[32];
    for (int i = 0; i < Count; ++i) {
        std::snprintf(Name, sizeof Name, "pictures/%06d.png", i);
        Manager.LoadGraphic(Name);
    }
    if (Manager.m_GraphicList.size() != size_t(Count)) return -1;
    // A teardown at the end of a game finds the registry long out of the
    // caches; so does each run here, whatever its size.
    EvictCaches();
    const double Start = tovrel_bench::ThreadSeconds();
    const bool AllUnloaded = Manager.UnloadAllGraphic();
    const double Millis = (tovrel_bench::ThreadSeconds() - Start) * 1e3;
    return AllUnloaded && Manager.m_GraphicList.empty() ? Millis : -1;
}

void UnloadAll30000PicturesAgainst3000(benchmark::State& State) {
    // ours_ms is the teardown of 30,000 pictures, reference_ms that of 3,000.
    tovrel_bench::RunTimedRatio(
        State, [] { return UnloadAllMillis(30000); }, [] { return UnloadAllMillis(3000); }, 5);
}
BENCHMARK(UnloadAll30000PicturesAgainst3000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
