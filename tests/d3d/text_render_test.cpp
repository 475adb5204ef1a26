/*
 * Tests of DX9TTextCache, which renders strings into textures on a shared device. Render passes
 * the text to Cache.Prepare with one fixed font. Measure reads the texture back and counts lit
 * pixels, lit pixels beyond the entry's extent, and pixels that are not white. The fixture's
 * TraceLog collects failure messages, and Take drains them, so a test can check that success logs
 * nothing and that each failure logs one line. Setting a D3D9Hooks counter makes texture creation
 * or locking fail until the test resets it to zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DX9TTextCache.h"
#include "d3d/GraphicFixture.h"
#include "d3d/TraceLog.h"
#include "d3d9/D3D9TestHooks.h"

namespace {

using nsDX9T::nsGraphics::DX9TTextCache;
using nsDX9T::nsGraphics::TextTexture;

// Every Render call uses this face, so entries differ only by text, size, bold and italic.
const std::string kFont = "ＭＳ ゴシック";

// What a rendered text holds: lit pixels, all white, none outside the extent.
struct Coverage {
    int Lit = 0;
    int LitOutside = 0;
    int NotWhite = 0;
};

// Pixels are 32-bit with alpha in the top byte. A pixel with zero alpha counts as unlit and is
// skipped before either colour or extent is checked.
Coverage Measure(const TextTexture& Entry) {
    Coverage Out;
    UINT W = 0, H = 0;
    // W and H receive the whole texture's size, which can exceed Entry.width and Entry.height. The
    // padding beyond the extent is scanned too, so any glyph ink there shows up in LitOutside.
    const std::vector<uint32_t> Pixels = d3d_test::ReadTexture(Entry.texture, &W, &H);
    for (UINT Y = 0; Y < H; ++Y) {
        for (UINT X = 0; X < W; ++X) {
            const uint32_t P = Pixels[size_t(Y) * W + X];
            if ((P >> 24) == 0) continue;
            ++Out.Lit;
            if (int(X) >= Entry.width || int(Y) >= Entry.height) ++Out.LitOutside;
            if ((P & 0xFFFFFF) != 0xFFFFFF) ++Out.NotWhite;
        }
    }
    return Out;
}

class TextRenderTest : public testing::Test {
protected:
    // Size becomes the text height, and every call with the same arguments is expected to return
    // the same entry pointer.
    TextTexture* Render(const std::string& Text, int Size = 20, bool Bold = false, bool Italic = false) {
        return Cache.Prepare(Graphic.GetDevice(), Text, kFont, Size, Bold, Italic);
    }

    nsDX9T::nsGraphics::DX9TGraphic& Graphic = d3d_test::SharedGraphic();
    DX9TTextCache Cache{1u << 20};
    d3d_test::TraceLog Traces;
};

TEST_F(TextRenderTest, GlyphsAreWhiteCoverageInsideTheExtentOfAPowerOfTwoTexture) {
    TextTexture* Entry = Render("テキスト");
    ASSERT_NE(Entry, nullptr);
    ASSERT_NE(Entry->texture, nullptr);
    EXPECT_EQ(Entry->height, 20);
    EXPECT_GE(Entry->width, 4 * 16);
    EXPECT_LE(Entry->width, 4 * 20);
    UINT W = Entry->texture->GetWidth(), H = Entry->texture->GetHeight();
    // The four characters make the width between 65 and 80, which rounds up to 128, and the height
    // 20 rounds up to 32.
    EXPECT_EQ(W, 128u);
    EXPECT_EQ(H, 32u);
    // At 4 bytes per texel this is 128 * 32 * 4 = 16384 bytes, and since this is the only entry
    // the cache total is the same number.
    EXPECT_EQ(Entry->byteSize, W * H * 4);
    EXPECT_EQ(Cache.GetBytes(), Entry->byteSize);
    const Coverage C = Measure(*Entry);
    EXPECT_GT(C.Lit, 50);
    EXPECT_EQ(C.LitOutside, 0);
    EXPECT_EQ(C.NotWhite, 0);

    // Spaces of both widths advance but light nothing.
    TextTexture* Blank = Render(" \x81\x40 ");
    ASSERT_NE(Blank, nullptr);
    EXPECT_GT(Blank->width, 0);
    EXPECT_EQ(Measure(*Blank).Lit, 0);
    // Take returns and clears the collected messages, so an empty result means neither render
    // logged a failure.
    EXPECT_TRUE(Traces.Take().empty());
}

TEST_F(TextRenderTest, LinesAddTheirHeightWhileTheWidthSumsEveryCharacter) {
    TextTexture* One = Render("abcd");
    TextTexture* Two = Render("ab\ncd");
    ASSERT_TRUE(One && Two);
    // The newline adds a second line's height but no width, so "ab\ncd" is as wide as "abcd".
    EXPECT_EQ(Two->height, 2 * One->height);
    EXPECT_EQ(Two->width, One->width);
    const Coverage C = Measure(*Two);
    EXPECT_GT(C.Lit, 10);
    EXPECT_EQ(C.LitOutside, 0);
}

TEST_F(TextRenderTest, OneEntryPerKeyAndTexturesGoWithTheDeviceWhileEntriesStay) {
    TextTexture* Plain = Render("abc");
    // Equal text, size and style give back the stored entry, while Bold changes the key and makes
    // a second entry.
    EXPECT_EQ(Render("abc"), Plain);
    TextTexture* Bold = Render("abc", 20, true);
    ASSERT_NE(Bold, Plain);
    EXPECT_EQ(Cache.GetEntries().size(), 2u);
    const unsigned Bytes = Cache.GetBytes();
    EXPECT_EQ(Bytes, Plain->byteSize + Bold->byteSize);
    // Empty text yields no entry at all, and the count below confirms nothing was added.
    EXPECT_EQ(Render(""), nullptr);
    EXPECT_EQ(Cache.GetEntries().size(), 2u);

    // Only the textures go, and the byte total keeps counting what the entries once held.
    Cache.ReleaseTextures();
    EXPECT_EQ(Cache.GetEntries().size(), 2u);
    EXPECT_EQ(Cache.GetBytes(), Bytes);
    for (const auto& [Key, Entry] : Cache.GetEntries()) EXPECT_EQ(Entry.texture, nullptr) << Key;
    // The entry answers without its texture; nothing is rendered again.
    EXPECT_EQ(Render("abc"), Plain);
    EXPECT_EQ(Plain->texture, nullptr);
}

TEST_F(TextRenderTest, FailedTexturesLeaveAnEmptyEntryThatIsNotRetried) {
    // The hook is reset right after the call so that later renders create textures normally.
    D3D9Hooks().FailTextureCreates = 1;
    TextTexture* Failed = Render("tex");
    D3D9Hooks().FailTextureCreates = 0;
    ASSERT_NE(Failed, nullptr);
    EXPECT_EQ(Failed->texture, nullptr);
    EXPECT_EQ(Failed->byteSize, 0u);
    // A second request returns the same empty entry and makes no new attempt at a texture.
    EXPECT_EQ(Render("tex"), Failed);
    EXPECT_EQ(Failed->texture, nullptr);

    // A failed lock leaves the entry with no texture and a width of 0.
    D3D9Hooks().FailTextureLocks = 1;
    TextTexture* Unlocked = Render("lock");
    D3D9Hooks().FailTextureLocks = 0;
    ASSERT_NE(Unlocked, nullptr);
    EXPECT_EQ(Unlocked->texture, nullptr);
    EXPECT_EQ(Unlocked->width, 0);

    // Far wider than any texture may be.
    TextTexture* Wide = Render(std::string(3000, 'W'), 40);
    ASSERT_NE(Wide, nullptr);
    EXPECT_EQ(Wide->texture, nullptr);
    // No entry holds a texture, so the cache counts 0 bytes.
    EXPECT_EQ(Cache.GetBytes(), 0u);
    // The messages come in the order the three failures happened.
    EXPECT_EQ(Traces.Take(), (std::vector<std::string>{"Failed : DX9TGraphic::DrawFreeText() D3DXCreateTexture\n",
                                                       "Failed : DX9TGraphic::DrawFreeText() LockRect\n",
                                                       "Failed : DX9TGraphic::DrawFreeText() D3DXCreateTexture\n"}));
}

}  // namespace
