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
// messages back to back, where a backlog of 64 full pages (about 1 MiB)
// stays in the core's cache and one of 4,096 cannot; its ratio shows that
// difference of the memory, not of the work.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RatioBench.h"
#include "managers/TextManager.h"

namespace {

using nsTovrelLib::TextToken;
using nsTovrelLib::TextTokenLine;
using nsTovrelLib::TextTokenSection;
using nsTovrelLib::nsTextManager::Record;
using nsTovrelLib::nsTextManager::TextManager;

constexpr unsigned kNoLimit = 4294967295u;
constexpr int kMessages = 256;

// Lines of Length full-width characters, one token each, as the text command
// lays a message out; every fourth carries a ruby of two characters.
TextTokenSection Page(int Lines, int Length) {
    TextTokenSection Section;
    for (int Row = 0; Row < Lines; ++Row) {
        TextTokenLine Line;
        for (int Column = 0; Column < Length; ++Column) {
            TextToken Token;
            Token.Text = "春";
            Token.FontName = "ＭＳ ゴシック";
            Token.Size = 24;
            Token.A = 255;
            Token.Width = 24;
            Token.Height = 24;
            if (Column % 4 == 0) {
                nsTovrelLib::RubyTextToken Ruby;
                Ruby.Text = "はる";
                Ruby.FontName = "ＭＳ ゴシック";
                Ruby.Size = 10;
                Ruby.Width = 20;
                Ruby.Height = 10;
                Token.Ruby.push_back(Ruby);
            }
            Line.push_back(Token, kNoLimit);
        }
        Section.push_back(Line, kNoLimit, kNoLimit);
    }
    return Section;
}

// A page of three lines of 28 characters with a speaker's name and a voice.
Record Message() {
    Record R;
    R.Text = Page(3, 28);
    R.Name = Page(1, 3);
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
BENCHMARK(BacklogMessagesBackToBackAtCapacity4096Against64)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
