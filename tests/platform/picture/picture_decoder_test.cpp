#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <string>
#include <vector>

#include "picture/JpegDecoder.h"
#include "picture/JpegSegments.h"
#include "picture/PictureDecoder.h"
#include "picture/PictureHeader.h"
#include "picture/PictureStop.h"
#include "picture/PngDecoder.h"
#include "support/ChunkPictures.h"
#include "support/HostilePictures.h"
#include "support/InflateCounter.h"
#include "support/PictureBytes.h"
#include "support/PictureVariants.h"
#include "support/RleBitmaps.h"

namespace {

using namespace tovrel_test::picture_bytes;

constexpr PictureTypes kAll = ~0u;
constexpr PictureTypes kDesktop = PictureTypeBit(PictureType::BMP) | PictureTypeBit(PictureType::JPEG) |
                                  PictureTypeBit(PictureType::GIF) | PictureTypeBit(PictureType::PNG) |
                                  PictureTypeBit(PictureType::ICO);
constexpr PictureTypes kDirect3D = PictureTypeBit(PictureType::PNG) | PictureTypeBit(PictureType::BMP) |
                                   PictureTypeBit(PictureType::JPEG) | PictureTypeBit(PictureType::TGA) |
                                   PictureTypeBit(PictureType::GIF) | PictureTypeBit(PictureType::PNM);

DecodedPicture Decode(const std::string& Bytes, PictureTypes Allowed = kAll, const PictureTarget& Target = {}) {
    return DecodePicture(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Allowed, Target);
}

uint32_t PixelAt(const SDL_Surface* S, int X, int Y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(S->pixels) + Y * S->pitch)[X];
}

struct Sample {
    const char* Name;
    std::string Bytes;
    PictureType Type;
    bool Exact;  // lossless: every pixel as made
};

// 5 x 3 pictures of the same pixels in every format.
std::vector<Sample> Samples() {
    const std::vector<uint32_t> Colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030};
    std::vector<uint8_t> Indices;
    std::vector<uint32_t> Pixels;
    for (int i = 0; i < 15; ++i) {
        Indices.push_back(uint8_t(i % 4));
        Pixels.push_back(Colors[size_t(i % 4)]);
    }
    return {
        {"BMP RLE8", MakeBmpRle8(5, 3, Colors, Indices), PictureType::BMP, true},
        {"GIF", MakeGif(5, 3, Colors, Indices), PictureType::GIF, true},
        {"PNG", MakePng(5, 3, Pixels), PictureType::PNG, true},
        {"ICO", MakeIco(5, 3, Pixels), PictureType::ICO, true},
        {"TGA", MakeTga24(5, 3, Pixels), PictureType::TGA, true},
        {"TGA RLE", MakeTga24(5, 3, Pixels, true), PictureType::TGA, true},
        {"PNM binary", MakePnm(5, 3, Pixels), PictureType::PNM, true},
        {"PNM text", MakePnm(5, 3, Pixels, true), PictureType::PNM, true},
        {"JPEG", MakeJpeg(5, 3, Pixels), PictureType::JPEG, false},
        {"JPEG progressive", MakeJpeg(5, 3, Pixels, true), PictureType::JPEG, false},
    };
}

