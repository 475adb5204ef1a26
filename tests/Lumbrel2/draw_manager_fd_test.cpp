/*
 * Draws the engine's task list through DrawManagerfD on the shared graphics device and checks the
 * back buffer pixel by pixel. The fixture wires a FakeNovelEngine, a TaskManager and the draw
 * manager to each other, writes small TGA pictures into a temporary folder and clears to blue, so
 * any pixel that is not blue was drawn. DrawFrame renders the task list and captures the frame,
 * and the tests then probe chosen pixels against exact colours or, where blending rounds, colours
 * within one step. Other tests cover loading by name, direct blits, text, a revealed page with its
 * text cache, and a device built without a colour key.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Lumbrel2/GraphicFixture.h"
#include "Lumbrel2/PictureFiles.h"
#include "foundation/DrawTask.h"
#include "foundation/PluginLoader.h"
#include "framework/DrawManagerfD.h"
#include "managers/TaskManager.h"
#include "support/FakeNovelEngine.h"
#include "support/ReportRecorder.h"
#include "support/RevealFrames.h"
#include "support/TempFolder.h"

namespace {

using d3d_test::MakeTGA32;
using nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD::DrawManagerfD;
using nsTovrelLib::nsTaskManager::DrawTask;

// Colours as ARGB words, the form in which Shown reports a pixel; kBlue is the cleared screen,
// since RGB(0,0,255) from SetClearColor reads back as 0xFF0000FF.
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;

DrawTask Picture(const std::string& File, int X, int Y, RECT Src, unsigned BltType, BYTE A = 255) {
    DrawTask Task;
    Task.Type = DrawTask::TYPE_GRAPHIC;
    Task.FileName = File.c_str();
    Task.X = X;
    Task.Y = Y;
    Task.SrcRect = Src;
    Task.BltType = BltType;
    Task.A = A;
    Task.IsShow = true;
    return Task;
}

// Degree turns the rectangle about its centre, as the probes of the 90-degree case show.
DrawTask Rect(RECT Pos, COLORREF Color, BYTE A, float Degree = 0.0f) {
    DrawTask Task;
    Task.Type = DrawTask::TYPE_RECT;
    Task.RectPos = Pos;
    Task.RectColor = Color;
    Task.A = A;
    Task.Degree = Degree;
    Task.IsShow = true;
    return Task;
}

// Channels within one step of each other: blending rounds.
bool Near(uint32_t A, uint32_t B) {
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const int Da = int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF);
        if (Da < -1 || Da > 1) return false;
    }
    return true;
}

// The player's wiring: the engine's task list drawn by the back-end on the
// process's graphics device, pictures in a folder of their own.
class DrawManagerfDTest : public testing::Test {
protected:
    // Key 0xFF00 is pure green with alpha 0, which matches only key.tga's top-left texel
    // 0x0000FF00; the opaque green 0xFF00FF00 below it differs in alpha and is not keyed.
    explicit DrawManagerfDTest(D3DCOLOR Key = 0xFF00) : Draw(&Graphic, Key, nullptr, "") {
        // Left pixel pure green with alpha 0 (the key), right red; a row of
        // opaque green and half-transparent white.
        Folder.Write("key.tga", MakeTGA32(2, 2, {0x0000FF00u, kRed, kGreen, 0x80FFFFFFu}));
        Folder.Write("white.tga", MakeTGA32(2, 2, std::vector<uint32_t>(4, kWhite)));
        Folder.Write("red.tga", MakeTGA32(1, 1, {kRed}));
        // The engine and the managers are linked both ways before any test draws.
        Engine.SetDrawManager(&Draw);
        Engine.SetTaskManager(&Tasks);
        Draw.SetNovelEngine(&Engine);
        Tasks.SetNovelEngine(&Engine);
        Draw.SetClearColor(RGB(0, 0, 255));
    }

    std::string File(const char* Name) const { return Folder / Name; }
    std::vector<DrawTask>& List() { return Tasks.GetTaskList(); }
    // One frame, read back before it is presented.
    void DrawFrame() {
        Draw.Clear();
        Draw.BeginDraw();
        Draw.DrawTaskList();
        Frame = d3d_test::ReadBackBuffer(Graphic);
        Draw.Present();
    }
    // Frame is row-major at 800 pixels a row, so (X, Y) is at Y*800+X; alpha is forced to FF so
    // that probes compare only the colour. at() throws for a point off the screen.
    uint32_t Shown(int X, int Y) const { return Frame.at(size_t(Y) * 800 + size_t(X)) | 0xFF000000u; }

    // Declared first, so the device exists before Draw is constructed with its address.
    nsDX9T::nsGraphics::DX9TGraphic& Graphic = d3d_test::SharedGraphic();
    tovrel_test::TempFolder Folder;
    tovrel_test::FakeNovelEngine Engine;
    nsTovrelLib::nsTaskManager::TaskManager Tasks;
    DrawManagerfD Draw;
    std::vector<uint32_t> Frame;
};

// Blit type 0 honours the colour key and type 4 ignores it; types 1 and 2 add and subtract. A
// picture never loaded is skipped without drawing, which is why pixel (0,0) stays blue.
TEST_F(DrawManagerfDTest, TaskListIsDrawnExactlyWithBlendsScalingAndTurns) {
    ASSERT_TRUE(Draw.LoadGraphic(File("key.tga").c_str()));
    ASSERT_TRUE(Draw.LoadGraphic(File("white.tga").c_str()));
    ASSERT_TRUE(Draw.LoadGraphic(File("red.tga").c_str()));
    DrawTask Scaled = Picture(File("red.tga"), 200, 250, {0, 0, 1, 1}, 4);
    Scaled.ScalingX = 3.0f;
    Scaled.ScalingY = 2.0f;
    List() = {
        Picture(File("key.tga"), 10, 10, {0, 0, 2, 2}, 0),
        Picture(File("key.tga"), 10, 20, {0, 0, 2, 2}, 4),
        Picture(File("key.tga"), 10, 30, {1, 0, 2, 1}, 0),
        Picture(File("white.tga"), 30, 30, {0, 0, 2, 2}, 0, 128),
        Rect({100, 100, 110, 110}, RGB(255, 0, 0), 255),
        Rect({120, 100, 130, 110}, RGB(255, 255, 0), 128),
        Rect({300, 200, 340, 204}, RGB(0, 255, 0), 255, 90.0f),
        Scaled,
        Picture(File("red.tga"), 400, 300, {0, 0, 1, 1}, 1),
        Picture(File("white.tga"), 410, 300, {0, 0, 2, 2}, 2),
        Picture(File("white.tga"), 420, 300, {0, 0, 2, 2}, 6, 128),
        Picture(File("never-loaded.tga"), 0, 0, {0, 0, 10, 10}, 0),
    };
    DrawFrame();

    struct Probe {
        const char* What;
        int X, Y;
        uint32_t Expected;
    };
    // The turned rectangle is 40×4 centred at (320,202); at 90 degrees it covers x 318..321 and y
    // 182..221, so (320,184) is green and (302,202) is empty. The 1×1 red picture scaled 3×2 at
    // (200,250) covers x 200..202 and y 250..251.
    const Probe Exact[] = {
        {"cleared", 0, 0, kBlue},
        {"key colour with alpha 0: the screen shows", 10, 10, kBlue},
        {"red beside it", 11, 10, kRed},
        {"opaque pure green is not keyed", 10, 11, kGreen},
        {"without the key: the same picture", 10, 20, kBlue},
        {"and its red", 11, 20, kRed},
        {"a source rectangle picks the red texel", 10, 30, kRed},
        {"only it", 11, 30, kBlue},
        {"opaque rectangle", 100, 100, kRed},
        {"its last pixel", 109, 109, kRed},
        {"outside it", 110, 110, kBlue},
        {"turned rectangle: the centre", 320, 202, kGreen},
        {"turned rectangle: above the original", 320, 184, kGreen},
        {"turned rectangle: the original end is empty", 302, 202, kBlue},
        {"scaled picture: last pixel", 202, 251, kRed},
        {"scaled picture: beyond", 203, 250, kBlue},
        {"additive red on blue", 400, 300, 0xFFFF00FFu},
        {"subtractive white takes everything", 410, 300, 0xFF000000u},
        {"subtractive keeps the untouched", 412, 300, kBlue},
    };
    for (const Probe& P : Exact) EXPECT_EQ(Shown(P.X, P.Y), P.Expected) << P.What;

    // White at alpha 128 over blue gives about 255·128/255 ≈ 0x80 in red and green, with blue
    // staying FF; yellow at 128 leaves blue at 255·127/255 ≈ 0x7F; half-subtracted white leaves
    // blue at 255−128 = 0x7F and clamps red and green at 0.
    const Probe Blended[] = {
        {"half-transparent picture", 30, 30, 0xFF8080FFu},
        {"half-transparent picture texel of the key picture", 11, 11, 0xFF8080FFu},
        {"half-transparent yellow rectangle", 120, 100, 0xFF80807Fu},
        {"half subtractive white", 420, 300, 0xFF00007Fu},
    };
    for (const Probe& P : Blended)
        EXPECT_PRED2(Near, Shown(P.X, P.Y), P.Expected) << P.What << std::hex << " got " << Shown(P.X, P.Y);
}

// The pattern X·7919 XOR Y·104729 makes neighbouring pixels differ, so a picture shifted or scaled
// by one pixel would not match. Every pixel has alpha FF, so the green key never matches and types
// 0 and 4 must both reproduce the picture exactly.
TEST_F(DrawManagerfDTest, AWholeScreenPictureIsDrawnPixelForPixel) {
    std::vector<uint32_t> Pixels(800 * 600);
    for (int Y = 0; Y < 600; ++Y)
        for (int X = 0; X < 800; ++X)
            Pixels[size_t(Y) * 800 + size_t(X)] = 0xFF000000u | uint32_t(X * 7919 ^ Y * 104729);
    Folder.Write("screen.tga", MakeTGA32(800, 600, Pixels));
    ASSERT_TRUE(Draw.LoadGraphic(File("screen.tga").c_str()));
    for (unsigned Type : {0u, 4u}) {
        List() = {Picture(File("screen.tga"), 0, 0, {0, 0, 800, 600}, Type)};
        DrawFrame();
        for (uint32_t& P : Frame) P |= 0xFF000000u;
        EXPECT_TRUE(Frame == Pixels) << "blit type " << Type;
    }
}

// A missing file and bytes that are no picture both fail to load, while unloading a name never
// loaded succeeds.
TEST_F(DrawManagerfDTest, LoadingAndUnloadingByName) {
    EXPECT_FALSE(Draw.LoadGraphic(File("missing.tga").c_str()));
    Folder.Write("broken.tga", "no picture");
    EXPECT_FALSE(Draw.LoadGraphic(File("broken.tga").c_str()));
    EXPECT_TRUE(Draw._UnloadGraphic(File("never.tga").c_str()));
    // A failed load leaves no entry behind: once readable, the picture loads.
    Folder.Write("broken.tga", MakeTGA32(1, 1, {kRed}));
    EXPECT_TRUE(Draw._LoadGraphic(File("broken.tga").c_str()));

    ASSERT_TRUE(Draw._LoadGraphic(File("red.tga").c_str()));
    // The name decides, not the file's bytes: a second load answers false.
    Folder.Write("red.tga", MakeTGA32(1, 1, {kWhite}));
    // The name is still loaded, so the second load fails and the red texels drawn below come from
    // the first load, not from the white file now on disk.
    EXPECT_FALSE(Draw._LoadGraphic(File("red.tga").c_str()));
    Draw.Clear();
    // _Blt and _BltNoColorKey draw at once without the task list, so the frame is read straight
    // after them.
    Draw._Blt(File("red.tga"), 5, 5, 255, {0, 0, 1, 1}, 1, 1, 0);
    Draw._BltNoColorKey(File("red.tga"), 6, 5, 255, {0, 0, 1, 1}, 1, 1, 0);
    Frame = d3d_test::ReadBackBuffer(Graphic);
    EXPECT_EQ(Shown(5, 5), kRed);
    EXPECT_EQ(Shown(6, 5), kRed);

    EXPECT_TRUE(Draw._UnloadGraphic(File("red.tga").c_str()));
    Draw.Clear();
    // Once the name is unloaded, the same blits draw nothing and both pixels keep the clear
    // colour.
    Draw._Blt(File("red.tga"), 5, 5, 255, {0, 0, 1, 1}, 1, 1, 0);
    Draw._BltNoColorKey(File("red.tga"), 6, 5, 255, {0, 0, 1, 1}, 1, 1, 0);
    Frame = d3d_test::ReadBackBuffer(Graphic);
    EXPECT_EQ(Shown(5, 5), kBlue);
    EXPECT_EQ(Shown(6, 5), kBlue);
    Draw.Present();
}

TEST_F(DrawManagerfDTest, ScreenSizeAndColours) {
    EXPECT_EQ(Draw.GetScreenWidth(), 800);
    EXPECT_EQ(Draw.GetScreenHeight(), 600);
    EXPECT_FALSE(Draw.IsFullScreen());
    // COLORREF keeps red in its low byte; ToD3DColor puts A on top and swaps red and blue, so
    // RGB(0x12,0x34,0x56) at alpha 0x80 gives 0x80123456.
    EXPECT_EQ(DrawManagerfD::ToD3DColor(0x80, RGB(0x12, 0x34, 0x56)), 0x80123456u);
    EXPECT_EQ(DrawManagerfD::ToD3DColor(255, RGB(255, 0, 0)), kRed);
}

// Four characters at size 20 from (400,300) fit the 80×20 box tested below; any non-blue pixel
// outside it means the text started elsewhere. Only some pixels are pure yellow because glyph
// edges blend with the blue.
TEST_F(DrawManagerfDTest, TextStartsAtItsPositionAndIsTinted) {
    Draw.Clear();
    Draw.DrawFreeText("テキスト", 400, 300, 255, "ＭＳ ゴシック", 20, RGB(255, 255, 0), false, false, 0.0f);
    Frame = d3d_test::ReadBackBuffer(Graphic);
    Draw.Present();
    int Inside = 0, Outside = 0, Yellow = 0;
    for (int Y = 0; Y < 600; ++Y) {
        for (int X = 0; X < 800; ++X) {
            const uint32_t P = Shown(X, Y);
            if (P == kBlue) continue;
            const bool In = X >= 400 && X < 400 + 4 * 20 && Y >= 300 && Y < 300 + 20;
            (In ? Inside : Outside) += 1;
            Yellow += P == kYellow;
        }
    }
    EXPECT_GT(Inside, 50);
    EXPECT_EQ(Outside, 0);
    EXPECT_GT(Yellow, 10);
}

// The sample's second page appears character by character; its first ruby
// comes after plain characters. No pixel of text already shown moves or
// changes as more appears, the ruby waits for its whole base, and the text
// cache keeps the page's texts whole, never the parts of them shown.
TEST_F(DrawManagerfDTest, ARevealedPageKeepsEveryPixelItShowedAndOnlyItsWholeTexts) {
    // Plugins are loaded only for this page and unloaded before the checks. The cache is cleared
    // first so that the only keys found are those this page made.
    tovrel_test::ReportRecorder Quiet;
    nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
    Graphic.GetTextCache().Clear();
    const tovrel_test::RevealedPage Page =
        tovrel_test::RevealPage(Draw, "カーテンの{隙間|すきま}から、やわらかな光が差しこんでいた。",
                                [&] { return d3d_test::ReadBackBuffer(Graphic); });
    nsTovrelLib::UnloadPlugins();
    EXPECT_EQ(Page.Partial.size(), 24u) << "25 characters, one a frame";
    tovrel_test::ExpectRevealKeepsEveryShownPixel(Page, 800, 460, 6);

    std::set<std::string> Kept;
    for (const auto& [Key, Entry] : Graphic.GetTextCache().GetEntries()) Kept.insert(Key);
    auto KeyOf = [](const char* Text, int Size) {
        return nsDX9T::nsGraphics::DX9TTextCache::MakeKey(Text, "ＭＳ ゴシック", Size, false, false);
    };
    // The ruby base splits the line into three runs at size 25, and the ruby itself is cached at
    // size 10.
    EXPECT_EQ(Kept, (std::set<std::string>{KeyOf("カーテンの", 25), KeyOf("隙間", 25), KeyOf("すきま", 10),
                                           KeyOf("から、やわらかな光が差しこんでいた。", 25)}));
}

// Without a colour key only the plain cache is filled, and the keyed blit
// types draw from it.
class DrawManagerfDNoKeyTest : public DrawManagerfDTest {
protected:
    // Key 0 builds the device without a colour key.
    DrawManagerfDNoKeyTest() : DrawManagerfDTest(0) {}
};

TEST_F(DrawManagerfDNoKeyTest, EveryBlitTypeDrawsFromThePlainPictures) {
    ASSERT_TRUE(Draw.LoadGraphic(File("red.tga").c_str()));
    List().clear();
    for (unsigned Type : {0u, 1u, 2u, 4u, 5u, 6u})
        List().push_back(Picture(File("red.tga"), int(10 * Type), 0, {0, 0, 1, 1}, Type));
    DrawFrame();
    // Indexed by blit type, and entry 3 is never read. Red added to blue gives magenta, while red
    // subtracted from blue clamps red at 0 and leaves blue, in both the keyed and the unkeyed
    // forms.
    const uint32_t Expected[] = {kRed, 0xFFFF00FFu, kBlue, 0, kRed, 0xFFFF00FFu, kBlue};
    for (unsigned Type : {0u, 1u, 2u, 4u, 5u, 6u})
        EXPECT_EQ(Shown(int(10 * Type), 0), Expected[Type]) << "blit type " << Type;
}

}  // namespace
