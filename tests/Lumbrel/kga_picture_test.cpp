/*
 * Tests KgaPicture's two steps: Detect, which sorts a name and a byte buffer into accepted or one
 * of the rejection codes, and Render, which writes the detected picture into a caller's plane at a
 * given width, height and pitch, through an optional per-row converter. Inputs come from the
 * WriteKga fixture, raw or packed, and are then patched field by field with SetU32 so that each
 * case breaks one thing. kIsKga is 0, as the assertions that compare Detect with 0 on the same raw
 * data show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KgaPicture.h"
#include "ResourceFixtures.h"

namespace {

using resource_fixture::SetU32;
using resource_fixture::WriteKga;

const BYTE* AsBytes(const std::string& S) { return reinterpret_cast<const BYTE*>(S.data()); }

// Pixels B, G, R, A: a red opaque pixel over a pure green transparent one.
const std::string kTwoPixels("\x00\x00\xFF\xFF\x00\xFF\x00\x00", 8);

// Sixteen distinct bytes, 0x01, 0x11 up to 0xF1, so any misplaced byte is seen.
std::string FourPixels() {
    std::string P;
    for (int I = 0; I < 16; ++I) P += char(0x10 * I + 1);
    return P;
}

TEST(KgaPicture, IsKnownByNameAndMagicAndASaneHeader) {
    const std::string Raw = WriteKga(1, 2, kTwoPixels, false);
    // Each case copies Raw and changes a single 32-bit field.
    auto Patched = [&](size_t At, uint32_t Value) {
        std::string B = Raw;
        SetU32(B, At, Value);
        return B;
    };
    std::string Huge = WriteKga(1, 1, std::string(4, 'x'), true);
    SetU32(Huge, 4, 0x40000000);  // 0x40000000 * 1 * 4 wraps to 0 in 32 bits
    // A stored size of 0 agrees with the wrapped product, so the case is rejected only if the size
    // check does not wrap.
    SetU32(Huge, 16, 0);
    // A million pixels from a few stored bytes: denser than LZSS can pack.
    std::string Dense = WriteKga(1, 1, std::string(4, 'x'), true);
    // 1024x1024 pixels declared at 4 MiB while only a few packed bytes follow.
    SetU32(Dense, 4, 1024);
    SetU32(Dense, 8, 1024);
    SetU32(Dense, 16, 1024 * 1024 * 4);
    struct Case {
        const char* What;
        std::string Name, Data;
        int Result;
    } Cases[] = {
        {"raw", "a.kga", Raw, KgaPicture::kIsKga},
        {"upper-case suffix", "IMG\\A.KGA", Raw, KgaPicture::kIsKga},
        {"other suffix", "a.bmp", Raw, KgaPicture::kNotKgaName},
        {"suffix of a folder", "x.kga\\a", Raw, KgaPicture::kNotKgaName},
        {"other data", "a.kga", "BM" + Raw.substr(2), KgaPicture::kNotKgaData},
        {"shorter than a header", "a.kga", Raw.substr(0, 23), KgaPicture::kNotKgaData},
        {"pixel size not w*h*4", "a.kga", Patched(16, 12), KgaPicture::kBrokenKga},
        {"size that wraps", "a.kga", Huge, KgaPicture::kBrokenKga},
        {"no width", "a.kga", Patched(4, 0), KgaPicture::kBrokenKga},
        {"too tall", "a.kga", Patched(8, KgaPicture::kMaxSide + 1), KgaPicture::kBrokenKga},
        {"raw pixels cut", "a.kga", Raw.substr(0, Raw.size() - 1), KgaPicture::kBrokenKga},
        {"packed too densely", "a.kga", Dense, KgaPicture::kBrokenKga},
        {"packed zeros", "a.kga", WriteKga(128, 128, std::string(128 * 128 * 4, '\0'), true), KgaPicture::kIsKga},
    };
    // A fresh picture for each case, so no earlier Detect can affect the result.
    for (const Case& C : Cases) {
        KgaPicture Picture;
        EXPECT_EQ(Picture.Detect(C.Name, AsBytes(C.Data), C.Data.size()), C.Result) << C.What;
    }

    KgaPicture Picture;
    ASSERT_EQ(Picture.Detect("a.kga", AsBytes(Raw), Raw.size()), 0);
    EXPECT_EQ(Picture.GetWidth(), 1u);
    EXPECT_EQ(Picture.GetHeight(), 2u);
    EXPECT_TRUE(Picture.HasAlpha());
}

TEST(KgaPicture, RawPixelsGoTopRowFirstIntoAnyPitch) {
    const std::string Raw = WriteKga(1, 2, kTwoPixels, false);
    // The layout by hand, so that the writer and the reader cannot share a mistake.
    const std::string ByHand(
        "kga\0"
        "\x01\0\0\0"
        "\x02\0\0\0"
        "\0\0\0\0"
        "\x08\0\0\0"
        "\x08\0\0\0"
        "\x00\x00\xFF\xFF"
        "\x00\xFF\x00\x00",
        32);
    // 32 bytes: a 24-byte header (a 23-byte buffer is rejected as too short) and 8 pixel bytes.
    ASSERT_EQ(Raw, ByHand);
    KgaPicture Picture;
    ASSERT_EQ(Picture.Detect("a.kga", AsBytes(Raw), Raw.size()), 0);
    // The 0xEE fill shows any byte that Render leaves alone.
    std::vector<BYTE> Plane(2 * 12, 0xEE);  // rows 12 bytes apart
    // Pitch 12 for a 1-pixel row is 4 pixel bytes and 8 padding bytes, so the second stored row
    // starts at byte 12.
    ASSERT_EQ(Picture.Render(Plane.data(), 1, 2, 12), 0);
    EXPECT_EQ(std::string(Plane.begin(), Plane.begin() + 4), kTwoPixels.substr(0, 4));
    EXPECT_EQ(std::string(Plane.begin() + 12, Plane.begin() + 16), kTwoPixels.substr(4, 4));
    EXPECT_EQ(Plane[4], 0xEE);  // the padding is the plane's own
}

TEST(KgaPicture, PackedPixelsComeOutTheSameWhateverThePlane) {
    const std::string Pixels = FourPixels();
    const std::string Packed = WriteKga(2, 2, Pixels, true);
    KgaPicture Picture;
    ASSERT_EQ(Picture.Detect("b.KgA", AsBytes(Packed), Packed.size()), 0);
    EXPECT_TRUE(Picture.IsPacked());

    std::vector<BYTE> Direct(16);
    // Pitch 8 is exactly 2 pixels of 4 bytes, so the plane matches the pixel string as it is.
    ASSERT_EQ(Picture.Render(Direct.data(), 2, 2, 8), 0);
    EXPECT_EQ(std::string(Direct.begin(), Direct.end()), Pixels);

    std::vector<BYTE> Padded(2 * 10);
    // Pitch 10 puts the rows at bytes 0 and 10, with 2 bytes of padding between them.
    ASSERT_EQ(Picture.Render(Padded.data(), 2, 2, 10), 0);
    EXPECT_EQ(std::string(Padded.begin(), Padded.begin() + 8), Pixels.substr(0, 8));
    EXPECT_EQ(std::string(Padded.begin() + 10, Padded.begin() + 18), Pixels.substr(8, 8));

    // A plane of another kind: R, G, B, A.
    std::vector<BYTE> Other(16);
    // The converter gets one row of Width pixels and swaps bytes 0 and 2 of each, keeping green
    // and alpha.
    auto ToRgba = [](const BYTE* From, BYTE* To, DWORD Width) {
        for (DWORD X = 0; X < Width; ++X) {
            To[4 * X] = From[4 * X + 2];
            To[4 * X + 1] = From[4 * X + 1];
            To[4 * X + 2] = From[4 * X];
            To[4 * X + 3] = From[4 * X + 3];
        }
    };
    ASSERT_EQ(Picture.Render(Other.data(), 2, 2, 8, ToRgba), 0);
    EXPECT_EQ(Other[0], BYTE(Pixels[2]));
    EXPECT_EQ(Other[2], BYTE(Pixels[0]));
    EXPECT_EQ(Other[15], BYTE(Pixels[15]));
}

TEST(KgaPicture, BadPixelDataFailsTheRender) {
    const std::string Pixels = FourPixels();
    const std::string Packed = WriteKga(2, 2, Pixels, true);
    // A cut stream is found only while unpacking; it must not be read past.
    const std::string Cut = Packed.substr(0, Packed.size() - 3);
    std::vector<BYTE> Plane(16);
    // The render must fail with an exact pitch and with a padded one.
    for (int Pitch : {8, 12}) {
        std::vector<BYTE> Target(size_t(Pitch) * 2);
        KgaPicture Picture;
        ASSERT_EQ(Picture.Detect("c.kga", AsBytes(Cut), Cut.size()), 0);
        EXPECT_EQ(Picture.Render(Target.data(), 2, 2, size_t(Pitch)), KgaPicture::kRenderFailed);
    }

    KgaPicture Picture;
    // Render before any Detect fails.
    EXPECT_EQ(Picture.Render(Plane.data(), 2, 2, 8), KgaPicture::kRenderBadSize);  // nothing detected
    ASSERT_EQ(Picture.Detect("c.kga", AsBytes(Packed), Packed.size()), 0);
    // Width 1 is not the picture's 2, and pitch 7 is less than 2 * 4.
    EXPECT_EQ(Picture.Render(Plane.data(), 1, 2, 8), KgaPicture::kRenderBadSize);  // not the picture's size
    EXPECT_EQ(Picture.Render(Plane.data(), 2, 2, 7), KgaPicture::kRenderBadSize);
    // A failed Detect drops the earlier detection, so Render fails again.
    ASSERT_EQ(Picture.Detect("c.bmp", AsBytes(Packed), Packed.size()), KgaPicture::kNotKgaName);
    EXPECT_EQ(Picture.Render(Plane.data(), 2, 2, 8), KgaPicture::kRenderBadSize);
}

}  // namespace
