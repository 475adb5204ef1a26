/*
 * Checks the picture decoder. DetectPictureType tells the format from the bytes, ReadPictureHeader
 * reads the declared size, and DecodePicture decodes into an ARGB8888 SDL surface. Decoding takes
 * a mask of allowed PictureTypes and a side limit, and sizes must pass PictureSizeFits. Each test
 * builds small pictures with the picture_bytes helpers and compares the result code (Decoded,
 * Unknown, TooLarge or Broken) and the pixels. Cut, damaged and hostile inputs must never give a
 * surface larger than their header allows, and GIF output must match SDL_image pixel for pixel.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "picture/JpegDecoder.h"
#include "picture/PictureDecoder.h"
#include "picture/PictureHeader.h"
#include "support/HostilePictures.h"
#include "support/PictureBytes.h"

namespace {

using namespace tovrel_test::picture_bytes;

// Every bit set, so every format is allowed.
constexpr PictureTypes kAll = ~0u;
// Five formats; TGA and PNM are left out, which the player test relies on.
constexpr PictureTypes kDesktop = PictureTypeBit(PictureType::BMP) | PictureTypeBit(PictureType::JPEG) |
                                  PictureTypeBit(PictureType::GIF) | PictureTypeBit(PictureType::PNG) |
                                  PictureTypeBit(PictureType::ICO);
// Six formats, with ICO the only sample format left out.
constexpr PictureTypes kDirect3D = PictureTypeBit(PictureType::PNG) | PictureTypeBit(PictureType::BMP) |
                                   PictureTypeBit(PictureType::JPEG) | PictureTypeBit(PictureType::TGA) |
                                   PictureTypeBit(PictureType::GIF) | PictureTypeBit(PictureType::PNM);

DecodedPicture Decode(const std::string& Bytes, PictureTypes Allowed = kAll, int64_t MaxSide = kMaxPictureSide) {
    return DecodePicture(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Allowed, MaxSide);
}

// Rows are pitch bytes apart, so it steps Y * pitch bytes, then X 32-bit pixels; valid only for
// 4-byte pixels, which the ARGB8888 check ensures.
uint32_t PixelAt(const SDL_Surface* S, int X, int Y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(S->pixels) + Y * S->pitch)[X];
}

struct Sample {
    const char* Name;
    std::string Bytes;
    PictureType Type;
    // JPEG is lossy, so its pixels are not compared, only its type and size.
    bool Exact;  // lossless: every pixel as made
};

// 5 x 3 pictures of the same pixels in every format.
std::vector<Sample> Samples() {
    const std::vector<uint32_t> Colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030};
    std::vector<uint8_t> Indices;
    std::vector<uint32_t> Pixels;
    // Pixel i gets colour i % 4 in row-major order over width 5: (3,0) is i=3, 0x102030; (0,1) is
    // i=5, green; (4,2) is i=14, blue.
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
        // The format must be ARGB8888 for PixelAt's 32-bit reads; the 0xFFFFFF masks below drop
        // the alpha.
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

TEST(PictureDecoderTest, EachPlayerDecodesOnlyTheFormatsItNames) {
    const std::vector<Sample> All = Samples();
    for (const Sample& S : All) {
        SCOPED_TRACE(S.Name);
        // The expectation for each player follows its mask: the desktop lacks TGA and PNM,
        // Direct3D lacks ICO.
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
    // With every format allowed, these must still come back Unknown, so detection never falls back
    // to guessing.
    for (const auto& [Name, Bytes] : Foreign) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(Decode(Bytes).Result, PictureDecodeResult::Unknown);
    }
}

TEST(PictureDecoderTest, TheReproducersOfHugePicturesAreRefusedAtTheirHeaders) {
    for (const tovrel_test::HostilePicture& P : tovrel_test::HostilePictures()) {
        SCOPED_TRACE(P.Name);
        // Guards the reproducer bytes themselves before they are judged.
        EXPECT_EQ(P.Bytes.size(), P.ExpectedSize);
        for (PictureTypes Player : {kDesktop, kDirect3D}) {
            const DecodedPicture Picture = Decode(P.Bytes, Player);
            EXPECT_FALSE(Picture.Surface);
            // Bytes that are not meant as a picture must not be detected as one.
            if (!P.Picture) {
                EXPECT_EQ(Picture.Result, PictureDecodeResult::Unknown);
            } else if (Picture.Type != PictureType::Unknown) {
                // Refused by its declared size, or (RLE) by its runs, before any decoder ran.
                EXPECT_NE(Picture.Result, PictureDecodeResult::Decoded);
                PictureSize Size;
                const bool Read = ReadPictureHeader(Picture.Type, reinterpret_cast<const uint8_t*>(P.Bytes.data()),
                                                    P.Bytes.size(), Size);
                // Either the header cannot be read or its size fails PictureSizeFits, so refusal
                // happened at the header.
                EXPECT_TRUE(!Read || !PictureSizeFits(Size.Width, Size.Height)) << Size.Width << " x " << Size.Height;
            }
        }
    }
}

TEST(PictureDecoderTest, SizesAreCheckedAgainstBothLimits) {
    // A side may reach 16384, and 16384 × 4096 = 67,108,864 pixels is the most allowed (256 MiB at
    // 4 bytes each), so one more row fails. A zero side fails. The third argument lowers the side
    // limit, and 8192 × 8192 lands exactly on the pixel limit.
    EXPECT_TRUE(PictureSizeFits(16384, 4096));
    EXPECT_FALSE(PictureSizeFits(16385, 1));
    EXPECT_FALSE(PictureSizeFits(1, 16385));
    EXPECT_FALSE(PictureSizeFits(16384, 4097));  // more than 256 MiB of pixels
    EXPECT_FALSE(PictureSizeFits(0, 5));
    EXPECT_FALSE(PictureSizeFits(8193, 1, 8192));
    EXPECT_TRUE(PictureSizeFits(8192, 8192, 8192));
    // A smaller limit of a player is honoured before decoding.
    const std::string Wide = MakeTga24(300, 1, std::vector<uint32_t>(300, 0x123456));
    // Width 300 exceeds a side limit of 256 and gives TooLarge; a limit of 300 passes, so the
    // bound is inclusive.
    EXPECT_EQ(Decode(Wide, kAll, 256).Result, PictureDecodeResult::TooLarge);
    EXPECT_EQ(Decode(Wide, kAll, 300).Result, PictureDecodeResult::Decoded);
}

TEST(PictureDecoderTest, RleBitmapsMustDescribeEveryRowAndEnd) {
    const std::vector<uint32_t> Colors = {0x000000, 0xFFFFFF};
    const std::vector<uint8_t> Indices(4 * 6, 1);
    const std::string Good = MakeBmpRle8(4, 6, Colors, Indices);
    ASSERT_EQ(Decode(Good).Result, PictureDecodeResult::Decoded);
    // Standard headers and palette for a 4 × 6 bitmap, followed by the given run codes as its
    // pixel data.
    auto WithRuns = [&](const std::string& Codes) {
        std::string Out = BmpHeaders(4, 6, 8, 1, 2, uint32_t(Codes.size()));
        Palette(Out, Colors);
        return Out + Codes;
    };
    // Moves over rows count as describing them.
    EXPECT_EQ(Decode(WithRuns(std::string("\4\1\0\2\0\5\4\1\0\1", 10))).Result, PictureDecodeResult::Decoded);
    const std::pair<const char*, std::string> Bad[] = {
        {"no end mark", Good.substr(0, Good.size() - 2)},
        {"ends after the first row", WithRuns(std::string("\4\1\0\0\0\1", 6))},
        {"ends at once", WithRuns(std::string("\0\1", 2))},
        {"a listing cut short", WithRuns(std::string("\0\6\1\1", 4))},
        {"a move cut short", WithRuns(std::string("\0\2\1", 3))},
    };
    // Each stream leaves rows undescribed or stops inside a code, and must give Broken rather than
    // a picture with blank rows.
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
                // A cut file may decode partly, but never larger than its declared 5 × 3.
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

TEST(PictureDecoderTest, JpegScansAreBoundedInNumberAndInTheBlocksTheyPass) {
    const std::string Progressive = MakeJpeg(16, 16, Gradient(16, 16), true);
    // 900 repeats of the first scan still decode and 1100 are refused, so the cap on scans lies
    // between them.
    ASSERT_EQ(Decode(RepeatFirstScan(Progressive, 900)).Result, PictureDecodeResult::Decoded);
    EXPECT_EQ(Decode(RepeatFirstScan(Progressive, 1100)).Result, PictureDecodeResult::Broken);
    // A large picture may take far fewer passes.
    const std::string Large = MakeJpeg(4096, 4096, {}, true);
    ASSERT_EQ(Decode(Large).Result, PictureDecodeResult::Decoded);
    // Only 100 repeats are refused here, so the bound also counts the blocks the scans pass, which
    // grow with the picture's size.
    EXPECT_EQ(Decode(RepeatFirstScan(Large, 100)).Result, PictureDecodeResult::Broken);
}

TEST(PictureDecoderTest, GifDecodesAsSdlImageDoesWithFullCodeTablesInterlaceAndTransparency) {
    // Random indices fill the code table to 4095 codes, over and over.
    const int W = 211, H = 97;
    std::vector<uint8_t> Indices;
    // A linear congruential generator with a fixed seed gives repeatable indices; bits 16 and 17
    // pick 0 to 3.
    uint32_t X = 12345;
    for (int i = 0; i < W * H; ++i) {
        X = X * 1103515245u + 12345u;
        Indices.push_back(uint8_t((X >> 16) & 3));
    }
    const std::vector<uint32_t> Colors = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    const std::string Gif = MakeGif(W, H, Colors, Indices);
    SDL_RWops* Rw = SDL_RWFromConstMem(Gif.data(), int(Gif.size()));
    // SDL_image's result is converted to ARGB8888 so both surfaces compare as whole 32-bit values,
    // alpha included.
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
    // The first pixel is opaque and carries its palette colour.
    EXPECT_EQ(PixelAt(Ours.Surface.get(), 0, 0), 0xFF000000u | Colors[Indices[0]]);

    // Rows 0..9 of an interlaced image come in the order 0 8 4 2 6 1 3 5 7 9;
    // row r holds index r % 4, and index 3 is transparent.
    std::vector<uint8_t> Rows;
    // Rows are written in interlaced storage order, each filled with row % 4, so the decoder must
    // put every pass back in its place.
    for (int Row : {0, 8, 4, 2, 6, 1, 3, 5, 7, 9})
        for (int Col = 0; Col < 3; ++Col) Rows.push_back(uint8_t(Row % 4));
    std::string Interlaced = MakeGif(3, 10, Colors, Rows);
    // The 13-byte screen header plus a 4-colour table of 3 bytes each puts the image descriptor at
    // 25; its byte 9 is the flags, and 0x40 sets the interlace bit.
    const size_t Descriptor = 13 + 12;
    Interlaced[Descriptor + 9] = char(0x40);
    // The flags byte is set before this 8-byte extension is inserted, because the insertion moves
    // the descriptor 8 bytes further on.
    Interlaced.insert(Descriptor, std::string("\x21\xF9\x04\x01\x00\x00\x03\x00", 8));
    const DecodedPicture Picture = Decode(Interlaced);
    ASSERT_EQ(Picture.Result, PictureDecodeResult::Decoded);
    for (int Row = 0; Row < 10; ++Row) {
        const uint32_t Color = Colors[size_t(Row % 4)];
        // Transparent rows keep their RGB with alpha 0; every other row is opaque.
        EXPECT_EQ(PixelAt(Picture.Surface.get(), 1, Row), Row % 4 == 3 ? Color : 0xFF000000u | Color) << Row;
    }
}

}  // namespace
