/*
 * Tests CDraw2DReader, which reads a picture file through a file reader into a Direct3D texture on
 * the shared test graphic. It also tests CDraw2DCache, which keeps CDraw2D drawables built from
 * such readers under names. Each fixture writes small TGA files into its own folder. The tests
 * read the resulting textures back with ReadTexture and compare texels, the effect of the colour
 * key, the trace lines logged on failure, and counters from the D3D9 test hooks. Later tests cover
 * which formats are accepted, format variants and hostile files, texture size limits, and stopping
 * a read part way with the picture-stop hook.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Lumbrel2/GraphicFixture.h"
#include "Lumbrel2/PictureFiles.h"
#include "Lumbrel2/TraceLog.h"
#include "d3d9/D3D9TestHooks.h"
#include "files/CFileReader.h"
#include "graphics/CDraw2D.h"
#include "graphics/CDraw2DCache.h"
#include "graphics/CDraw2DReader.h"
#include "picture/PictureLimits.h"
#include "picture/PictureStop.h"
#include "support/HostilePictures.h"
#include "support/PictureBytes.h"
#include "support/PictureVariants.h"
#include "support/TempFolder.h"

namespace {

using d3d_test::MakeTGA32;
using d3d_test::ReadTexture;
using nsDX9T::nsFile::nsFileReader::CFileReader;
using nsDX9T::nsGraphics::CDraw2DCache;
using nsDX9T::nsGraphics::nsIDraw2D::CDraw2D;
using nsDX9T::nsGraphics::nsIDraw2DReader::CDraw2DReader;

constexpr uint32_t kKeyGreen = 0x0000FF00u;     // the player's key: alpha 0
constexpr uint32_t kOpaqueGreen = 0xFF00FF00u;  // what an opaque picture holds
constexpr uint32_t kRed = 0xFFFF0000u;
// Colours are ARGB; 0x80 in the top byte gives this blue about half alpha.
constexpr uint32_t kHalfBlue = 0x800000FFu;

class PictureCacheTest : public testing::Test {
protected:
    PictureCacheTest() {
        // A 3 by 2 picture. Row 0 is key green, opaque green, red; row 1 is half blue, red, key
        // green.
        Folder.Write("three.tga", MakeTGA32(3, 2, {kKeyGreen, kOpaqueGreen, kRed, kHalfBlue, kRed, kKeyGreen}));
        Folder.Write("red.tga", MakeTGA32(1, 1, {kRed}));
        Folder.Write("text.tga", "this is no picture at all");
    }
    std::string File(const char* Name) const { return Folder / Name; }
    // Each reader gets a new CFileReader of its own. Callers end it with Release.
    CDraw2DReader* NewReader(const std::string& Name, D3DCOLOR Key) {
        return new CDraw2DReader(&Graphic, new CFileReader(), Name, Key);
    }

    // The graphic and its device are shared by every test, not made per fixture.
    nsDX9T::nsGraphics::DX9TGraphic& Graphic = d3d_test::SharedGraphic();
    tovrel_test::TempFolder Folder;
    d3d_test::TraceLog Traces;
};

TEST_F(PictureCacheTest, ReaderHoldsThePictureInTheCornerOfAPowerOfTwoTextureKeyedOnlyByTheWholeValue) {
    struct Case {
        const char* What;
        D3DCOLOR Key;
        std::vector<uint32_t> Row0, Row1;
    };
    // The texture is 4 by 2, with the width rounded up from 3 and column 3 left 0. A texel becomes
    // 0 only when its whole 32-bit value equals the key. Key 0x0000FF00 clears the alpha-0 greens
    // but keeps opaque green, and key 0xFF00FF00 clears only the opaque one.
    const Case Cases[] = {
        {"no key", 0, {kKeyGreen, kOpaqueGreen, kRed, 0}, {kHalfBlue, kRed, kKeyGreen, 0}},
        {"key 0xFF00: opaque green stays", kKeyGreen, {0, kOpaqueGreen, kRed, 0}, {kHalfBlue, kRed, 0, 0}},
        {"key 0xFF00FF00", kOpaqueGreen, {kKeyGreen, 0, kRed, 0}, {kHalfBlue, kRed, kKeyGreen, 0}},
    };
    for (const Case& C : Cases) {
        CDraw2DReader* Reader = NewReader(File("three.tga"), C.Key);
        ASSERT_TRUE(Reader->IsRead()) << C.What;
        UINT W = 0, H = 0;
        const std::vector<uint32_t> Pixels = ReadTexture(Reader->GetTexture(), &W, &H);
        ASSERT_EQ(W, 4u);
        ASSERT_EQ(H, 2u);
        EXPECT_EQ(std::vector<uint32_t>(Pixels.begin(), Pixels.begin() + 4), C.Row0) << C.What;
        EXPECT_EQ(std::vector<uint32_t>(Pixels.begin() + 4, Pixels.end()), C.Row1) << C.What;
        Reader->Release();
    }
    // Successful reads log no trace.
    EXPECT_TRUE(Traces.Take().empty());
}

TEST_F(PictureCacheTest, FailedReadsLeaveNoTextureAndDrawablesRefuseThem) {
    CDraw2DReader* Missing = NewReader(File("missing.tga"), 0);
    EXPECT_FALSE(Missing->IsRead());
    EXPECT_EQ(Missing->GetTexture(), nullptr);
    // A folder path fails to read just as a missing file does.
    CDraw2DReader* Folder_ = NewReader(Folder.Path(), 0);
    EXPECT_FALSE(Folder_->IsRead());
    CDraw2DReader* NoPicture = NewReader(File("text.tga"), 0);
    EXPECT_FALSE(NoPicture->IsRead());
    const std::vector<std::string> Read = Traces.Take();
    ASSERT_FALSE(Read.empty());
    // Only the first trace is checked; it names the missing path.
    EXPECT_EQ(Read[0], "Failed : CDraw2DReader::Read File Not Found(" + File("missing.tga") + ")\n");

    // A file that cannot be opened keeps the picture read before.
    CDraw2DReader* Red = NewReader(File("red.tga"), 0);
    ASSERT_TRUE(Red->IsRead());
    // The failed Read returns false but leaves the reader holding its earlier red texture.
    EXPECT_FALSE(Red->Read(File("missing.tga"), 0));
    EXPECT_TRUE(Red->IsRead());
    EXPECT_EQ(ReadTexture(Red->GetTexture())[0], kRed);

    // A drawable built with a reader that was never read holds no reader.
    CDraw2D Drawable(&Graphic, Missing);
    EXPECT_EQ(Drawable.GetReader(), nullptr);
    Traces.Take();
    // Setting a reader that is not read is refused, with one trace.
    EXPECT_FALSE(Drawable.SetReader(NoPicture));
    EXPECT_EQ(Traces.Take(), std::vector<std::string>{"Failed : CDraw2D::SetReader() Draw2DReader Not IsRead\n"});
    EXPECT_TRUE(Drawable.SetReader(Red));
    EXPECT_EQ(Drawable.GetReader(), Red);
    EXPECT_TRUE(Drawable.SetReader(nullptr));  // releases Red
    EXPECT_EQ(Drawable.GetReader(), nullptr);
    Missing->Release();
    Folder_->Release();
    NoPicture->Release();

    // A reader made with no file reader refuses every Read and logs why.
    CDraw2DReader Orphan(&Graphic, nullptr, "", 0);
    EXPECT_FALSE(Orphan.Read(File("red.tga"), 0));
    EXPECT_EQ(Traces.Take(), std::vector<std::string>{"Failed : CDraw2DReader::Read FileReader Not Exists\n"});
}

TEST_F(PictureCacheTest, CacheLoadsANameOnceAndKeepsFailedOnesAsEmptyEntries) {
    CDraw2DCache Keyed(&Graphic, kKeyGreen, nullptr, "");
    CDraw2DCache Plain(&Graphic, 0, nullptr, "");
    Keyed.Load(File("three.tga"), "pic");
    Plain.Load(File("three.tga"), "pic");
    ASSERT_NE(Keyed.Get("pic"), nullptr);
    ASSERT_NE(Plain.Get("pic"), nullptr);
    // Texel 0 holds key green: the keyed cache clears it to 0, and the plain cache keeps it.
    EXPECT_EQ(ReadTexture(Keyed.Get("pic")->GetReader()->GetTexture())[0], 0u);
    EXPECT_EQ(ReadTexture(Plain.Get("pic")->GetReader()->GetTexture())[0], kKeyGreen);

    // The name decides: a second load, even of another file, keeps the first.
    CDraw2D* First = Plain.Get("pic");
    // Loading "pic" again, even from another file, keeps the first drawable and its texels.
    Plain.Load(File("red.tga"), "pic");
    EXPECT_EQ(Plain.Get("pic"), First);
    EXPECT_EQ(ReadTexture(First->GetReader()->GetTexture())[0], kKeyGreen);

    // A failed Load still stores an entry, one whose drawable has no reader; its Draw does
    // nothing.
    Plain.Load(File("missing.tga"), "missing");
    ASSERT_NE(Plain.Get("missing"), nullptr);
    EXPECT_EQ(Plain.Get("missing")->GetReader(), nullptr);
    Plain.Get("missing")->Draw(0, 0, 255, nullptr, 1, 1, 0);  // draws nothing, and does not crash

    EXPECT_EQ(Plain.Get("never"), nullptr);
    // Erasing a name the cache does not hold does nothing. Clear removes every entry, failed ones
    // too.
    Plain.Erase("never");
    Plain.Erase("pic");
    EXPECT_EQ(Plain.Get("pic"), nullptr);
    EXPECT_NE(Plain.Get("missing"), nullptr);
    Plain.Clear();
    EXPECT_EQ(Plain.Get("missing"), nullptr);
}

TEST_F(PictureCacheTest, ReadableLoadStoresNothingForAFileThatCannotBeRead) {
    CDraw2DCache Plain(&Graphic, 0, nullptr, "");
    // Unlike Load, LoadReadable returns false and stores nothing for a file it cannot read.
    EXPECT_FALSE(Plain.LoadReadable(File("missing.tga"), "missing"));
    EXPECT_FALSE(Plain.LoadReadable(File("text.tga"), "text"));
    EXPECT_EQ(Plain.Get("missing"), nullptr);
    EXPECT_EQ(Plain.Get("text"), nullptr);
    Traces.Take();

    ASSERT_TRUE(Plain.LoadReadable(File("red.tga"), "pic"));
    CDraw2D* First = Plain.Get("pic");
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(ReadTexture(First->GetReader()->GetTexture())[0], kRed);
    // A name held answers true and keeps its picture.
    EXPECT_TRUE(Plain.LoadReadable(File("missing.tga"), "pic"));
    EXPECT_EQ(Plain.Get("pic"), First);
}

// The player loads each picture into its plain cache and then into its
// keyed one: the file is decoded once for both, and each cache holds its own
// texels of it, keyed or not.
TEST_F(PictureCacheTest, BothCachesOfAFileDecodeItOnceAndEachFileForItself) {
    Folder.Write("blue.tga", MakeTGA32(1, 1, {kHalfBlue}));  // as large as red.tga
    CDraw2DCache Keyed(&Graphic, kKeyGreen, nullptr, "");
    CDraw2DCache Plain(&Graphic, 0, nullptr, "");
    struct Case {
        const char* Name;
        std::vector<uint32_t> Plain, Keyed;
    };
    const Case Cases[] = {
        {"three.tga",
         {kKeyGreen, kOpaqueGreen, kRed, 0, kHalfBlue, kRed, kKeyGreen, 0},
         {0, kOpaqueGreen, kRed, 0, kHalfBlue, kRed, 0, 0}},
        {"red.tga", {kRed}, {kRed}},
        {"blue.tga", {kHalfBlue}, {kHalfBlue}},
    };
    // The test hook counts picture decodes. After case i the count is i + 1: the plain load
    // decodes the file, and the keyed load of the same file adds no decode.
    int& Decodes = D3D9Hooks().PictureDecodes;
    Decodes = 0;
    for (const Case& C : Cases) {
        ASSERT_TRUE(Plain.LoadReadable(File(C.Name), C.Name));
        Keyed.Load(File(C.Name), C.Name);
        // &C - Cases is the case's index.
        EXPECT_EQ(Decodes, int(&C - Cases) + 1) << C.Name;
    }
    for (const Case& C : Cases) {
        EXPECT_EQ(ReadTexture(Plain.Get(C.Name)->GetReader()->GetTexture()), C.Plain) << C.Name;
        EXPECT_EQ(ReadTexture(Keyed.Get(C.Name)->GetReader()->GetTexture()), C.Keyed) << C.Name;
    }
    // A file changed between the two loads is the new file in the second cache.
    Folder.Write("changed.tga", MakeTGA32(1, 1, {kRed}));
    ASSERT_TRUE(Plain.LoadReadable(File("changed.tga"), "changed"));
    // The file is rewritten between the two loads, so the keyed load decodes again. The count goes
    // from 3 to 5, and the keyed texel is 0 because the new pixel equals the key.
    Folder.Write("changed.tga", MakeTGA32(1, 1, {kKeyGreen}));
    Keyed.Load(File("changed.tga"), "changed");
    EXPECT_EQ(Decodes, 5);
    EXPECT_EQ(ReadTexture(Plain.Get("changed")->GetReader()->GetTexture()), std::vector<uint32_t>{kRed});
    EXPECT_EQ(ReadTexture(Keyed.Get("changed")->GetReader()->GetTexture()), std::vector<uint32_t>{0u});
}

}  // namespace

namespace {

// The pictures this player reads, and a few it does not.
TEST_F(PictureCacheTest, ReaderTakesItsSixFormatsAndNoOther) {
    using namespace tovrel_test::picture_bytes;
    const std::vector<uint32_t> Pixels = Gradient(3, 2);
    // A palette of four colours, with one index per pixel of the 3 by 2 picture.
    const std::vector<uint32_t> Colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030};
    const std::vector<uint8_t> Indices = {0, 1, 2, 3, 0, 1};
    const std::pair<std::string, std::string> Read[] = {
        {"a.png", MakePng(3, 2, Pixels)},          {"a.bmp", MakeBmpRle8(3, 2, Colors, Indices)},
        {"a.jpg", MakeJpeg(3, 2, Pixels)},         {"a.tga", MakeTga24(3, 2, Pixels, true)},
        {"a.gif", MakeGif(3, 2, Colors, Indices)}, {"a.pnm", MakePnm(3, 2, Pixels)},
    };
    for (const auto& [Name, Bytes] : Read) {
        Folder.Write(Name, Bytes);
        CDraw2DReader* Reader = NewReader(File(Name.c_str()), 0);
        EXPECT_TRUE(Reader->IsRead()) << Name;
        Reader->Release();
    }
    // ICO, SVG and XCF bytes are each refused.
    const std::pair<std::string, std::string> Refused[] = {
        {"a.ico", MakeIco(3, 2, Pixels)},
        {"a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"></svg>"},
        {"a.xcf", std::string("gimp xcf file\0", 14) + std::string(40, '\0')},
    };
    for (const auto& [Name, Bytes] : Refused) {
        Folder.Write(Name, Bytes);
        CDraw2DReader* Reader = NewReader(File(Name.c_str()), 0);
        EXPECT_FALSE(Reader->IsRead()) << Name;
        Reader->Release();
    }
}

TEST_F(PictureCacheTest, VariantsOfEachFormatReadAsTheFormatSays) {
    for (const tovrel_test::PictureVariant& V : tovrel_test::PictureVariants()) {
        // Only variants marked for Direct3D are read here.
        if (!V.Direct3D) continue;
        SCOPED_TRACE(V.Name);
        Folder.Write("variant.pic", V.Bytes);
        CDraw2DReader* Reader = NewReader(File("variant.pic"), 0);
        ASSERT_TRUE(Reader->IsRead());
        UINT W = 0, H = 0;
        const std::vector<uint32_t> Texels = ReadTexture(Reader->GetTexture(), &W, &H);
        // The texture may be padded beyond the picture, so only a lower bound is checked.
        ASSERT_GE(W, UINT(V.Width));
        ASSERT_GE(H, UINT(V.Height));
        // Texels are looked up by the texture's row width W, not the picture's width; no pixel may
        // differ.
        EXPECT_EQ(tovrel_test::PixelsOff(V, [&](int X, int Y) { return Texels[size_t(Y) * W + size_t(X)]; }), 0);
        Reader->Release();
    }
}

TEST_F(PictureCacheTest, HostilePictureReproducersAreEntriesThatDrawNothing) {
    CDraw2DCache Cache(&Graphic, 0, nullptr, "");
    for (const tovrel_test::HostilePicture& P : tovrel_test::HostilePictures()) {
        Folder.Write("hostile.pic", P.Bytes);
        Traces.Take();
        // A hostile file still gets an entry, with no reader and exactly one SetReader trace.
        Cache.Load(File("hostile.pic"), P.Name);
        ASSERT_NE(Cache.Get(P.Name), nullptr) << P.Name;
        EXPECT_EQ(Cache.Get(P.Name)->GetReader(), nullptr) << P.Name;
        EXPECT_EQ(Traces.Take(), std::vector<std::string>{"Failed : CDraw2D::SetReader() Draw2DReader Not IsRead\n"})
            << P.Name;
    }
    // Pictures the texture could not hold are not decoded either.
    IDirect3DTexture9* Texture = nullptr;
    // An 8193 by 1 picture: creating a texture at default sizes returns D3DERR_INVALIDCALL and
    // leaves no texture.
    const std::string Wide = tovrel_test::picture_bytes::MakeTga24(8193, 1, std::vector<uint32_t>(8193, 0x123456));
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(Graphic.GetDevice(), Wide.data(), UINT(Wide.size()), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                  D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &Texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Texture, nullptr);
}

TEST_F(PictureCacheTest, ATextureAndItsPremultipliedFormTakeNoMoreThanAPictureMay) {
    // 2049 x 4097: 32 MiB as a picture, but its texture of 4096 x 8192 and
    // the premultiplied form of that would take 256 MiB, beyond the 96.
    const std::string Large = tovrel_test::picture_bytes::MakeOneColourPng(2049, 4097);
    auto Make = [&](UINT Width, UINT Height, IDirect3DTexture9** Texture) {
        *Texture = nullptr;
        return D3DXCreateTextureFromFileInMemoryEx(Graphic.GetDevice(), Large.data(), UINT(Large.size()), Width, Height,
                                                   D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                   D3DX_DEFAULT, 0, nullptr, nullptr, Texture);
    };
    IDirect3DTexture9* Texture = nullptr;
    // Default sizes round 2049 by 4097 up to powers of two, and that texture is refused.
    EXPECT_EQ(Make(D3DX_DEFAULT, D3DX_DEFAULT, &Texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(Texture, nullptr);
    // A texture of the picture's own size fits.
    ASSERT_EQ(Make(D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, &Texture), D3D_OK);
    EXPECT_EQ(Texture->GetWidth(), 2049u);
    EXPECT_EQ(Texture->GetHeight(), 4097u);
    Texture->Release();
}

// Counts the bytes it reads.
class CountingReader : public CFileReader {
public:
    // Adds the items read times the item size, so a short read counts only what arrived.
    size_t fread(void* Buffer, size_t Size, size_t Count) override {
        const size_t Got = CFileReader::fread(Buffer, Size, Count);
        Bytes += Got * Size;
        return Got;
    }
    size_t Bytes = 0;
};

// Answers yes from its Nth question on, and counts the questions.
int g_StopQuestions = 0;
int g_StopFrom = 0;
// With g_StopFrom 2, the first question answers no (1 >= 2 is false) and the second answers yes.
bool StopFromTheNthQuestion() { return ++g_StopQuestions >= g_StopFrom; }

// A file larger than any picture that makes a texture needs is refused
// without a byte read; a picture whose read meets a stop is read no further.
TEST_F(PictureCacheTest, AFileLargerThanAnyPictureNeedsOrStoppedWhileReadIsNotRead) {
    // A 1024 by 1024 picture, all red.
    Folder.Write("large.tga", MakeTGA32(1024, 1024, std::vector<uint32_t>(1024 * 1024, kRed)));
    Folder.Write("huge.tga", MakeTGA32(1, 1, {kRed}));
    // Extends huge.tga to one byte more than PictureFileBytesFor allows for
    // D3DX_MAX_PICTURE_TEXELS. The zero byte count below shows it is refused before any read.
    ASSERT_EQ(truncate(File("huge.tga").c_str(), off_t(PictureFileBytesFor(D3DX_MAX_PICTURE_TEXELS)) + 1), 0);
    // Returns whether the picture was read and, through Bytes, how many bytes the counting reader
    // delivered. The CDraw2DReader takes the CountingReader, so Bytes is copied out before
    // Release.
    auto Read = [&](const char* Name, size_t& Bytes) {
        auto* Counting = new CountingReader;
        auto* Reader = new CDraw2DReader(&Graphic, Counting, File(Name), 0);
        const bool Made = Reader->IsRead();
        Bytes = Counting->Bytes;
        Reader->Release();
        return Made;
    };
    size_t Bytes = 0;
    EXPECT_FALSE(Read("huge.tga", Bytes));
    EXPECT_EQ(Bytes, 0u);
    EXPECT_TRUE(Read("large.tga", Bytes));
    // The byte count of a full read is the baseline for the stopped read.
    const size_t Whole = Bytes;
    g_StopQuestions = 0;
    g_StopFrom = 2;
    // Installs the stop question for the next read only; it is removed again right after.
    SetPictureStopTest(StopFromTheNthQuestion);
    EXPECT_FALSE(Read("large.tga", Bytes));
    SetPictureStopTest(nullptr);
    // Exactly two questions were asked, so the read ended at the first yes, having read some bytes
    // but fewer than the whole file.
    EXPECT_EQ(g_StopQuestions, 2);
    EXPECT_GT(Bytes, 0u);
    EXPECT_LT(Bytes, Whole);
}

}  // namespace