TEST(PictureDecoderTest, EveryFormatIsToldFromItsBytesAndDecodesAtItsDeclaredSize) {
    for (const Sample& S : Samples()) {
        SCOPED_TRACE(S.Name);
        const auto* Data = reinterpret_cast<const uint8_t*>(S.Bytes.data());
        EXPECT_EQ(DetectPictureType(Data, S.Bytes.size(), kAll), S.Type);
        PictureSize Size;
        ASSERT_TRUE(ReadPictureHeader(S.Type, Data, S.Bytes.size(), Size));
        EXPECT_EQ(Size.Width, 5);
        EXPECT_EQ(Size.Height, 3);
        DecodedPicture Picture = Decode(S.Bytes);
        ASSERT_EQ(Picture.Result, PictureDecodeResult::Decoded);
        ASSERT_EQ(Picture.Surface->format->format, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(Picture.Surface->w, 5);
        ASSERT_EQ(Picture.Surface->h, 3);
        if (!S.Exact) continue;
        EXPECT_EQ(PixelAt(Picture.Surface.get(), 0, 0) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(PixelAt(Picture.Surface.get(), 1, 0) & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(PixelAt(Picture.Surface.get(), 3, 0) & 0xFFFFFF, 0x102030u);
        EXPECT_EQ(PixelAt(Picture.Surface.get(), 0, 1) & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(PixelAt(Picture.Surface.get(), 4, 2) & 0xFFFFFF, 0x0000FFu);
    }
}

TEST(PictureDecoderTest, VariantsOfEachFormatDecodeAsTheFormatSaysForEachPlayer) {
    for (const tovrel_test::PictureVariant& V : tovrel_test::PictureVariants()) {
        SCOPED_TRACE(V.Name);
        std::vector<PictureTypes> Players = {kDesktop};
        if (V.Direct3D) Players.push_back(kDirect3D);
        for (PictureTypes Player : Players) {
            const DecodedPicture Picture = Decode(V.Bytes, Player);
            ASSERT_EQ(Picture.Result, PictureDecodeResult::Decoded);
            ASSERT_EQ(Picture.Surface->w, V.Width);
            ASSERT_EQ(Picture.Surface->h, V.Height);
            EXPECT_EQ(tovrel_test::PixelsOff(V, [&](int X, int Y) { return PixelAt(Picture.Surface.get(), X, Y); }), 0);
        }
    }
}

TEST(PictureDecoderTest, EachPlayerDecodesOnlyTheFormatsItNames) {
    const std::vector<Sample> All = Samples();
    for (const Sample& S : All) {
        SCOPED_TRACE(S.Name);
        const bool Desktop = S.Type != PictureType::TGA && S.Type != PictureType::PNM;
        const bool Direct3D = S.Type != PictureType::ICO;
        EXPECT_EQ(Decode(S.Bytes, kDesktop).Result == PictureDecodeResult::Decoded, Desktop);
        EXPECT_EQ(Decode(S.Bytes, kDirect3D).Result == PictureDecodeResult::Decoded, Direct3D);
    }
    // What SDL_image would guess from the bytes is no picture here, nor are
    // bytes that merely could be a TGA header.
    const std::pair<const char*, std::string> Foreign[] = {
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"></svg>"},
        {"XCF", std::string("gimp xcf file\0", 14) + std::string(40, '\0')},
        {"WebP", std::string("RIFF\x20\0\0\0WEBPVP8 ", 16) + std::string(32, '\0')},
        {"TIFF", std::string("II*\0\x08\0\0\0", 8) + std::string(32, '\0')},
        {"text", "plain words, not a picture at all, and long enough for a TGA header"},
        {"zeros", std::string(64, '\0')},
        {"cursor", std::string("\0\0\2\0\1\0", 6) + std::string(60, '\0')},
    };
    for (const auto& [Name, Bytes] : Foreign) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(Decode(Bytes).Result, PictureDecodeResult::Unknown);
    }
}

TEST(PictureDecoderTest, HostileReproducersAreRefusedAtTheirHeadersOrWhereTheirDataEnds) {
    using tovrel_test::Hostility;
    for (const tovrel_test::HostilePicture& P : tovrel_test::HostilePictures()) {
        SCOPED_TRACE(P.Name);
        EXPECT_EQ(P.Bytes.size(), P.ExpectedSize);
        for (PictureTypes Player : {kDesktop, kDirect3D}) {
            const DecodedPicture Picture = Decode(P.Bytes, Player);
            EXPECT_FALSE(Picture.Surface);
            if (P.Kind == Hostility::NotAPicture) {
                EXPECT_EQ(Picture.Result, PictureDecodeResult::Unknown);
                continue;
            }
            if (Picture.Type == PictureType::Unknown) continue;  // a format this player does not read
            EXPECT_NE(Picture.Result, PictureDecodeResult::Decoded);
            PictureSize Size;
            const bool Read =
                ReadPictureHeader(Picture.Type, reinterpret_cast<const uint8_t*>(P.Bytes.data()), P.Bytes.size(), Size);
            if (P.Kind == Hostility::HugeSize) {
                // Refused by its declared size before any decoder ran.
                EXPECT_TRUE(!Read || !PictureSizeFits(Size.Width, Size.Height)) << Size.Width << " x " << Size.Height;
            } else {
                // A size within the limits, and pixel data that is not there.
                EXPECT_TRUE(PictureSizeFits(Size.Width, Size.Height)) << Size.Width << " x " << Size.Height;
                EXPECT_EQ(Picture.Result, PictureDecodeResult::Broken);
            }
        }
    }
}

TEST(PictureDecoderTest, ThePngDecoderStopsAtTheEndOfItsData) {
    // The reproducers fail their header check for want of pixels; straight
    // to the decoder, each fails where its data ends.
    for (const tovrel_test::HostilePicture& P : tovrel_test::HostilePictures()) {
        if (P.Kind != tovrel_test::Hostility::CutShort) continue;
        SCOPED_TRACE(P.Name);
        SurfacePtr Picture(DecodePng(reinterpret_cast<const uint8_t*>(P.Bytes.data()), P.Bytes.size()));
        EXPECT_FALSE(Picture);
    }
    // Pixels, then a chunk that runs past the end before the pixel chunk
    // ends: the header holds, and the decoder fails at the end.
    const std::string Good = MakePng(7, 5, Gradient(7, 5));
    const size_t Pixels = Good.find("IDAT") - 4;
    std::string Bad = Good.substr(0, Pixels);
    BE32(Bad, 16515104);
    Bad += "IDAT" + Good.substr(Pixels + 8, 20);
    PictureSize Size;
    EXPECT_TRUE(ReadPictureHeader(PictureType::PNG, reinterpret_cast<const uint8_t*>(Bad.data()), Bad.size(), Size));
    EXPECT_EQ(Decode(Bad).Result, PictureDecodeResult::Broken);
    // Too few pixel bytes for the size, however well they pack.
    const std::string Cut = MakeOneColourPng(4096, 3072).substr(0, 1500);
    EXPECT_FALSE(ReadPictureHeader(PictureType::PNG, reinterpret_cast<const uint8_t*>(Cut.data()), Cut.size(), Size));
}

TEST(PictureDecoderTest, AGifImageNeedsDataEnoughForItsPixels) {
    using tovrel_test::hostile_detail::Gif;
    // 27 bytes of codes of at least 3 bits: 72 codes of at most 4096 pixels.
    const std::string Fits = Gif(16, 16, 0, 0, 512, 576, 60), TooFew = Gif(16, 16, 0, 0, 512, 577, 60);
    PictureSize Size;
    EXPECT_TRUE(ReadPictureHeader(PictureType::GIF, reinterpret_cast<const uint8_t*>(Fits.data()), Fits.size(), Size));
    EXPECT_FALSE(ReadPictureHeader(PictureType::GIF, reinterpret_cast<const uint8_t*>(TooFew.data()), TooFew.size(),
                                   Size));
    EXPECT_EQ(Decode(TooFew).Result, PictureDecodeResult::Broken);
}

TEST(PictureDecoderTest, SizesAreCheckedAgainstBothLimits) {
    EXPECT_TRUE(PictureSizeFits(16384, 768));
    EXPECT_TRUE(PictureSizeFits(4096, 3072));
    EXPECT_FALSE(PictureSizeFits(16385, 1));
    EXPECT_FALSE(PictureSizeFits(1, 16385));
    EXPECT_FALSE(PictureSizeFits(4096, 3073));  // with a plane of its size, more than 96 MiB
    EXPECT_FALSE(PictureSizeFits(0, 5));
    EXPECT_FALSE(PictureSizeFits(8193, 1, 8192));
    EXPECT_TRUE(PictureSizeFits(8192, 1536, 8192));
    // A smaller limit of a player is honoured before decoding.
    const std::string Wide = MakeTga24(300, 1, std::vector<uint32_t>(300, 0x123456));
    EXPECT_EQ(Decode(Wide, kAll, PictureTarget{256}).Result, PictureDecodeResult::TooLarge);
    EXPECT_EQ(Decode(Wide, kAll, PictureTarget{300}).Result, PictureDecodeResult::Decoded);
}

// A side of a texture that rounds up to powers of two.
int64_t PowerOfTwo(int64_t Side) {
    int64_t P = 1;
    while (P < Side) P <<= 1;
    return P;
}

TEST(PictureDecoderTest, APictureTakesNoMoreMemoryWithTheCopyItsPlayerMakesThanTheLimit) {
    PictureTarget Texture{8192};
    Texture.Bytes = [](int64_t W, int64_t H) { return PowerOfTwo(W) * PowerOfTwo(H) * 4; };
    Texture.HeldCopies = 2;
    const PictureTarget Plane{};
    // Pixel chunks of no pixels at all, long enough for the header check: a
    // size within the limit reaches its decoder, which fails (Broken); one
    // beyond it is refused before (TooLarge).
    struct Case {
        int Width, Height;
        const PictureTarget& Target;
        PictureDecodeResult Expected;
    } Cases[] = {
        {4096, 3072, Plane, PictureDecodeResult::Broken},
        {4096, 3073, Plane, PictureDecodeResult::TooLarge},
        {16384, 768, Plane, PictureDecodeResult::Broken},
        {4096, 2048, Texture, PictureDecodeResult::Broken},    // a texture of its size, twice
        {2049, 1025, Texture, PictureDecodeResult::Broken},    // 4096 x 2048, twice
        {2049, 2049, Texture, PictureDecodeResult::TooLarge},  // 4096 x 4096, twice
        {8192, 1024, Texture, PictureDecodeResult::Broken},
        {8193, 16, Texture, PictureDecodeResult::TooLarge},  // a side beyond the texture's
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Width) + " x " + std::to_string(C.Height));
        const std::string Junk(size_t(C.Width) * size_t(C.Height) / 8 / 1032 + 1, 'x');
        const std::string Header =
            PngStart(uint32_t(C.Width), uint32_t(C.Height), 1, 0) + PngChunk("IDAT", Junk) + PngChunk("IEND", "");
        EXPECT_EQ(Decode(Header, kAll, C.Target).Result, C.Expected);
    }
    EXPECT_EQ(PicturePeakBytes(4096, 3072, 0, Plane), kMaxPictureMemory);
    EXPECT_EQ(PicturePeakBytes(2049, 2049, 0, Texture), 2 * 4096 * 4096 * 4);
    // A decoder's own surface counts beside the ARGB copy it is converted into.
    PictureTarget Small;
    Small.Bytes = [](int64_t, int64_t) { return int64_t(0); };
    EXPECT_EQ(PicturePeakBytes(100, 100, 100 * 100 * 3, Small), 100 * 100 * 7);
}

