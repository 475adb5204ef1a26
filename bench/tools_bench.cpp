// The link-time side at scale: writing and loading a scenario of 100,000
// commands, and linking 100 object files of 1,000 commands each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "LinkedScript.h"
#include "core/NovelEditor.h"
#include "foundation/BaseIOStream.h"
#include "support/ObjectFixture.h"
#include "support/RunTool.h"
#include "support/TempFolder.h"

namespace {

using nsTovrelLib::BaseIOStream;
using nsTovrelLib::NovelEditor;

// The plug-ins and one scenario file for the whole run.
struct Setup {
    Setup() {
        tovrel_bench::LoadPluginsOnce();
        std::string Error;
        if (!tovrel_test::ObjectFixture::Build(tovrel_bench::LinkedScript(0, 100000, 100000), Scenario, Error))
            std::fprintf(stderr, "fixture: %s\n", Error.c_str());
        BaseIOStream Stream;
        Scenario.SaveScript(Folder / "scenario.dat", &Stream);
    }
    tovrel_test::TempFolder Folder;
    NovelEditor Scenario{nullptr};
};

Setup& Shared() {
    // The plug-in stays loaded to the end of the process, so the commands can
    // be released at exit, and the folder goes with them.
    static Setup Once;
    return Once;
}

void BM_WriteScenario100k(benchmark::State& State) {
    Setup& S = Shared();
    BaseIOStream Stream;
    for (auto _ : State) benchmark::DoNotOptimize(S.Scenario.SaveScript(S.Folder / "written.dat", &Stream));
    State.SetItemsProcessed(State.iterations() * 100000);
}
BENCHMARK(BM_WriteScenario100k)->Unit(benchmark::kMillisecond);

void BM_LoadScenario100k(benchmark::State& State) {
    Setup& S = Shared();
    BaseIOStream Stream;
    NovelEditor Loaded(nullptr);
    for (auto _ : State) benchmark::DoNotOptimize(Loaded.LoadScript(S.Folder / "scenario.dat", &Stream));
    State.SetItemsProcessed(State.iterations() * 100000);
}
BENCHMARK(BM_LoadScenario100k)->Unit(benchmark::kMillisecond);

// The same file read into memory in one go, as the floor for the load.
void BM_PlainReadScenario100k(benchmark::State& State) {
    Setup& S = Shared();
    for (auto _ : State) benchmark::DoNotOptimize(tovrel_test::ReadFileBytes(S.Folder / "scenario.dat"));
}
BENCHMARK(BM_PlainReadScenario100k)->Unit(benchmark::kMillisecond);

// The linker as the user runs it: a process that loads its plug-ins, reads
// the makefile, loads, checks and prints 100 objects and writes the scenario.
void BM_Link100Objects(benchmark::State& State) {
    Shared();
    tovrel_test::TempFolder Folder;
    std::string MakeFile;
    for (int k = 0; k < 100; ++k) {
        const std::string Name = "part" + std::to_string(k) + ".obj";
        std::string Error;
        if (!tovrel_test::ObjectFixture::Write(tovrel_bench::LinkedScript(k * 1000, 1000, 100000), Folder / Name, false,
                                               Error)) {
            State.SkipWithError(Error.c_str());
            return;
        }
        MakeFile += Name + "\r\n";
    }
    Folder.Write("link.mak", MakeFile);
    tovrel_test::ToolRun Run;
    Run.Program = std::string(TOVREL_PROGRAM_DIR) + "/Tansket_d";
    Run.Args = {Folder / "link.mak"};
    Run.TimeoutMs = 600000;
    for (auto _ : State) {
        const tovrel_test::ToolResult R = tovrel_test::RunTool(Run);
        const std::string Done = reinterpret_cast<const char*>(u8"\nリンク終了\n");
        if (R.ExitCode != 0 || R.Out.size() < Done.size() ||
            R.Out.compare(R.Out.size() - Done.size(), Done.size(), Done)) {
            State.SkipWithError("the link failed");
            return;
        }
        State.counters["printed_MB"] = double(R.Out.size()) / 1e6;
    }
    State.SetItemsProcessed(State.iterations() * 100000);
}
BENCHMARK(BM_Link100Objects)->Unit(benchmark::kMillisecond);

}  // namespace
