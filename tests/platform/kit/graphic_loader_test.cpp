/*
 * Tests how CFastPlane::Load and CGraphicLoader turn file bytes into planes. The fixture routes
 * file reads to ReadFromMap, which serves the byte strings a test stores in its Files map, and
 * installs a RawAlphaDecoder as the player's decoder; TearDown removes both. Each test checks
 * size, pixels, alpha and the return code: 0 on success, 1 when the file cannot be read, 2 when no
 * decoder takes the data or its pixels fall short, and -1 from the loader for a picture beyond the
 * size limit. A failed load leaves the plane empty. The last two tests call the plain file reader
 * on real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <string>
#include <vector>

#include "kit/CGraphicLoader.h"
#include "kit/KitFileReader.h"
#include "platform/kit/KitFixtures.h"
#include "support/ChunkPictures.h"
#include "support/HostilePictures.h"
#include "support/InflateCounter.h"
#include "support/PictureBytes.h"
#include "support/PictureVariants.h"
#include "support/RleBitmaps.h"
#include "support/TempFolder.h"

namespace {

using tovrel_test::MakeBMP24;
using tovrel_test::MakeRawAlpha;
using tovrel_test::PutU32;
using tovrel_test::RawAlphaDecoder;

// Set to the running fixture's map in SetUp and cleared in TearDown, so ReadFromMap must only run
// in between.
std::map<std::string, std::string>* g_Files = nullptr;

// Answers 1 for a name not in the map, which Load passes on as its own 1; the read bounds are
// ignored.
int ReadFromMap(const std::string& Name, std::vector<BYTE>& Bytes, const KitReadBounds&) {
    auto It = g_Files->find(Name);
    if (It == g_Files->end()) return 1;
    Bytes.assign(It->second.begin(), It->second.end());
    return 0;
}

// A PNG of the given 0xAARRGGBB pixels, made through SDL_image.
std::string MakePNG(int W, int H, const std::vector<uint32_t>& Pixels) {
    // Rows are copied one at a time because the surface's pitch may be wider than W * 4 bytes.
    SDL_Surface* S = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int Y = 0; Y < H; ++Y)
        std::memcpy(static_cast<BYTE*>(S->pixels) + Y * S->pitch, Pixels.data() + Y * W, size_t(W) * 4);
    // Saved into a fixed 4096-byte memory buffer; the write position after saving is the PNG's
    // length.
    std::vector<char> Buffer(4096);
    SDL_RWops* Rw = SDL_RWFromMem(Buffer.data(), int(Buffer.size()));
    EXPECT_EQ(IMG_SavePNG_RW(S, Rw, 0), 0);
    const Sint64 Size = SDL_RWtell(Rw);
    SDL_RWclose(Rw);
    SDL_FreeSurface(S);
    return std::string(Buffer.data(), size_t(Size));
}

class GraphicLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        // g_Files is set before the reader that uses it is installed.
        g_Files = &Files;
        SetKitFileReader(ReadFromMap);
        CGraphicLoader::SetKGADecoder(&Decoder);
    }
    void TearDown() override {
        // Uninstalled so that tests outside this fixture read real files with no player decoder.
        SetKitFileReader(nullptr);
        CGraphicLoader::SetKGADecoder(nullptr);
        g_Files = nullptr;
    }

    std::map<std::string, std::string> Files;
    RawAlphaDecoder Decoder;
};

TEST_F(GraphicLoaderTest, BmpDecodesTopRowFirstWithoutAlpha) {
    // 3 x 2: the stride is padded to 12 bytes.
    Files["a.bmp"] = MakeBMP24(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x010203, 0xFFFFFF, 0x000000});
    CFastPlane Plane;
    ASSERT_EQ(Plane.Load("a.bmp"), 0);
    EXPECT_EQ(Plane.GetWidth(), 3);
    EXPECT_EQ(Plane.GetHeight(), 2);
    // A 24-bit bitmap carries no alpha, so the plane is made without it.
    EXPECT_FALSE(Plane.HasAlpha());
    EXPECT_EQ(Plane.GetPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(Plane.GetPixel(1, 0), 0x00FF00u);
    EXPECT_EQ(Plane.GetPixel(2, 0), 0x0000FFu);
    EXPECT_EQ(Plane.GetPixel(0, 1), 0x010203u);
    EXPECT_EQ(Plane.GetPixel(1, 1), 0xFFFFFFu);
    // The BMP decoder came first: the other decoder was not asked.
    EXPECT_EQ(Decoder.Detects, 0);
}

TEST_F(GraphicLoaderTest, DamagedOrHostileBmpHeadersFailTheLoad) {
    const std::string Good = MakeBMP24(2, 2, {1, 2, 3, 4});
    // Overwrites the 4 bytes at a header offset with Value. The offsets below are the standard BMP
    // fields: 10 is the start of the pixel data, 14 the info header size, 18 the width, 22 the
    // height, 28 the bits per pixel and 30 the compression.
    auto Patch = [&](size_t At, uint32_t Value) {
        std::string Bad = Good;
        std::string Bytes;
        PutU32(Bytes, Value);
        Bad.replace(At, 4, Bytes);
        return Bad;
    };
    // A 2 x 2 24-bit file is 54 header bytes plus two rows of 6 bytes padded to 8, 70 bytes in
    // all, so keeping 60 leaves 6 of the 16 pixel bytes.
    const std::pair<const char*, std::string> Cases[] = {
        {"cut pixel rows", Good.substr(0, 60)},        {"depth 7", Patch(28, 7)},
        {"width beyond the limit", Patch(18, 100000)}, {"height of a billion rows", Patch(22, 1000000000)},
        {"unknown compression", Patch(30, 9)},         {"pixels start past the end", Patch(10, 5000)},
        {"unknown header size", Patch(14, 99)},
    };
    for (const auto& [Name, Bytes] : Cases) {
        SCOPED_TRACE(Name);
        Files["bad.bmp"] = Bytes;
        CFastPlane Plane;
        EXPECT_NE(Plane.Load("bad.bmp"), 0);
        // A failed load leaves the plane empty rather than partly filled.
        EXPECT_TRUE(Plane.IsEmpty());
    }
}

TEST_F(GraphicLoaderTest, PlayerDecoderGivesAlphaAndSystemFormatsDropIt) {
    // Through the player's decoder the alpha byte is kept as given, even 0x00 on a coloured pixel.
    Files["a.kga"] = MakeRawAlpha(2, 1, {0x00FF00FFu, 0x80FF0000u});
    CFastPlane Alpha;
    ASSERT_EQ(Alpha.Load("a.kga"), 0);
    EXPECT_TRUE(Alpha.HasAlpha());
    EXPECT_EQ(Alpha.GetPixel(0, 0), 0x00FF00FFu);
    EXPECT_EQ(Alpha.GetPixel(1, 0), 0x80FF0000u);

    // The PNG is built with alpha, yet after loading only the colour bits remain and the alpha
    // byte reads 0.
    Files["b.png"] = MakePNG(2, 1, {0x0000FF00u, 0x80123456u});
    CFastPlane Png;
    ASSERT_EQ(Png.Load("b.png"), 0);
    EXPECT_FALSE(Png.HasAlpha());
    EXPECT_EQ(Png.GetPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(Png.GetPixel(1, 0), 0x123456u);
}

TEST_F(GraphicLoaderTest, UnreadableOrUnknownDataFails) {
    CFastPlane Plane;
    // 1 for a name the reader cannot find; 2 for bytes no decoder accepts, an empty file included.
    EXPECT_EQ(Plane.Load("missing.bmp"), 1);
    Files["text.bmp"] = "plain words, no picture";
    EXPECT_EQ(Plane.Load("text.bmp"), 2);
    Files["empty.png"] = "";
    EXPECT_EQ(Plane.Load("empty.png"), 2);
    // The player's decoder took it, but its pixels are missing.
    Files["short.kga"] = MakeRawAlpha(2, 2, {1}).substr(0, 14);
    // Only the first 14 bytes are kept, so the decoder takes the data but finds its pixels
    // missing, giving 2.
    EXPECT_EQ(Plane.Load("short.kga"), 2);
    // Without a player decoder its data means nothing to the kit.
    CGraphicLoader::SetKGADecoder(nullptr);
    Files["a.kga"] = MakeRawAlpha(1, 1, {0xFF000000u});
    // With no player decoder installed, the same kind of data is refused with 2.
    EXPECT_EQ(Plane.Load("a.kga"), 2);
    EXPECT_TRUE(Plane.IsEmpty());
}

TEST_F(GraphicLoaderTest, SystemFormatsAreJpegPngGifAndIcoOnly) {
    using namespace tovrel_test::picture_bytes;
    const std::vector<uint32_t> Pixels = Gradient(3, 2);
    const std::vector<uint32_t> Colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030};
    const std::vector<uint8_t> Indices = {0, 1, 2, 3, 0, 1};
    // A JPEG, a GIF, an ICO and an RLE8 bitmap each load at width 3 and without alpha.
    const std::pair<const char*, std::string> Read[] = {
        {"a.jpg", MakeJpeg(3, 2, Pixels)},
        {"a.gif", MakeGif(3, 2, Colors, Indices)},
        {"a.ico", MakeIco(3, 2, Pixels)},
        {"a.bmp", MakeBmpRle8(3, 2, Colors, Indices)},
    };
    for (const auto& [Name, Bytes] : Read) {
        Files[Name] = Bytes;
        CFastPlane Plane;
        EXPECT_EQ(Plane.Load(Name), 0) << Name;
        EXPECT_EQ(Plane.GetWidth(), 3) << Name;
        EXPECT_FALSE(Plane.HasAlpha()) << Name;
    }
    // The other player's formats, and what SDL_image would guess at.
    const std::pair<const char*, std::string> Refused[] = {
        {"a.tga", MakeTga24(3, 2, Pixels)},
        {"a.pnm", MakePnm(3, 2, Pixels)},
        {"a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"></svg>"},
    };
    // TGA, PNM and SVG are each refused with 2 and leave the plane empty.
    for (const auto& [Name, Bytes] : Refused) {
        Files[Name] = Bytes;
        CFastPlane Plane;
        EXPECT_EQ(Plane.Load(Name), 2) << Name;
        EXPECT_TRUE(Plane.IsEmpty()) << Name;
    }
}

// Pixels that a bitmap's run codes skip come in as colour 0 of its palette.
TEST_F(GraphicLoaderTest, RleBitmapsWithSkippedPixelsLoadWithColourZeroThere) {
    // Each bitmap's expected pixels are indexed Y * Width + X and compared one by one.
    for (const tovrel_test::RleBitmap& B : tovrel_test::RleBitmapsWithSkips()) {
        SCOPED_TRACE(B.Name);
        Files["skips.bmp"] = B.Bytes;
        CFastPlane Plane;
        ASSERT_EQ(Plane.Load("skips.bmp"), 0);
        ASSERT_EQ(Plane.GetWidth(), B.Width);
        ASSERT_EQ(Plane.GetHeight(), B.Height);
        for (int Y = 0; Y < B.Height; ++Y)
            for (int X = 0; X < B.Width; ++X)
                EXPECT_EQ(Plane.GetPixel(X, Y), B.Pixels[size_t(Y * B.Width + X)]) << X << ", " << Y;
    }
}

// What a picture's alpha does not show here: the colours, as its format says.
TEST_F(GraphicLoaderTest, VariantsOfEachFormatLoadAsTheFormatSays) {
    for (const tovrel_test::PictureVariant& V : tovrel_test::PictureVariants()) {
        SCOPED_TRACE(V.Name);
        Files["variant.pic"] = V.Bytes;
        CFastPlane Plane;
        ASSERT_EQ(Plane.Load("variant.pic"), 0);
        ASSERT_EQ(Plane.GetWidth(), V.Width);
        ASSERT_EQ(Plane.GetHeight(), V.Height);
        EXPECT_FALSE(Plane.HasAlpha());
        // PixelsOff counts the pixels that differ from the variant's expected colours, and the
        // count must be zero.
        EXPECT_EQ(tovrel_test::PixelsOff(
                      V, [&](int X, int Y) { return uint32_t(Plane.GetPixel(X, Y)); }, 0xFFFFFFu),
                  0);
    }
}

TEST_F(GraphicLoaderTest, HostilePictureReproducersFailTheLoadAndLeaveNoPlane) {
    for (const tovrel_test::HostilePicture& P : tovrel_test::HostilePictures()) {
        Files["hostile.pic"] = P.Bytes;
        CFastPlane Plane;
        // Through the plane, each load fails and leaves the plane empty.
        EXPECT_NE(Plane.Load("hostile.pic"), 0) << P.Name;
        EXPECT_TRUE(Plane.IsEmpty()) << P.Name;
        // Straight to the loader: refused by size (-1), or by its runs or
        // where its data ends (2).
        CFastPlane Target;
        CGraphicLoader Loader;
        const std::string Name = "hostile.pic";
        // The loader gets the bytes directly, bypassing the file reader. Any nonzero answer
        // passes, and the target plane must stay empty.
        const int Answer = Loader.Load(Name, reinterpret_cast<const BYTE*>(P.Bytes.data()), P.Bytes.size(), Target);
        EXPECT_NE(Answer, 0) << P.Name;
        EXPECT_TRUE(Target.IsEmpty()) << P.Name;
    }
}

TEST_F(GraphicLoaderTest, PicturesUpToTheMemoryLimitBecomePlanesOfTheirSize) {
    // 2049 x 4097 beside a plane of its size: 64 MiB of the 96.
    Files["large.png"] = tovrel_test::picture_bytes::MakeOneColourPng(2049, 4097, 0x204060);
    CFastPlane Plane;
    ASSERT_EQ(Plane.Load("large.png"), 0);
    EXPECT_EQ(Plane.GetWidth(), 2049);
    EXPECT_EQ(Plane.GetHeight(), 4097);
    // The far corner 2048, 4096 shows the last pixel was decoded too.
    EXPECT_EQ(Plane.GetPixel(2048, 4096), 0x204060u);
    // The player's own decoder is held to the same limit: a plane that fits
    // is made and then found short of pixels (2), a larger one is refused (-1).
    const std::string Name = "a.kga";
    // A side of 2048 gives 2048 * 2048 * 4 = 16 MiB of pixels; a side of 4096 gives 4096 * 4096 *
    // 4 = 64 MiB.
    for (const auto& [Side, Answer] : {std::pair{2048, 2}, std::pair{4096, -1}}) {
        // Only one pixel is given, so any plane that gets made ends up short of pixels.
        const std::string Short = MakeRawAlpha(Side, Side, {0x80FF0000u});
        CFastPlane Target;
        CGraphicLoader Loader;
        EXPECT_EQ(Loader.Load(Name, reinterpret_cast<const BYTE*>(Short.data()), Short.size(), Target), Answer) << Side;
    }
}

TEST_F(GraphicLoaderTest, PngChunksThatMakeNoPixelsAreNotInflated) {
    for (const tovrel_test::ChunkPicture& P : tovrel_test::ChunkPictures()) {
        SCOPED_TRACE(P.Name);
        Files["plain.png"] = P.Plain;
        Files["costly.png"] = P.Bytes;
        CFastPlane Plain, Costly;
        ASSERT_EQ(Plain.Load("plain.png"), 0);
        // BytesInflatedBy counts the bytes inflated during the costly load. The count must be at
        // least the picture's row bytes and at most MostInflated's figure for it, so chunks that
        // make no pixels are not expanded.
        const uint64_t Inflated = tovrel_test::BytesInflatedBy([&] { EXPECT_EQ(Costly.Load("costly.png"), 0); });
        EXPECT_GE(Inflated, P.RowBytes);
        EXPECT_LE(Inflated, tovrel_test::MostInflated(P));
        ASSERT_EQ(Costly.GetWidth(), Plain.GetWidth());
        ASSERT_EQ(Costly.GetHeight(), Plain.GetHeight());
        int Different = 0;
        for (int Y = 0; Y < Plain.GetHeight(); ++Y)
            for (int X = 0; X < Plain.GetWidth(); ++X) Different += Costly.GetPixel(X, Y) != Plain.GetPixel(X, Y);
        EXPECT_EQ(Different, 0);
    }
}

TEST(KitFileReaderTest, PlainReaderTakesBackslashesAndRefusesFolders) {
    tovrel_test::TempFolder Folder;
    Folder.Write("p.bmp", MakeBMP24(1, 1, {0xABCDEF}));
    std::string Name = Folder.Path() + "/p.bmp";
    std::vector<BYTE> Bytes;
    std::string Windows = Name;
    // Every slash becomes a backslash, and the reader must still find the file.
    for (char& C : Windows)
        if (C == '/') C = '\\';
    ASSERT_EQ(KitReadFile(Windows, Bytes), 0);
    // A 1 x 1 24-bit bitmap is 54 header bytes plus one 3-byte row padded to 4.
    EXPECT_EQ(Bytes.size(), 58u);
    CFastPlane Plane;
    ASSERT_EQ(Plane.Load(Name), 0);
    EXPECT_EQ(Plane.GetPixel(0, 0), 0xABCDEFu);
    // A folder path fails and leaves Bytes empty, and so does an empty name.
    EXPECT_NE(KitReadFile(Folder.Path(), Bytes), 0);
    EXPECT_TRUE(Bytes.empty());
    EXPECT_NE(KitReadFile("", Bytes), 0);
}

// Answers yes from its Nth question on, and counts the questions.
int g_StopQuestions = 0;
int g_StopFrom = 0;
// The prefix increment counts this question before comparing, so with g_StopFrom = 1 the very
// first question answers yes.
bool StopFromTheNthQuestion() { return ++g_StopQuestions >= g_StopFrom; }

TEST(KitFileReaderTest, PlainReaderStaysWithinItsBoundAndStopsBetweenItsPieces) {
    tovrel_test::TempFolder Folder;
    // 3 MiB, large enough that the reader asks its stop question at least twice during a full
    // read, as checked below.
    const size_t Size = size_t(3) << 20;
    Folder.Write("large.bin", std::string(Size, 'L'));
    const std::string Name = Folder.Path() + "/large.bin";
    std::vector<BYTE> Bytes;
    // A bound one byte below the size refuses the file and leaves Bytes empty.
    EXPECT_NE(KitReadPlainFile(Name, Bytes, {Size - 1, nullptr}), 0);
    EXPECT_TRUE(Bytes.empty());
    g_StopQuestions = 0;
    // 1 << 30 questions are never reached, so the stop function only counts them here.
    g_StopFrom = 1 << 30;
    ASSERT_EQ(KitReadPlainFile(Name, Bytes, {Size, StopFromTheNthQuestion}), 0);
    EXPECT_EQ(Bytes.size(), Size);
    // The number of questions asked during a full read is the last point the loop below stops at.
    const int Pieces = g_StopQuestions;
    EXPECT_GE(Pieces, 2) << "asked between the pieces";
    // Stopping at the first question or at the last one both fail the read, after exactly From
    // questions, with Bytes left empty.
    for (int From : {1, Pieces}) {
        g_StopQuestions = 0;
        g_StopFrom = From;
        EXPECT_NE(KitReadPlainFile(Name, Bytes, {Size, StopFromTheNthQuestion}), 0) << From;
        EXPECT_EQ(g_StopQuestions, From);
        EXPECT_TRUE(Bytes.empty());
    }
}

}  // namespace