// Codes may leave pixels undescribed, by moves, short rows or an early end:
// those take colour 0 of the palette. Codes that run past the data, or whose
// data ends before the last row, are a damaged file.
TEST(PictureDecoderTest, RleBitmapsMayLeavePixelsUndescribedButMustEndWithinTheirData) {
    for (const tovrel_test::RleBitmap& B : tovrel_test::RleBitmapsWithSkips()) {
        SCOPED_TRACE(B.Name);
        const DecodedPicture Picture = Decode(B.Bytes);
        ASSERT_EQ(Picture.Result, PictureDecodeResult::Decoded);
        ASSERT_EQ(Picture.Surface->w, B.Width);
        ASSERT_EQ(Picture.Surface->h, B.Height);
        for (int Y = 0; Y < B.Height; ++Y)
            for (int X = 0; X < B.Width; ++X)
                EXPECT_EQ(PixelAt(Picture.Surface.get(), X, Y), 0xFF000000u | B.Pixels[size_t(Y * B.Width + X)])
                    << X << ", " << Y;
    }

    const std::vector<uint32_t> Colors = {0x000000, 0xFFFFFF};
    const std::vector<uint8_t> Indices(4 * 6, 1);
    const std::string Good = MakeBmpRle8(4, 6, Colors, Indices);
    ASSERT_EQ(Decode(Good).Result, PictureDecodeResult::Decoded);
    auto WithRuns = [&](const std::string& Codes) {
        std::string Out = BmpHeaders(4, 6, 8, 1, 2, uint32_t(Codes.size()));
        Palette(Out, Colors);
        return Out + Codes;
    };
    // A move within a row, then the rows each to its end.
    EXPECT_EQ(Decode(WithRuns(std::string("\1\1\0\2\2\0\1\1\0\0", 10) + Good.substr(Good.size() - 5 * 10 - 2))).Result,
              PictureDecodeResult::Decoded);
    // Rows that the codes pass over or never reach are colour 0.
    const std::pair<const char*, std::string> Skipping[] = {
        {"rows passed by a move", WithRuns(std::string("\4\1\0\2\0\5\4\1\0\1", 10))},
        {"3072 x 3072 reached by moves", tovrel_test::hostile_detail::BmpRle8OfMoves(3072)},
        {"ends after the first row", WithRuns(std::string("\4\1\0\0\0\1", 6))},
        {"ends at once", WithRuns(std::string("\0\1", 2))},
    };
    for (const auto& [Name, Bytes] : Skipping) {
        SCOPED_TRACE(Name);
        const DecodedPicture Picture = Decode(Bytes);
        ASSERT_EQ(Picture.Result, PictureDecodeResult::Decoded);
        EXPECT_EQ(PixelAt(Picture.Surface.get(), 1, 2), 0xFF000000u);
    }
    // Without the end code, the data may end once every row is described.
    EXPECT_EQ(Decode(Good.substr(0, Good.size() - 2)).Result, PictureDecodeResult::Decoded) << "no end mark";
    const std::pair<const char*, std::string> Bad[] = {
        {"rows left when the data ends", Good.substr(0, Good.size() - 14)},
        {"a listing cut short", WithRuns(std::string("\0\6\1\1", 4))},
        {"a move cut short", WithRuns(std::string("\0\2\1", 3))},
        {"runs and no end mark", WithRuns(std::string("\4\1\0\0\4\1", 6))},
    };
    for (const auto& [Name, Bytes] : Bad) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(Decode(Bytes).Result, PictureDecodeResult::Broken);
    }
}

