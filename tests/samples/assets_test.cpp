/*
 * Runs the sample_assets program into fresh temporary folders and checks what it writes. Pictures
 * are loaded through SDL_image and checked for size, key colour and alpha. The WAV headers are
 * read field by field with Le. Two runs must give identical bytes. The sample game's objects must
 * link with Tansket_d beside those assets.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/RunTool.h"
#include "support/TempFolder.h"

namespace {

using tovrel_test::ReadFileBytes;
using tovrel_test::RunTool;
using tovrel_test::TempFolder;
using tovrel_test::ToolRun;

// Reads a little-endian integer of Bytes bytes at At, taking the highest byte first so each shift
// moves earlier bytes up; for example, bytes 0x10 0x27 give 0x2710, which is 10000. B.at throws
// std::out_of_range rather than read past the end.
uint32_t Le(const std::string& B, size_t At, int Bytes) {
    uint32_t V = 0;
    for (int i = Bytes - 1; i >= 0; --i) V = V << 8 | uint8_t(B.at(At + i));
    return V;
}

// True only if the tool exited by itself with status 0; a signal or any other status counts as
// failure.
bool Generate(const TempFolder& Dir) {
    ToolRun Run;
    Run.Program = TOVREL_PROGRAM_DIR "/sample_assets";
    Run.Args = {Dir.Path()};
    const auto R = RunTool(Run);
    return R.Exited && R.ExitCode == 0;
}

struct Rgba {
    int R, G, B, A;
    bool operator==(const Rgba&) const = default;
};

// Converting to RGBA32 puts each pixel's bytes in R, G, B, A order whatever the loaded format was.
// Each call converts the whole surface for one pixel.
Rgba PixelAt(SDL_Surface* S, int X, int Y) {
    SDL_Surface* C = SDL_ConvertSurfaceFormat(S, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are stepped by pitch, which may exceed the width times 4.
    const auto* P = static_cast<const uint8_t*>(C->pixels) + Y * C->pitch + X * 4;
    const Rgba Out{P[0], P[1], P[2], P[3]};
    SDL_FreeSurface(C);
    return Out;
}

// The keyed pictures are RGBA: the key is pure green at alpha 0, which both
// players key, and every other pixel is opaque; the backgrounds are opaque
// RGB.
TEST(SampleAssets, PicturesLoadWithTheirSizesAndKey) {
    TempFolder Dir;
    ASSERT_TRUE(Generate(Dir));
    struct Case {
        const char* File;
        int W, H;
        bool Keyed;  // the corner is the key colour pure green
        int X, Y;    // a point of the picture itself
    } const Cases[] = {
        {"room.png", 800, 600, false, 400, 300},
        {"park.png", 800, 600, false, 400, 300},
        {"mina.png", 320, 560, true, 160, 280},
        {"letter.png", 384, 72, true, 48, 36},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.File);
        SDL_Surface* S = IMG_Load((Dir / C.File).c_str());
        ASSERT_NE(S, nullptr) << IMG_GetError();
        EXPECT_EQ(S->w, C.W);
        EXPECT_EQ(S->h, C.H);
        // A keyed picture must load with an alpha channel, and a background without one.
        EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(S->format->format), C.Keyed);
        const Rgba Corner = PixelAt(S, 0, 0), Middle = PixelAt(S, C.X, C.Y);
        // For a background the corner only has to be opaque; the key test must fail there.
        EXPECT_EQ(Corner == (Rgba{0, 255, 0, 0}), C.Keyed);
        EXPECT_EQ(Corner.A, C.Keyed ? 0 : 255);
        EXPECT_EQ(Middle.A, 255);
        // The chosen point must belong to the picture itself, not the key.
        EXPECT_FALSE(Middle.R == 0 && Middle.G == 255 && Middle.B == 0);
        // Every pixel is either the key at alpha 0 or opaque.
        SDL_Surface* All = SDL_ConvertSurfaceFormat(S, SDL_PIXELFORMAT_RGBA32, 0);
        int Other = 0;
        for (int Y = 0; Y < All->h; ++Y)
            for (int X = 0; X < All->w; ++X) {
                const uint8_t* P = static_cast<const uint8_t*>(All->pixels) + Y * All->pitch + X * 4;
                const bool Key = P[0] == 0 && P[1] == 255 && P[2] == 0 && P[3] == 0;
                // Counts pixels that are neither the exact key nor fully opaque.
                if (!Key && P[3] != 255) ++Other;
            }
        EXPECT_EQ(Other, 0);
        SDL_FreeSurface(All);
        SDL_FreeSurface(S);
    }
}

TEST(SampleAssets, SoundsAreMono16BitPcmWavesThatStartAndEndSilent) {
    TempFolder Dir;
    ASSERT_TRUE(Generate(Dir));
    for (const char* File : {"bgm.wav", "click.wav", "hover.wav", "birds.wav"}) {
        SCOPED_TRACE(File);
        const std::string B = Dir.Read(File);
        // 44 bytes is the header up to the first sample: RIFF, fmt with 16 bytes of fields, and
        // the data header.
        ASSERT_GE(B.size(), 44u);
        EXPECT_EQ(B.substr(0, 4), "RIFF");
        // The RIFF size counts everything after its own 8 bytes.
        EXPECT_EQ(Le(B, 4, 4), B.size() - 8);
        EXPECT_EQ(B.substr(8, 8), "WAVEfmt ");
        // A 16-byte fmt chunk is the plain PCM form, with no extension.
        EXPECT_EQ(Le(B, 16, 4), 16u);
        EXPECT_EQ(Le(B, 20, 2), 1u);  // PCM
        EXPECT_EQ(Le(B, 22, 2), 1u);  // mono
        const uint32_t Rate = Le(B, 24, 4);
        // Byte rate is Rate times 2 bytes for one 16-bit mono sample; block align and bits follow
        // from the same layout.
        EXPECT_EQ(Le(B, 28, 4), Rate * 2);
        EXPECT_EQ(Le(B, 32, 2), 2u);
        EXPECT_EQ(Le(B, 34, 2), 16u);
        EXPECT_EQ(B.substr(36, 4), "data");
        const uint32_t Data = Le(B, 40, 4);
        // The data chunk must run to the end of the file, with no chunk after it.
        EXPECT_EQ(Data, B.size() - 44);
        // At least two samples, so the first and last checks read different samples.
        ASSERT_GE(Data, 4u);
        // Silent at both ends, so that the music loops without a click.
        EXPECT_LT(std::abs(int16_t(Le(B, 44, 2))), 300);
        EXPECT_LT(std::abs(int16_t(Le(B, B.size() - 2, 2))), 300);
    }
    // 44 + 22050 × 2 × 4 = 176444 bytes, more than four seconds of 16-bit mono at 22050 samples a
    // second.
    EXPECT_GT(Dir.Read("bgm.wav").size(), 44u + 22050u * 2u * 4u);  // a few seconds
}

// Two separate runs must write the same bytes for each file listed.
TEST(SampleAssets, TheSameBytesEveryTime) {
    TempFolder A, B;
    ASSERT_TRUE(Generate(A));
    ASSERT_TRUE(Generate(B));
    for (const char* File : {"room.png", "park.png", "mina.png", "letter.png", "bgm.wav", "click.wav"})
        EXPECT_EQ(A.Read(File), B.Read(File)) << File;
}

TEST(SampleGame, ItsObjectsLinkBesideItsPicturesAndSounds) {
    TempFolder Dir;
    const std::string Sample = TOVREL_SAMPLE_DIR;
    for (const char* File : {"start.obj", "route.obj", "link.mak"}) {
        const std::string Bytes = ReadFileBytes(Sample + "/" + File);
        ASSERT_FALSE(Bytes.empty()) << File;
        Dir.Write(File, Bytes);
    }
    ToolRun Run;
    Run.Program = TOVREL_PROGRAM_DIR "/Tansket_d";
    Run.Args = {"link.mak"};
    // The tool runs inside the temporary folder, so link.mak's names resolve against the copied
    // objects.
    Run.Folder = Dir.Path();
    const auto R = RunTool(Run);
    ASSERT_TRUE(R.Exited);
    EXPECT_EQ(R.ExitCode, 0) << R.Err;
    EXPECT_TRUE(Dir.Exists("scenario.dat"));
    // An empty read counts as a missing asset in the sample folder.
    for (const char* File :
         {"room.png", "park.png", "mina.png", "letter.png", "bgm.wav", "click.wav", "hover.wav", "birds.wav"})
        EXPECT_FALSE(ReadFileBytes(Sample + "/" + File).empty()) << File;
}

}  // namespace
