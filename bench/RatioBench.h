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

// Register with ->UseManualTime(): each iteration takes the fastest of Reps
// runs of each, interleaved, and the counters keep the fastest overall.
template <class Ours, class Reference>
void RunRatio(benchmark::State& State, Ours&& OurWork, Reference&& ReferenceWork, int Reps = 5) {
    double BestOurs = 1e300, BestReference = 1e300;
    for (auto _ : State) {
        const double Mine = MinMillis(OurWork, Reps);
        const double Theirs = MinMillis(ReferenceWork, Reps);
        BestOurs = std::min(BestOurs, Mine);
        BestReference = std::min(BestReference, Theirs);
        State.SetIterationTime(Mine / 1000.0);
    }
    State.counters["ours_ms"] = BestOurs;
    State.counters["reference_ms"] = BestReference;
    State.counters["ratio"] = BestOurs / BestReference;
}

}  // namespace tovrel_bench