TEST(PictureDecoderTest, CutOrDamagedFilesNeverDecodeBeyondWhatTheyHold) {
    for (const Sample& S : Samples()) {
        SCOPED_TRACE(S.Name);
        // Every cut of the headers, and some of the pixels.
        for (size_t Length = 0; Length < S.Bytes.size(); Length += Length < 80 ? 1 : 7) {
            const DecodedPicture Picture = Decode(S.Bytes.substr(0, Length));
            if (Picture.Surface) {
                EXPECT_LE(Picture.Surface->w, 5);
                EXPECT_LE(Picture.Surface->h, 3);
            }
        }
        // Every header byte set to its extremes.
        for (size_t At = 0; At < std::min<size_t>(S.Bytes.size(), 64); ++At) {
            for (char Value : {'\0', '\xFF', '\x7F'}) {
                std::string Bad = S.Bytes;
                Bad[At] = Value;
                const DecodedPicture Picture = Decode(Bad);
                if (Picture.Surface) {
                    EXPECT_TRUE(PictureSizeFits(Picture.Surface->w, Picture.Surface->h));
                    EXPECT_LE(int64_t(Picture.Surface->w) * Picture.Surface->h, 256 * 256);
                }
            }
        }
    }
}

// A decoder takes blocks and marker segments one at a time, however little
// each holds: a picture may have as many as any picture needs, but a flood
// of them is refused at its header, wherever it lies.
TEST(PictureDecoderTest, FloodsOfTinyBlocksOrMarkerSegmentsAreRefusedAtTheHeader) {
    const std::string Gif = MakeGif(4, 3, {0x112233, 0x445566}, std::vector<uint8_t>(12, 1));
    const size_t GifImage = Gif.find('\x2C');
    auto GifWithComment = [&](size_t Blocks) {
        std::string Comment = "\x21\xFE";
        for (size_t I = 0; I < Blocks; ++I) Comment += "\x01x";
        return Gif.substr(0, GifImage) + Comment + '\0' + Gif.substr(GifImage);
    };
    const std::string Jpeg = MakeJpeg(16, 16, {}, true);
    auto JpegWithComments = [&](size_t Markers, bool BeforeTheEnd) {
        std::string Comments;
        for (size_t I = 0; I < Markers; ++I) Comments += std::string("\xFF\xFE\x00\x02", 4);
        const size_t At = BeforeTheEnd ? Jpeg.size() - 2 : 2;
        return Jpeg.substr(0, At) + Comments + Jpeg.substr(At);
    };
    struct Case {
        const char* What;
        std::string Bytes;
        PictureDecodeResult Result;
    } Cases[] = {
        {"GIF comment of a thousand blocks", GifWithComment(1000), PictureDecodeResult::Decoded},
        {"GIF comment of a million blocks", GifWithComment(size_t(1) << 20), PictureDecodeResult::Broken},
        {"JPEG with a thousand comments", JpegWithComments(1000, false), PictureDecodeResult::Decoded},
        {"JPEG with a thousand comments after its scans", JpegWithComments(1000, true), PictureDecodeResult::Decoded},
        {"JPEG with too many comments", JpegWithComments(kMaxJpegSegments, false), PictureDecodeResult::Broken},
        {"JPEG with too many comments after its scans", JpegWithComments(kMaxJpegSegments, true),
         PictureDecodeResult::Broken},
    };
    for (const Case& C : Cases) EXPECT_EQ(Decode(C.Bytes).Result, C.Result) << C.What;
}

