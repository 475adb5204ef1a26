// A message added to a full backlog must take the same time at any capacity:
// 256 messages into a backlog of 4,096 against the same into one of 64, in
// the same run. Both backlogs are full before the timing starts, so that
// every message makes room by dropping the oldest.
//
// In play a message never follows another at once: at least one frame is
// drawn between them, which passes a back buffer of 800 x 600 pixels
// through the caches, so each message meets its backlog out of the caches
// at either capacity. The first benchmark does the same between messages
// (untimed) and is the one that must stay within 2x. The second adds the
// messages back to back, where a backlog of 64 pages stays in the core's
// own cache and one of 4,096 (megabytes) cannot; what its ratio shows
// beyond the first one's is that difference of the memory, not of the work.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RatioBench.h"
#include "basic/TextLayout.h"
#include "managers/TextManager.h"

namespace {

using nsTovrelLib::nsTextManager::Record;
using nsTovrelLib::nsTextManager::TextManager;

constexpr int kMessages = 256;

// A page as the message command records it: a speaker's name and three
// lines of 28 full-width characters, some under ruby, laid out for the
// default text window, and one attached string.
Record Message() {
    nsBasicPlugin::TextStyle Style;
    Style.FontName = "ＭＳ ゴシック";
    Style.RubyFontName = "ＭＳ ゴシック";
    Record R;
    R.Name = nsBasicPlugin::TextLayout::Layout("アリス", Style, 200, 30);
    R.Text = nsBasicPlugin::TextLayout::Layout(
        "{昨日|きのう}の{夕方|ゆうがた}、二人は駅前の公園を抜けて川沿いの道をゆっくり"
        "\n{歩|ある}いた。{風|かぜ}は冷たく、空には一番星が光っていた。彼女は"
        "\n足元の落ち葉を見つめていたが、やがて小さく笑った。",
        Style, 700, 105);
    R.Strings.push_back(nsTovrelLib::mystr("voice0001.ogg"));
    return R;
}

// The times of a message at either capacity, from the ratio's counters.
void PerMessage(benchmark::State& State) {
    State.counters["us_per_message_4096"] = State.counters["ours_ms"] * 1000.0 / kMessages;
    State.counters["us_per_message_64"] = State.counters["reference_ms"] * 1000.0 / kMessages;
}

// A backlog of Capacity records, full.
struct FullBacklog {
    FullBacklog(int Capacity, const Record& Sample) {
        Texts.SetMaxRecord(Capacity);
        for (int i = 0; i < Capacity; ++i) Texts.AddRecord(Sample);
    }
    TextManager Texts;
};

double Seconds() {
    timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// The time of kMessages messages alone, each after a frame's clear of the
// back buffer.
double MessagesAfterFramesMillis(TextManager& Texts, const Record& Sample, std::vector<uint32_t>& BackBuffer) {
    double Total = 0;
    for (int i = 0; i < kMessages; ++i) {
        std::fill(BackBuffer.begin(), BackBuffer.end(), uint32_t(i) * 0x01010101u);
        benchmark::DoNotOptimize(BackBuffer.data());
        const double Start = Seconds();
        Texts.AddRecord(Sample);
        Total += Seconds() - Start;
    }
    benchmark::DoNotOptimize(Texts.GetRecordData());
    return Total * 1e3;
}

void BacklogMessageInPlayAtCapacity4096Against64(benchmark::State& State) {
    const Record Sample = Message();
    if (Sample.Text.size() != 3) State.SkipWithError("the page was not laid out whole");
    FullBacklog Large(4096, Sample), Small(64, Sample);
    std::vector<uint32_t> BackBuffer(800 * 600);
    tovrel_bench::RunTimedRatio(
        State, [&] { return MessagesAfterFramesMillis(Large.Texts, Sample, BackBuffer); },
        [&] { return MessagesAfterFramesMillis(Small.Texts, Sample, BackBuffer); });
    PerMessage(State);
}
BENCHMARK(BacklogMessageInPlayAtCapacity4096Against64)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BacklogMessagesBackToBackAtCapacity4096Against64(benchmark::State& State) {
    const Record Sample = Message();
    if (Sample.Text.size() != 3) State.SkipWithError("the page was not laid out whole");
    FullBacklog Large(4096, Sample), Small(64, Sample);
    auto AddMessages = [&Sample](TextManager& Texts) {
        return [&Sample, &Texts] {
            for (int i = 0; i < kMessages; ++i) Texts.AddRecord(Sample);
            benchmark::DoNotOptimize(Texts.GetRecordData());
        };
    };
    tovrel_bench::RunRatio(State, AddMessages(Large.Texts), AddMessages(Small.Texts));
    PerMessage(State);
}
BENCHMARK(BacklogMessagesBackToBackAtCapacity4096Against64)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
