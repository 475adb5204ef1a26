// Work that must grow in step with its input, measured against a reference
// of the same size in the same run: a link of 1,000 objects of 1,000
// commands against one of 100 objects of 10,000 (the same million
// commands), and the player engine's load of a 100,000-command scenario
// against a plain read of the same file and against a reference that makes
// the load's allocations. Each ratio is of the fastest iteration of either
// side; the loads count processor time, the links the wall time of their
// process.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AllocationReplay.h"
#include "LinkedScript.h"
#include "RatioBench.h"
#include "core/NovelEditor.h"
#include "foundation/BaseIOStream.h"
#include "support/ObjectFixture.h"
#include "support/RunTool.h"
#include "support/TempFolder.h"
#include "support/TestNovelPlayer.h"

namespace {

// A monotonic clock in seconds (<chrono> holds a text the engine's code page
// cannot take).
double Now() {
    timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// The million commands split into Objects object files, with their makefile.
struct LinkFolder {
    LinkFolder(int Objects, int PerObject, std::string& Error) {
        std::string MakeFile;
        for (int k = 0; k < Objects && Error.empty(); ++k) {
            const std::string Name = "part" + std::to_string(k) + ".obj";
            tovrel_test::ObjectFixture::Write(tovrel_bench::LinkedScript(k * PerObject, PerObject, Objects * PerObject),
                                              Folder / Name, false, Error);
            MakeFile += Name + "\r\n";
        }
        Folder.Write("link.mak", MakeFile);
    }

    // The linker as the user runs it; the wall time of the whole process.
    double Link(std::string& Error) const {
        tovrel_test::ToolRun Run;
        Run.Program = std::string(TOVREL_PROGRAM_DIR) + "/Tansket_d";
        Run.Args = {Folder / "link.mak"};
        Run.TimeoutMs = 600000;
        const double Start = Now();
        const tovrel_test::ToolResult R = tovrel_test::RunTool(Run);
        const double Seconds = Now() - Start;
        const std::string Done = reinterpret_cast<const char*>(u8"scenario.datの出力に成功しました！");
        if (R.ExitCode != 0 || R.Out.find(Done) == std::string::npos) Error = "the link failed";
        return Seconds;
    }

    tovrel_test::TempFolder Folder;
};

void BM_Link1000ObjectsAgainst100(benchmark::State& State) {
    tovrel_bench::LoadPluginsOnce();
    std::string Error;
    const LinkFolder Many(1000, 1000, Error);
    const LinkFolder Few(100, 10000, Error);
    if (!Error.empty()) {
        State.SkipWithError(Error.c_str());
        return;
    }
    double BestMany = std::numeric_limits<double>::max(), BestFew = BestMany;
    for (auto _ : State) {
        const double Reference = Few.Link(Error);
        const double Subject = Many.Link(Error);
        if (!Error.empty()) {
            State.SkipWithError(Error.c_str());
            return;
        }
        BestFew = std::min(BestFew, Reference);
        BestMany = std::min(BestMany, Subject);
        State.SetIterationTime(Subject);
    }
    State.counters["objects_1000_s"] = BestMany;
    State.counters["objects_100_s"] = BestFew;
    State.counters["ratio"] = BestMany / BestFew;
}
BENCHMARK(BM_Link1000ObjectsAgainst100)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// The whole file in one read into a buffer of its size; its processor time.
double PlainRead(const std::string& Path, std::vector<char>& Buffer) {
    const double Start = tovrel_bench::ThreadSeconds();
    std::FILE* File = std::fopen(Path.c_str(), "rb");
    size_t Total = 0;
    if (File) {
        while (size_t Got = std::fread(Buffer.data() + Total, 1, Buffer.size() - Total, File)) Total += Got;
        std::fclose(File);
    }
    benchmark::DoNotOptimize(Total);
    return tovrel_bench::ThreadSeconds() - Start;
}

// The 100,000-command scenario of the load benchmarks, in a folder of its
// own, and a buffer that holds the whole file.
struct Scenario100k {
    Scenario100k() {
        tovrel_bench::LoadPluginsOnce();
        nsTovrelLib::NovelEditor Scenario(nullptr);
        nsTovrelLib::BaseIOStream Stream;
        if (!tovrel_test::ObjectFixture::Build(tovrel_bench::LinkedScript(0, 100000, 100000), Scenario, Error)) return;
        if (!Scenario.SaveScript(Path, &Stream)) {
            Error = "the scenario was not written";
            return;
        }
        Buffer.resize(tovrel_test::ReadFileBytes(Path).size() + 1);
    }
    bool Ready() const { return Error.empty(); }
    size_t FileSize() const { return Buffer.size() - 1; }

    tovrel_test::TempFolder Folder;
    const std::string Path = Folder / "scenario.dat";
    std::string Error;
    std::vector<char> Buffer;
};

// The load alone: the engine is made before and destroyed after the timed
// part, so that neither its making nor the release of the commands counts.
// Its processor time; negative when the scenario did not load.
double PlayerLoadSeconds(const std::string& Path) {
    auto Player = std::make_unique<tovrel_test::TestNovelPlayer>();
    nsTovrelLib::BaseIOStream Stream;
    const double Start = tovrel_bench::ThreadSeconds();
    const bool Loaded = Player->LoadScript(Path, &Stream);
    const double Seconds = tovrel_bench::ThreadSeconds() - Start;
    return Loaded ? Seconds : -1;
}

void BM_PlayerLoad100kAgainstPlainRead(benchmark::State& State) {
    Scenario100k Scenario;
    if (!Scenario.Ready()) {
        State.SkipWithError(Scenario.Error.c_str());
        return;
    }
    const std::string& Path = Scenario.Path;
    std::vector<char>& Buffer = Scenario.Buffer;

    double BestLoad = std::numeric_limits<double>::max(), BestRead = BestLoad;
    for (auto _ : State) {
        for (int i = 0; i < 5; ++i) BestRead = std::min(BestRead, PlainRead(Path, Buffer));
        const double Seconds = PlayerLoadSeconds(Path);
        if (Seconds < 0) {
            State.SkipWithError("the scenario did not load");
            return;
        }
        BestLoad = std::min(BestLoad, Seconds);
        State.SetIterationTime(Seconds);
    }
    State.counters["file_MB"] = double(Scenario.FileSize()) / 1e6;
    State.counters["load_ms"] = BestLoad * 1e3;
    State.counters["plain_read_ms"] = BestRead * 1e3;
    State.counters["ratio"] = BestLoad / BestRead;
}
BENCHMARK(BM_PlayerLoad100kAgainstPlainRead)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same load against the least any load of that file must do: read the
// file, and make the very allocations the load makes (recorded from one
// load: the same count and sizes, in the same order, each block written
// whole, and freed where the load frees it; afterwards, untimed, the blocks
// are freed in the order the engine's teardown frees them, so that either
// side starts from a heap left alike). That reference pays for the heap and
// for touching the memory exactly as the load does; what the load takes
// beyond it is the work of decoding the file into commands.
void BM_PlayerLoad100kAgainstItsAllocations(benchmark::State& State) {
    Scenario100k Scenario;
    if (!Scenario.Ready()) {
        State.SkipWithError(Scenario.Error.c_str());
        return;
    }
    // Recorded as PlayerLoadSeconds loads, and torn down in its order: the
    // stream, then the engine.
    tovrel_bench::AllocationReplay Allocations;
    auto Player = std::make_unique<tovrel_test::TestNovelPlayer>();
    auto Stream = std::make_unique<nsTovrelLib::BaseIOStream>();
    bool Loaded = false;
    const bool Recorded = Allocations.Record([&] { Loaded = Player->LoadScript(Scenario.Path, Stream.get()); },
                                             [&] {
                                                 Stream.reset();
                                                 Player.reset();
                                             });
    if (!Recorded || !Loaded) {
        State.SkipWithError("the load was not recorded");
        return;
    }
    auto Reference = [&] {
        const double Start = tovrel_bench::ThreadSeconds();
        PlainRead(Scenario.Path, Scenario.Buffer);
        Allocations.Replay(Scenario.Buffer.data(), Scenario.FileSize());
        const double Seconds = tovrel_bench::ThreadSeconds() - Start;
        Allocations.Release();
        return Seconds * 1e3;
    };
    // One of each per round, so that both sides meet the same moments of a
    // busy machine equally often.
    tovrel_bench::RunTimedRatio(
        State, [&] { return PlayerLoadSeconds(Scenario.Path) * 1e3; }, Reference, 1);
    State.counters["allocations"] = double(Allocations.Allocations());
    State.counters["allocated_MB"] = double(Allocations.AllocatedBytes()) / 1e6;
}
BENCHMARK(BM_PlayerLoad100kAgainstItsAllocations)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