// A legal scan script brings each bit of each coefficient of each component
// once, so its scans pass over a picture's blocks a bounded number of times;
// a scan that brings bits again is refused at once, however small or large
// the picture.
TEST(PictureDecoderTest, JpegScansAreBoundedInNumberAndInTheBlocksTheyPass) {
    const std::string Progressive = MakeJpeg(16, 16, Gradient(16, 16), true);
    ASSERT_EQ(Decode(Progressive).Result, PictureDecodeResult::Decoded);
    EXPECT_EQ(Decode(RepeatFirstScan(Progressive, 2)).Result, PictureDecodeResult::Broken);
    EXPECT_EQ(Decode(RepeatFirstScan(Progressive, 1100)).Result, PictureDecodeResult::Broken);
    const std::string Baseline = MakeJpeg(16, 16, Gradient(16, 16));
    ASSERT_EQ(Decode(Baseline).Result, PictureDecodeResult::Decoded);
    // A large picture may take far fewer passes.
    const std::string Large = MakeJpeg(4096, 3072, {}, true);
    ASSERT_EQ(Decode(Large).Result, PictureDecodeResult::Decoded);
    EXPECT_EQ(Decode(RepeatFirstScan(Large, 100)).Result, PictureDecodeResult::Broken);
}

// The longest script libjpeg writes: each bit of each coefficient of each
// component in a scan of its own, 11 bits of 64 coefficients of three
// components (the DC ones together): 2090 scans.
TEST(PictureDecoderTest, AJpegWithEachBitOfEachCoefficientInAScanOfItsOwnDecodes) {
    using namespace tovrel_test::variant_detail;
    const std::string Jpeg = MakeBusyJpeg(64, 48, {true, true, true, 11});
    const std::vector<uint32_t> Reference = LibjpegReading(Jpeg);
    const DecodedPicture Picture = Decode(Jpeg);
    ASSERT_EQ(Picture.Result, PictureDecodeResult::Decoded);
    int Different = 0;
    for (int Y = 0; Y < 48; ++Y)
        for (int X = 0; X < 64; ++X) Different += PixelAt(Picture.Surface.get(), X, Y) != Reference[size_t(Y * 64 + X)];
    EXPECT_EQ(Different, 0);
    // A bit brought twice: the first refinement of the DC again, which
    // libjpeg itself would only warn of.
    EXPECT_EQ(Decode(RepeatScan(Jpeg, 1, 2)).Result, PictureDecodeResult::Broken);
}

