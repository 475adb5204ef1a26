/*
 * Tests the draw manager over a kit application that has no window. The fixture writes three small
 * pictures into a temporary folder, registers a decoder for raw-alpha kga files, and links the
 * fake engine, the task manager and the draw manager to each other. It sets blue as the clear
 * colour, so any pixel still blue after drawing was not touched. Most tests fill the task list,
 * draw it through the game screen, present it, and then read pixels from the presented frame or
 * from the back buffer. The last test builds a draw manager with no application and expects the
 * process to exit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DrawManagerfK.h"
#include "foundation/DrawTask.h"
#include "foundation/PluginLoader.h"
#include "kit/CGraphicLoader.h"
#include "managers/TaskManager.h"
#include "platform/kit/KitFixtures.h"
#include "scenes/GameScreen.h"
#include "support/FakeNovelEngine.h"
#include "support/ReportRecorder.h"
#include "support/RevealFrames.h"
#include "support/TempFolder.h"

namespace {

using nsTovrelLib::nsTaskManager::DrawTask;
using tovrel_test::MakeBMP24;
using tovrel_test::MakeRawAlpha;

// The tests compare pixels read back against these colours; kBlue matches the clear colour the
// fixture sets, so it means "nothing drawn here".
constexpr DWORD kBlue = KitRGB(0, 0, 255);
constexpr DWORD kRed = KitRGB(255, 0, 0);
constexpr DWORD kGreen = KitRGB(0, 255, 0);
constexpr DWORD kWhite = KitRGB(255, 255, 255);

// Builds a graphic task that is shown, with the blit kind chosen by the caller and opacity
// defaulting to fully opaque.
DrawTask Picture(const std::string& File, int X, int Y, RECT Src, unsigned BltType, BYTE A = 255) {
    DrawTask Task;
    Task.Type = nsTovrelLib::nsTaskManager::TYPE_GRAPHIC;
    Task.FileName = File.c_str();
    Task.X = X;
    Task.Y = Y;
    Task.SrcRect = Src;
    Task.BltType = BltType;
    Task.A = A;
    Task.IsShow = true;
    return Task;
}

// Builds a filled rectangle task that is shown, with the given colour and opacity.
DrawTask Rect(RECT Pos, COLORREF Color, BYTE A) {
    DrawTask Task;
    Task.Type = nsTovrelLib::nsTaskManager::TYPE_RECT;
    Task.RectPos = Pos;
    Task.RectColor = Color;
    Task.A = A;
    Task.IsShow = true;
    return Task;
}

// The player's wiring in memory: an application whose draw object has no
// window, the engine's task list, and pictures in a folder of their own.
class DrawManagerfKTest : public testing::Test {
protected:
    // The decoder is registered before any kga file is loaded. key.bmp is a green pixel followed
    // by a red pixel, and white.bmp is a 4x4 white square. In a.kga the top byte of each pixel is
    // its alpha, so the green pixel is fully transparent and the red pixel is opaque.
    DrawManagerfKTest() {
        CGraphicLoader::SetKGADecoder(&Decoder);
        Folder.Write("key.bmp", MakeBMP24(2, 1, {0x00FF00, 0xFF0000}));
        Folder.Write("white.bmp", MakeBMP24(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
        Folder.Write("a.kga", MakeRawAlpha(2, 1, {0x0000FF00u, 0xFFFF0000u}));
        Engine.SetDrawManager(&Draw);
        Engine.SetTaskManager(&Tasks);
        Draw.SetNovelEngine(&Engine);
        Tasks.SetNovelEngine(&Engine);
        Draw.SetClearColor(RGB(0, 0, 255));
    }
    // Unregisters the decoder so that later tests do not load kga files through this fixture's
    // decoder.
    ~DrawManagerfKTest() override { CGraphicLoader::SetKGADecoder(nullptr); }

    std::string File(const char* Name) const { return Folder / Name; }
    std::vector<DrawTask>& List() { return Tasks.GetTaskList(); }
    // Presents once per call, so the task-list test can check for exactly one present and read the
    // presented frame rather than the back buffer.
    void DrawFrame() {
        nsTovrelLib::nsScene::GameScreen(Draw, Tasks).DrawPictures(false);
        Draw.Present();
    }
    DWORD Shown(int X, int Y) { return App.GetDraw().GetFrame().GetPixel(X, Y); }

    tovrel_test::RawAlphaDecoder Decoder;
    tovrel_test::TempFolder Folder;
    tovrel_test::KitTestApp App;
    tovrel_test::FakeNovelEngine Engine;
    nsTovrelLib::nsTaskManager::TaskManager Tasks;
    DrawManagerfK Draw;
};

// The probe labels tie each blit kind to an effect. Kind 0 applies the green key, kind 4 draws
// without it, 1 adds, 2 subtracts, and 5 adds without the key. A task for a picture that was never
// loaded is skipped, and the other tasks still draw.
TEST_F(DrawManagerfKTest, TaskListIsDrawnWithKeyAlphaAndBlendsThenPresented) {
    ASSERT_TRUE(Draw.LoadGraphic(File("key.bmp").c_str()));
    ASSERT_TRUE(Draw.LoadGraphic(File("white.bmp").c_str()));
    ASSERT_TRUE(Draw.LoadGraphic(File("a.kga").c_str()));
    DrawTask Scaled = Picture(File("white.bmp"), 200, 250, {0, 0, 4, 4}, 0);
    Scaled.ScalingX = 2.0f;
    Scaled.ScalingY = 3.0f;
    Scaled.Degree = 45.0f;
    List() = {
        Picture(File("key.bmp"), 10, 10, {0, 0, 2, 1}, 0),
        Picture(File("key.bmp"), 10, 20, {0, 0, 2, 1}, 4),
        Picture(File("white.bmp"), 30, 30, {0, 0, 4, 4}, 0, 128),
        Rect({100, 100, 110, 110}, RGB(255, 0, 0), 128),
        Rect({-100, 200, 900, 210}, RGB(0, 255, 0), 128),
        Rect({120, 100, 130, 110}, RGB(0, 255, 0), 255),
        Picture(File("a.kga"), 50, 50, {0, 0, 2, 1}, 0),
        Scaled,
        Picture(File("white.bmp"), 300, 300, {0, 0, 4, 4}, 1),
        Picture(File("white.bmp"), 310, 300, {0, 0, 4, 4}, 2),
        Picture(File("key.bmp"), 320, 300, {0, 0, 2, 1}, 5),
        Picture(File("never-loaded.bmp"), 0, 0, {0, 0, 10, 10}, 0),
    };
    DrawFrame();
    EXPECT_EQ(App.GetDraw().GetPresentCount(), 1);

    struct Probe {
        const char* What;
        int X, Y;
        DWORD Expected;
    };
    // Worked numbers: white at opacity 128 over blue gives (128,128,255). Red at 128 over blue
    // gives red 128 and leaves blue 127. The scaled task draws its 4x4 picture at its natural size
    // from (200,250), so (203,253) is white and (204,250) stays blue. Adding white to blue
    // saturates to white, and adding green to blue gives cyan.
    const Probe Probes[] = {
        {"cleared", 0, 0, kBlue},
        {"keyed green shows the screen", 10, 10, kBlue},
        {"red beside it", 11, 10, kRed},
        {"no key: green drawn", 10, 20, kGreen},
        {"half-transparent picture", 30, 30, KitRGB(128, 128, 255)},
        {"half-transparent rectangle", 100, 100, KitRGB(128, 0, 127)},
        {"its last pixel", 109, 109, KitRGB(128, 0, 127)},
        {"outside it", 110, 110, kBlue},
        {"wide translucent rectangle at the left", 0, 205, KitRGB(0, 128, 127)},
        {"and at the right edge", 799, 205, KitRGB(0, 128, 127)},
        {"opaque pure green rectangle", 125, 105, kGreen},
        {"alpha picture: transparent pure green", 50, 50, kBlue},
        {"alpha picture: opaque red", 51, 50, kRed},
        {"scaling and rotation ignored", 203, 253, kWhite},
        {"nothing beyond the natural size", 204, 250, kBlue},
        {"nor before it", 199, 250, kBlue},
        {"additive", 300, 300, kWhite},
        {"subtractive", 310, 300, 0},
        {"additive without key adds green", 320, 300, KitRGB(0, 255, 255)},
    };
    for (const Probe& P : Probes) EXPECT_EQ(Shown(P.X, P.Y), P.Expected) << P.What;
}

// A fill colour the test sets on the back buffer must stay unchanged after Clear and DrawRect. The
// rectangle {5,5,9,9} lights (5,5) but not (9,9), so its right and bottom edges are exclusive.
TEST_F(DrawManagerfKTest, FillColourOfTheBackBufferSurvivesClearAndRectangles) {
    CFastPlane& Back = *App.GetDraw().GetSecondary();
    Back.SetFillColor(0x123456u);
    Draw.Clear();
    Draw.DrawRect({5, 5, 9, 9}, RGB(255, 255, 255), 255, 0.0f);
    EXPECT_EQ(Back.GetFillColor(), 0x123456u);
    EXPECT_EQ(Back.GetPixel(5, 5), kWhite);
    EXPECT_EQ(Back.GetPixel(9, 9), kBlue);
}

// A missing file and a bitmap with a bad header both fail and add no entry to the map. A loaded
// picture gets pure green as its colour key. After unloading, a blit under the same name draws
// nothing, and the pixel stays the clear colour.
TEST_F(DrawManagerfKTest, LoadingAndUnloadingKeepTheMapTrue) {
    EXPECT_FALSE(Draw.LoadGraphic(File("missing.bmp").c_str()));
    Folder.Write("broken.bmp", "BM" + std::string(60, '\x01'));
    EXPECT_FALSE(Draw.LoadGraphic(File("broken.bmp").c_str()));
    EXPECT_TRUE(Draw.Planes().empty());

    ASSERT_TRUE(Draw.LoadGraphic(File("white.bmp").c_str()));
    const CFastPlane& Plane = *Draw.Planes().at(File("white.bmp"));
    EXPECT_TRUE(Plane.HasColorKey());
    EXPECT_EQ(Plane.GetColorKey(), kGreen);
    EXPECT_TRUE(Draw.UnloadGraphic(File("white.bmp").c_str()));
    EXPECT_TRUE(Draw.Planes().empty());
    Draw.Clear();
    Draw._Blt(File("white.bmp"), 0, 0, 255, {0, 0, 4, 4}, 1, 1, 0);
    EXPECT_EQ(App.GetDraw().GetSecondary()->GetPixel(0, 0), kBlue);
}

// Four characters at size 20 make the box 400..480 by 300..320. Every lit pixel must fall inside
// that box, and some must be pure green even though green is the key colour for pictures.
TEST_F(DrawManagerfKTest, FreeTextLightsPixelsInsideItsBoxEvenInTheKeyColour) {
    Draw.Clear();
    Draw.DrawFreeText("テキスト", 400, 300, 255, "ＭＳ ゴシック", 20, RGB(0, 255, 0), false, false, 0.0f);
    const CFastPlane& Back = *App.GetDraw().GetSecondary();
    int Inside = 0, Outside = 0, Green = 0;
    for (int Y = 0; Y < Back.GetHeight(); ++Y) {
        for (int X = 0; X < Back.GetWidth(); ++X) {
            const DWORD P = Back.GetPixel(X, Y);
            if (P == kBlue) continue;
            const bool In = X >= 400 && X < 400 + 4 * 20 && Y >= 300 && Y < 320;
            (In ? Inside : Outside) += 1;
            Green += P == kGreen;
        }
    }
    EXPECT_GT(Inside, 50);
    EXPECT_EQ(Outside, 0);
    EXPECT_GT(Green, 10);

    // Half-transparent text never reaches the full colour.
    Draw.Clear();
    // At opacity 128 over blue, no pixel's green channel may go above 128.
    Draw.DrawFreeText("テキスト", 400, 300, 128, "ＭＳ ゴシック", 20, RGB(0, 255, 0), true, true, 0.0f);
    for (int Y = 300; Y < 320; ++Y)
        for (int X = 400; X < 490; ++X) ASSERT_LE((Back.GetPixel(X, Y) >> 8) & 0xFF, 128u);
}

// With twenty characters at size 25, the inked width must be 500 pixels within 2, and the ink must
// sit between rows 300 and 324.
TEST_F(DrawManagerfKTest, ALineOfFullWidthCharactersInksAsWideAsTheLayoutCountsIt) {
    // Twenty full-width characters at 25: 500 pixels, as the layout counts them.
    Draw.Clear();
    Draw.DrawFreeText("吾輩は猫である。名前はまだ無い。どこで生", 100, 300, 255, "ＭＳ ゴシック", 25,
                      RGB(255, 255, 255), false, false, 0.0f);
    const CFastPlane& Back = *App.GetDraw().GetSecondary();
    int First = -1, Last = -1, Top = 600, Bottom = -1;
    for (int Y = 0; Y < Back.GetHeight(); ++Y)
        for (int X = 0; X < Back.GetWidth(); ++X)
            if (Back.GetPixel(X, Y) != kBlue) {
                if (First < 0 || X < First) First = X;
                Last = std::max(Last, X);
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    EXPECT_GE(First, 100);
    EXPECT_NEAR(Last - First + 1, 500, 2);
    EXPECT_GE(Top, 300);
    EXPECT_LT(Bottom, 325);
}

// The sample's second page appears character by character; its first ruby
// comes after plain characters. No pixel of text already shown moves or
// changes as more appears, and the ruby waits for its whole base.
TEST_F(DrawManagerfKTest, ARevealedPageKeepsEveryPixelItShowed) {
    tovrel_test::ReportRecorder Quiet;
    // Plug-ins are loaded from the program folder for this reveal only and unloaded before the
    // checks run.
    nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
    const CFastPlane& Back = *App.GetDraw().GetSecondary();
    const tovrel_test::RevealedPage Page =
        tovrel_test::RevealPage(Draw, "カーテンの{隙間|すきま}から、やわらかな光が差しこんでいた。", [&] {
            std::vector<uint32_t> Frame;
            Frame.reserve(size_t(Back.GetWidth()) * size_t(Back.GetHeight()));
            for (int Y = 0; Y < Back.GetHeight(); ++Y)
                for (int X = 0; X < Back.GetWidth(); ++X) Frame.push_back(Back.GetPixel(X, Y));
            return Frame;
        });
    nsTovrelLib::UnloadPlugins();
    // The captured partial frames must number 24, one for each character shown before the last of
    // the 25.
    EXPECT_EQ(Page.Partial.size(), 24u) << "25 characters, one a frame";
    tovrel_test::ExpectRevealKeepsEveryShownPixel(Page, Back.GetWidth(), 460, 6);
}

// The draw object reports 800x600, windowed, at 16 bits per pixel. Switching to full screen flips
// only the flag and leaves the width unchanged.
TEST_F(DrawManagerfKTest, DisplayModeComesFromTheDrawObject) {
    EXPECT_EQ(Draw.GetScreenWidth(), 800);
    EXPECT_EQ(Draw.GetScreenHeight(), 600);
    EXPECT_FALSE(Draw.IsFullScreen());
    Draw.SetFullScreen(true);
    EXPECT_TRUE(Draw.IsFullScreen());
    EXPECT_EQ(Draw.GetScreenWidth(), 800);
    EXPECT_EQ(App.GetDraw().GetBpp(), 16);
}

// With no application in the thread, constructing a draw manager exits with failure and prints "no
// application".
TEST(DrawManagerfKDeathTest, NeedsAnApplicationInItsThread) {
    EXPECT_EXIT(DrawManagerfK Draw, testing::ExitedWithCode(EXIT_FAILURE), "no application");
}

}  // namespace
