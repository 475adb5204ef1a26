// Loading a picture at the Direct3D 9 player's size limit, 4096 x 2048, and
// its first draw as a background (800 x 600 of it): Lumbrel2's DrawManagerfD,
// which makes a plain and a keyed texture of it, against Lumbrel_d's
// DrawManagerfK, which makes a plane, timed in turns in one run
// (RatioBench.h) in the processor time of the thread. The pictures are a
// photograph's worth of detail as PNG, as PNG with alpha, as PNG whose
// right half is the colour key (so that the keyed texture differs), as a
// 24-bit BMP and as JPEG. Lumbrel2 should take at most 1.5 times as long ("ratio").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DrawManagerfK.h"
#include "Lumbrel2/GraphicFixture.h"
#include "RatioBench.h"
#include "framework/DrawManagerfD.h"
#include "platform/kit/KitFixtures.h"
#include "support/MixHash.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

namespace {

using namespace tovrel_test::picture_bytes;

constexpr int kWide = 4096, kTall = 2048;
constexpr RECT kScreen{0, 0, 800, 600};

// Smooth colours with a little noise, as in a photograph, 0xRRGGBB.
std::vector<uint32_t> Detail() {
    std::vector<uint32_t> Pixels(size_t(kWide) * kTall);
    for (int Y = 0; Y < kTall; ++Y)
        for (int X = 0; X < kWide; ++X) {
            const size_t I = size_t(Y) * kWide + size_t(X);
            Pixels[I] = (uint32_t(X * 255 / kWide) << 16 | uint32_t(Y * 255 / kTall) << 8 | uint32_t((X + Y) & 0xFF)) ^
                        (tovrel_test::MixHash(uint32_t(I)) & 0x0F0F0Fu);
        }
    return Pixels;
}

// The path of a picture, all written once into a folder of their own.
std::string PictureFile(const std::string& Name) {
    static tovrel_test::TempFolder Folder;
    static const bool Written = [] {
        const std::vector<uint32_t> Pixels = Detail();
        Folder.Write("detail.png", MakePng(kWide, kTall, Pixels));
        std::vector<uint16_t> Samples;
        Samples.reserve(Pixels.size() * 4);
        for (size_t I = 0; I < Pixels.size(); ++I)
            for (uint32_t Sample :
                 {Pixels[I] >> 16 & 0xFF, Pixels[I] >> 8 & 0xFF, Pixels[I] & 0xFF, uint32_t(I % kWide * 255 / kWide)})
                Samples.push_back(uint16_t(Sample));
        Folder.Write("alpha.png", MakeRawPng(kWide, kTall, 8, 6, Samples));
        // The right half transparent green, the player's colour key.
        for (size_t I = 0; I < Pixels.size(); ++I)
            if (I % kWide >= kWide / 2) {
                Samples[I * 4] = 0;
                Samples[I * 4 + 1] = 0xFF;
                Samples[I * 4 + 2] = 0;
                Samples[I * 4 + 3] = 0;
            } else {
                Samples[I * 4 + 3] = 0xFF;
            }
        Folder.Write("keyed.png", MakeRawPng(kWide, kTall, 8, 6, Samples));
        Folder.Write("detail.bmp", tovrel_test::MakeBMP24(kWide, kTall, Pixels));
        Folder.Write("detail.jpg", MakeJpeg(kWide, kTall, Pixels));
        return true;
    }();
    (void)Written;
    return Folder / Name;
}

// The thread's processor time of Work, in milliseconds.
template <class Work>
double CpuMillis(Work&& Run) {
    const double Begin = tovrel_bench::ThreadSeconds();
    Run();
    return (tovrel_bench::ThreadSeconds() - Begin) * 1e3;
}

void PictureLoad(benchmark::State& State, const std::string& Name) {
    const std::string File = PictureFile(Name);
    nsDX9T::nsGraphics::DX9TGraphic& Graphic = d3d_test::SharedGraphic();
    nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD::DrawManagerfD Lumbrel2(&Graphic, 0xFF00, nullptr, "");
    tovrel_test::KitTestApp App;
    DrawManagerfK LumbrelD;
    bool Loaded = true;
    auto Ours = [&] {
        Lumbrel2.Clear();
        const double Millis = CpuMillis([&] {
            Loaded = Lumbrel2._LoadGraphic(File.c_str()) && Loaded;
            Lumbrel2._Blt(File, 0, 0, 255, kScreen, 1, 1, 0);
        });
        Lumbrel2._UnloadGraphic(File.c_str());
        return Loaded ? Millis : -1.0;
    };
    auto Reference = [&] {
        const double Millis = CpuMillis([&] {
            Loaded = LumbrelD._LoadGraphic(File.c_str()) && Loaded;
            LumbrelD._Blt(File, 0, 0, 255, kScreen, 1, 1, 0);
        });
        LumbrelD._UnloadGraphic(File.c_str());
        return Loaded ? Millis : -1.0;
    };
    tovrel_bench::RunTimedRatio(State, Ours, Reference, 3);
}

void BM_PictureLoadPng(benchmark::State& State) { PictureLoad(State, "detail.png"); }
void BM_PictureLoadPngWithAlpha(benchmark::State& State) { PictureLoad(State, "alpha.png"); }
void BM_PictureLoadKeyedPng(benchmark::State& State) { PictureLoad(State, "keyed.png"); }
void BM_PictureLoadBmp(benchmark::State& State) { PictureLoad(State, "detail.bmp"); }
void BM_PictureLoadJpeg(benchmark::State& State) { PictureLoad(State, "detail.jpg"); }

#define TOVREL_PICTURE_LOAD_BENCH(Function, Title) \
    BENCHMARK(Function)->Name(Title)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)
TOVREL_PICTURE_LOAD_BENCH(BM_PictureLoadPng, "PictureLoad/Png4096x2048/Lumbrel2_vs_LumbrelD");
TOVREL_PICTURE_LOAD_BENCH(BM_PictureLoadPngWithAlpha, "PictureLoad/PngWithAlpha4096x2048/Lumbrel2_vs_LumbrelD");
TOVREL_PICTURE_LOAD_BENCH(BM_PictureLoadKeyedPng, "PictureLoad/PngHalfKeyed4096x2048/Lumbrel2_vs_LumbrelD");
TOVREL_PICTURE_LOAD_BENCH(BM_PictureLoadBmp, "PictureLoad/Bmp4096x2048/Lumbrel2_vs_LumbrelD");
TOVREL_PICTURE_LOAD_BENCH(BM_PictureLoadJpeg, "PictureLoad/Jpeg4096x2048/Lumbrel2_vs_LumbrelD");

}  // namespace
