// Decoding the largest pictures the players take from inputs of at most
// 16 MiB, each in the form that costs its decoder the most per byte, and the
// hostile reproducers (refused at their headers, or where their data ends).
// Every case should stay within about one second of CPU in a Release build;
// "decoded" tells whether the input was decoded or refused.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "picture/PictureDecoder.h"
#include "support/HostilePictures.h"
#include "support/PictureBytes.h"
#include "support/PictureVariants.h"

namespace {

using namespace tovrel_test::picture_bytes;

constexpr int kWide = 4096, kTall = 3072;  // the most pixels a picture has

// Inputs are made once, on first use.
const std::string& Input(const std::string& Name, const std::function<std::string()>& Make) {
    static std::map<std::string, std::string> s_Inputs;
    auto Found = s_Inputs.find(Name);
    if (Found == s_Inputs.end()) Found = s_Inputs.emplace(Name, Make()).first;
    return Found->second;
}

void Decode(benchmark::State& State, const std::string& Bytes) {
    State.counters["input_bytes"] = double(Bytes.size());
    bool Decoded = false;
    for (auto _ : State) {
        DecodedPicture Picture = DecodePicture(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), ~0u);
        Decoded = Picture.Result == PictureDecodeResult::Decoded;
        benchmark::DoNotOptimize(Picture.Surface.get());
    }
    State.counters["decoded"] = Decoded ? 1 : 0;
}

void BM_GifOfStripes(benchmark::State& State) {
    Decode(State, Input("gif", [] {
               std::vector<uint8_t> Indices(size_t(kWide) * kTall);
               for (size_t i = 0; i < Indices.size(); ++i) Indices[i] = uint8_t((i / 7) & 3);
               return MakeGif(kWide, kTall, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, Indices);
           }));
}

void BM_PngOfOneColour(benchmark::State& State) {
    Decode(State,
           Input("png", [] { return MakePng(kWide, kTall, std::vector<uint32_t>(size_t(kWide) * kTall, 0x336699)); }));
}

void BM_ProgressiveJpeg(benchmark::State& State) {
    Decode(State, Input("jpeg", [] { return MakeJpeg(kWide, kTall, {}, true); }));
}

// As many passes over the picture as a legal scan script makes: each of 11
// bits of each coefficient of each component of 4:4:4 in a scan of its own
// (2090 scans). Scans out of that order are refused.
void BM_ProgressiveJpegOfRepeatedScans(benchmark::State& State) {
    Decode(State, Input("jpeg scans", [] {
               return tovrel_test::variant_detail::MakeBusyJpeg(kWide, kTall, {true, true, true, 11});
           }));
}

void BM_TgaOfLongRuns(benchmark::State& State) {
    Decode(State, Input("tga", [] {
               std::string Out = MakeTga24(1, 1, {0}, true).substr(0, 18);
               Out[12] = char(kWide & 0xFF);
               Out[13] = char(kWide >> 8);
               Out[14] = char(kTall & 0xFF);
               Out[15] = char(kTall >> 8);
               for (size_t i = 0; i < size_t(kWide) * kTall / 128; ++i) Out += std::string("\xFF\x10\x20\x30", 4);
               return Out;
           }));
}

void BM_BmpOfLongRuns(benchmark::State& State) {
    Decode(State, Input("bmp", [] {
               std::string Runs;
               for (int Y = 0; Y < kTall; ++Y) {
                   for (int X = 0; X < kWide; X += 255) {
                       Runs.push_back(char(std::min(255, kWide - X)));
                       Runs.push_back(1);
                   }
                   Runs.append("\0\0", 2);
               }
               Runs.append("\0\1", 2);
               std::string Out = BmpHeaders(kWide, kTall, 8, 1, 2, uint32_t(Runs.size()));
               Palette(Out, {0x000000, 0xFFFFFF});
               return Out + Runs;
           }));
}

void BM_PnmOfText(benchmark::State& State) {
    Decode(State, Input("pnm", [] {
               std::string Out = "P2 4096 2040 255\n";
               while (Out.size() < (size_t(16) << 20) - 2) Out += "9 ";
               return Out;
           }));
}

void BM_HostilePictures(benchmark::State& State) {
    const std::vector<tovrel_test::HostilePicture> All = tovrel_test::HostilePictures();
    for (auto _ : State)
        for (const tovrel_test::HostilePicture& P : All)
            benchmark::DoNotOptimize(DecodePicture(reinterpret_cast<const uint8_t*>(P.Bytes.data()), P.Bytes.size(),
                                                   ~0u)
                                         .Result);
}

BENCHMARK(BM_GifOfStripes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PngOfOneColour)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ProgressiveJpeg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ProgressiveJpegOfRepeatedScans)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TgaOfLongRuns)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_BmpOfLongRuns)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PnmOfText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HostilePictures)->Unit(benchmark::kMicrosecond);

}  // namespace