// The picture as SDL_image reads it, in ARGB.
SurfacePtr SdlImageReading(const std::string& Bytes) {
    SDL_RWops* Rw = SDL_RWFromConstMem(Bytes.data(), int(Bytes.size()));
    SurfacePtr Read(IMG_Load_RW(Rw, 1));
    if (!Read) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(Read.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

int DifferentPixels(const SDL_Surface* A, const SDL_Surface* B) {
    if (A->w != B->w || A->h != B->h) return -1;
    int Differences = 0;
    for (int Y = 0; Y < A->h; ++Y)
        for (int X = 0; X < A->w; ++X) Differences += PixelAt(A, X, Y) != PixelAt(B, X, Y);
    return Differences;
}

TEST(PictureDecoderTest, PngOfEveryKindDecodesAsSdlImageReadsIt) {
    const int W = 13, H = 11;
    // Samples of Channels a pixel, each below 1 << Depth, varied over the picture.
    auto Samples = [&](int Channels, int Depth) {
        std::vector<uint16_t> Out;
        for (int i = 0; i < W * H * Channels; ++i) Out.push_back(uint16_t((i * 7919u + i / Channels) % (1u << Depth)));
        return Out;
    };
    std::string Colors;
    for (int i = 0; i < 256; ++i) Colors += std::string{char(i), char(255 - i), char(i * 3)};
    const std::string Palette = PngChunk("PLTE", Colors);
    std::string Alphas;
    for (int i = 0; i < 256; ++i) Alphas.push_back(char(i * 5));
    // A key of the samples of the pixel at 5: that pixel and its likes go.
    auto Key = [&](int Channels, int Depth) {
        std::string Out;
        for (int C = 0; C < Channels; ++C) BE16(Out, Samples(Channels, Depth)[size_t(5 * Channels + C)]);
        return PngChunk("tRNS", Out);
    };
    struct Case {
        const char* Name;
        int Depth, ColorType;
        bool Interlaced;
        std::string Chunks;
    } Cases[] = {
        {"grey, 1 bit", 1, 0, false, ""},
        {"grey, 4 bits", 4, 0, false, ""},
        {"grey", 8, 0, false, ""},
        {"grey, 16 bits", 16, 0, false, ""},
        {"grey and a key", 2, 0, false, Key(1, 2)},
        {"grey and alpha", 8, 4, false, ""},
        {"colour", 8, 2, false, ""},
        {"colour, 16 bits", 16, 2, false, ""},
        {"colour and a key", 8, 2, false, Key(3, 8)},
        {"colour and alpha", 8, 6, false, ""},
        {"colour and alpha, 16 bits", 16, 6, false, ""},
        {"palette, 2 bits", 2, 3, false, Palette},
        {"palette and alphas", 8, 3, false, Palette + PngChunk("tRNS", Alphas)},
        {"interlaced colour and alpha", 8, 6, true, ""},
        {"interlaced palette, 4 bits", 4, 3, true, Palette},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const int Channels = C.ColorType == 2 ? 3 : C.ColorType == 4 ? 2 : C.ColorType == 6 ? 4 : 1;
        const std::string Png =
            MakeRawPng(W, H, C.Depth, C.ColorType, Samples(Channels, C.Depth), C.Interlaced, C.Chunks);
        const SurfacePtr Reference = SdlImageReading(Png);
        ASSERT_TRUE(Reference);
        const DecodedPicture Ours = Decode(Png);
        ASSERT_EQ(Ours.Result, PictureDecodeResult::Decoded);
        EXPECT_EQ(DifferentPixels(Ours.Surface.get(), Reference.get()), 0);
    }
}

TEST(PictureDecoderTest, PngOrGifCutShortAnywhereInItsPixelsFailsToDecode) {
    std::vector<uint8_t> Indices;
    for (int i = 0; i < 40 * 30; ++i) Indices.push_back(uint8_t((i * 31 + i / 40) & 3));
    const std::vector<uint32_t> Colors = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    const std::string Files[] = {MakeGif(40, 30, Colors, Indices), MakePng(40, 30, Gradient(40, 30))};
    for (const std::string& File : Files) {
        ASSERT_EQ(Decode(File).Result, PictureDecodeResult::Decoded);
        // Every cut before the end of the pixels: the GIF's image data and
        // its terminator, the PNG's pixel chunk (its IEND is never read).
        const size_t End = File.size() - (File[0] == 'G' ? 1 : 12);
        for (size_t Length = 0; Length < End; ++Length)
            EXPECT_NE(Decode(File.substr(0, Length)).Result, PictureDecodeResult::Decoded) << Length;
    }
}

TEST(PictureDecoderTest, GifDecodesAsSdlImageDoesWithFullCodeTablesInterlaceAndTransparency) {
    // Random indices fill the code table to 4095 codes, over and over.
    const int W = 211, H = 97;
    std::vector<uint8_t> Indices;
    uint32_t X = 12345;
    for (int i = 0; i < W * H; ++i) {
        X = X * 1103515245u + 12345u;
        Indices.push_back(uint8_t((X >> 16) & 3));
    }
    const std::vector<uint32_t> Colors = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    const std::string Gif = MakeGif(W, H, Colors, Indices);
    SDL_RWops* Rw = SDL_RWFromConstMem(Gif.data(), int(Gif.size()));
    SurfacePtr Reference(SDL_ConvertSurfaceFormat(SurfacePtr(IMG_LoadGIF_RW(Rw)).get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_RWclose(Rw);
    ASSERT_TRUE(Reference);
    const DecodedPicture Ours = Decode(Gif);
    ASSERT_EQ(Ours.Result, PictureDecodeResult::Decoded);
    int Differences = 0;
    for (int Y = 0; Y < H; ++Y)
        for (int Col = 0; Col < W; ++Col)
            Differences += PixelAt(Ours.Surface.get(), Col, Y) != PixelAt(Reference.get(), Col, Y);
    EXPECT_EQ(Differences, 0);
    EXPECT_EQ(PixelAt(Ours.Surface.get(), 0, 0), 0xFF000000u | Colors[Indices[0]]);

    // Rows 0..9 of an interlaced image come in the order 0 8 4 2 6 1 3 5 7 9;
    // row r holds index r % 4, and index 3 is transparent.
    std::vector<uint8_t> Rows;
    for (int Row : {0, 8, 4, 2, 6, 1, 3, 5, 7, 9})
        for (int Col = 0; Col < 3; ++Col) Rows.push_back(uint8_t(Row % 4));
    std::string Interlaced = MakeGif(3, 10, Colors, Rows);
    const size_t Descriptor = 13 + 12;
    Interlaced[Descriptor + 9] = char(0x40);
    Interlaced.insert(Descriptor, std::string("\x21\xF9\x04\x01\x00\x00\x03\x00", 8));
    const DecodedPicture Picture = Decode(Interlaced);
    ASSERT_EQ(Picture.Result, PictureDecodeResult::Decoded);
    for (int Row = 0; Row < 10; ++Row) {
        const uint32_t Color = Colors[size_t(Row % 4)];
        EXPECT_EQ(PixelAt(Picture.Surface.get(), 1, Row), Row % 4 == 3 ? Color : 0xFF000000u | Color) << Row;
    }
}

TEST(PictureDecoderTest, APngInflatesItsRowsAndNothingElse) {
    for (const tovrel_test::ChunkPicture& P : tovrel_test::ChunkPictures()) {
        SCOPED_TRACE(P.Name);
        const DecodedPicture Plain = Decode(P.Plain);
        ASSERT_EQ(Plain.Result, PictureDecodeResult::Decoded);
        DecodedPicture Ours;
        const uint64_t Inflated = tovrel_test::BytesInflatedBy([&] { Ours = Decode(P.Bytes); });
        ASSERT_EQ(Ours.Result, PictureDecodeResult::Decoded);
        EXPECT_EQ(DifferentPixels(Ours.Surface.get(), Plain.Surface.get()), 0);
        EXPECT_GE(Inflated, P.RowBytes);
        EXPECT_LE(Inflated, tovrel_test::MostInflated(P));
    }
}

TEST(PictureDecoderTest, APixelChunkLeftAfterTheLastRowIsStillCheckedWhole) {
    const std::vector<uint16_t> Samples = tovrel_test::chunk_detail::Colours(16, 16);
    const std::string Good = MakeRawPng(16, 16, 8, 2, Samples, false, "", size_t(64) << 20);
    ASSERT_EQ(Decode(Good).Result, PictureDecodeResult::Decoded);
    const size_t Check = Good.size() - 12 - 4;
    std::string Damaged = Good;
    Damaged[Check] ^= 0x01;
    EXPECT_EQ(Decode(Damaged).Result, PictureDecodeResult::Broken) << "a wrong check value";
    for (size_t Cut : {Check + 3, Check - 1, Good.size() / 2}) {
        SCOPED_TRACE(Cut);
        EXPECT_EQ(Decode(Good.substr(0, Cut)).Result, PictureDecodeResult::Broken) << "cut short after the rows";
    }
}

// Answers yes from its Nth question on, and counts the questions.
int g_StopQuestions = 0;
int g_StopFrom = INT_MAX;
bool StopFromTheNthRead() { return ++g_StopQuestions >= g_StopFrom; }

struct StopTestInstalled {
    explicit StopTestInstalled(int From) {
        g_StopQuestions = 0;
        g_StopFrom = From;
        SetPictureStopTest(StopFromTheNthRead);
    }
    ~StopTestInstalled() { SetPictureStopTest(nullptr); }
};

TEST(PictureDecoderTest, AStopEndsADecodingAtItsNextReadInChunksOrPixels) {
    const std::string Png = tovrel_test::PngAfterTextChunks();
    int Reads = 0;
    {
        const StopTestInstalled Never(INT_MAX);
        ASSERT_EQ(Decode(Png).Result, PictureDecodeResult::Decoded);
        Reads = g_StopQuestions;
    }
    // Every chunk passed over is read in several pieces, each after a question.
    EXPECT_GT(Reads, 3 * 100);
    // Stopped anywhere up to the last read of the pixels, the decoding fails
    // at once; the chunks read until then inflate nothing.
    for (int From : {1, 2, 50, Reads / 2, Reads - 1, Reads}) {
        SCOPED_TRACE(From);
        const StopTestInstalled Stop(From);
        const uint64_t Inflated =
            tovrel_test::BytesInflatedBy([&] { EXPECT_EQ(Decode(Png).Result, PictureDecodeResult::Broken); });
        EXPECT_EQ(g_StopQuestions, From);
        if (From <= Reads / 2) EXPECT_EQ(Inflated, 0u);
    }
    {
        const StopTestInstalled After(Reads + 1);
        EXPECT_EQ(Decode(Png).Result, PictureDecodeResult::Decoded) << "a stop after the last row is not met";
    }
    // The GIF decoder reads through the same reader; the JPEG decoder asks
    // as libjpeg goes.
    const std::vector<uint8_t> Indices(40 * 30, 1);
    for (const std::string& Other : {MakeGif(40, 30, {0x112233, 0x445566}, Indices), MakeJpeg(40, 30, {}, true)}) {
        ASSERT_EQ(Decode(Other).Result, PictureDecodeResult::Decoded);
        const StopTestInstalled Stop(1);
        EXPECT_EQ(Decode(Other).Result, PictureDecodeResult::Broken);
        EXPECT_EQ(g_StopQuestions, 1);
    }
}

// SDL's readers take the bitmap formats a row or a packet at a time from a
// stream that asks the same question before each read, and the RLE bitmap
// decoder asks it at the end of each row: stopped at any question, the
// decoding fails there and reads nothing more.
TEST(PictureDecoderTest, AStopEndsTheBitmapFormatsAtTheirNextRead) {
    const int W = 16, H = 48;
    std::vector<uint32_t> Pixels(size_t(W * H));
    std::vector<uint8_t> Indices(Pixels.size());
    for (size_t I = 0; I < Pixels.size(); ++I) {
        Indices[I] = uint8_t(I % 3);
        Pixels[I] = 0x102030u * uint32_t(I % 3 + 1);
    }
    std::string Bmp24 = BmpHeaders(W, H, 24, 0, 0, uint32_t(W * 3 * H));
    for (uint32_t Pixel : Pixels) Bmp24 += std::string{char(Pixel), char(Pixel >> 8), char(Pixel >> 16)};
    const std::pair<const char*, std::string> Pictures[] = {
        {"BMP", Bmp24},
        {"BMP RLE8", MakeBmpRle8(W, H, {0x102030, 0x204060, 0x306090}, Indices)},
        {"ICO", MakeIco(W, H, Pixels)},
        {"TGA", MakeTga24(W, H, Pixels)},
        {"TGA RLE", MakeTga24(W, H, Pixels, true)},
        {"PNM binary", MakePnm(W, H, Pixels)},
        {"PNM text", MakePnm(W, H, Pixels, true)},
    };
    for (const auto& [Name, Bytes] : Pictures) {
        SCOPED_TRACE(Name);
        int Reads = 0;
        {
            const StopTestInstalled Never(INT_MAX);
            ASSERT_EQ(Decode(Bytes).Result, PictureDecodeResult::Decoded);
            Reads = g_StopQuestions;
        }
        EXPECT_GE(Reads, H) << "at least one read a row";
        for (int From : {1, Reads / 2, Reads}) {
            SCOPED_TRACE(From);
            const StopTestInstalled Stop(From);
            EXPECT_EQ(Decode(Bytes).Result, PictureDecodeResult::Broken);
            EXPECT_EQ(g_StopQuestions, From);
        }
    }
}

}  // namespace
