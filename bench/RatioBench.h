// A benchmark that times our path and its reference on the same work in the
// same run and reports both and their ratio (ours / reference), so that the
// figure does not depend on how busy the machine is.
#pragma once
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>

namespace tovrel_bench {

// The processor time of the calling thread, in seconds: for work of many
// milliseconds on a shared machine, where the wall clock also counts the
// time that other programs hold the core.
inline double ThreadSeconds() {
    timespec Now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

template <class Work>
double MinMillis(Work&& Run, int Reps) {
    double Best = 1e300;
    for (int I = 0; I < Reps; ++I) {
        timespec Begin, End;
        clock_gettime(CLOCK_MONOTONIC, &Begin);
        Run();
        clock_gettime(CLOCK_MONOTONIC, &End);
        Best = std::min(Best, (End.tv_sec - Begin.tv_sec) * 1e3 + (End.tv_nsec - Begin.tv_nsec) / 1e6);
    }
    return Best;
}

// As RunRatio, for work that is made ready before each run and cleared
// away after it: each call of OurRun and ReferenceRun prepares, times and
// tidies one run of its own and answers its milliseconds (a negative answer
// is a run that failed, and stops the benchmark). Register with
// ->UseManualTime(); each iteration takes the fastest of Reps of each,
// interleaved.
template <class Ours, class Reference>
void RunTimedRatio(benchmark::State& State, Ours&& OurRun, Reference&& ReferenceRun, int Reps = 5) {
    double BestOurs = 1e300, BestReference = 1e300;
    for (auto _ : State) {
        double Mine = 1e300, Theirs = 1e300;
        for (int I = 0; I < Reps; ++I) {
            Mine = std::min(Mine, OurRun());
            Theirs = std::min(Theirs, ReferenceRun());
        }
        if (Mine < 0 || Theirs < 0) {
            State.SkipWithError("a run failed");
            return;
        }
        BestOurs = std::min(BestOurs, Mine);
        BestReference = std::min(BestReference, Theirs);
        State.SetIterationTime(Mine / 1000.0);
    }
    State.counters["ours_ms"] = BestOurs;
    State.counters["reference_ms"] = BestReference;
    State.counters["ratio"] = BestOurs / BestReference;
}

// Register with ->UseManualTime(): each iteration takes the fastest of Reps
// runs of each, interleaved, and the counters keep the fastest overall.
template <class Ours, class Reference>
void RunRatio(benchmark::State& State, Ours&& OurWork, Reference&& ReferenceWork, int Reps = 5) {
    RunTimedRatio(
        State, [&] { return MinMillis(OurWork, Reps); }, [&] { return MinMillis(ReferenceWork, Reps); }, 1);
}

}  // namespace tovrel_bench
