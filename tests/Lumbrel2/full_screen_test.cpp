// Full screen of the Direct3D 9 player without a change of the monitor's
// mode: the window covers the display, the picture is scaled into it with
// its aspect kept, and the pointer comes back in the picture's pixels. Read
// from the window's own pixels under SDL's dummy driver (a 1024 × 768 display,
// which keeps no borders: those are seen on a real display, the window tests).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "d3d9/D3D9TestHooks.h"
#include "dinput/DInputTestHooks.h"
#include "graphics/DX9TGraphic.h"
#include "input/DX9TInput.h"
#include "win32/gui/WinGui.h"
#include "win32/gui/WinGuiTestHooks.h"
#include "win32/gui/WinSdlBridge.h"

using nsDX9T::nsGraphics::DX9TGraphic;
using nsDX9T::nsInput::DX9TInput;

namespace {

// Lets the plain function window procedure reach the fixture's graphic; it is set after creation
// in SetUp and cleared in TearDown.
DX9TGraphic* g_Graphic = nullptr;

// The message goes to the graphic first and then always through default handling, whatever MsgProc
// does.
LRESULT FullScreenProc(HWND Window, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (g_Graphic) g_Graphic->MsgProc(Window, Msg, wParam, lParam);
    return DefWindowProcA(Window, Msg, wParam, lParam);
}

// Uses the 0xRRGGBB packing that Shown returns.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0;

class FullScreenTest : public testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps any video driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        D3D9Hooks() = {};
        // A display without an 800 × 600 mode: the nearest is wider.
        D3D9Hooks().UseModes = true;
        // This is the only listed mode, so an 800 × 600 request settles on 1000 × 600, as the
        // full-screen test then reads back.
        D3D9Hooks().Modes = {{1000, 600, 60, D3DFMT_X8R8G8B8}};
        dinput_test::Reset();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        graphic = std::make_unique<DX9TGraphic>();
        g_Graphic = graphic.get();
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktopMode), 0);
        ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    }
    void TearDown() override {
        // Checked with IsWindow in case the window is already gone before the graphic is released.
        if (graphic->GetHWND() && IsWindow(graphic->GetHWND())) DestroyWindow(graphic->GetHWND());
        graphic.reset();
        g_Graphic = nullptr;
        D3D9Hooks() = {};
        dinput_test::Reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Init(bool FullScreen) {
        // The address of a static gives a non-null instance handle that stays the same on every
        // call.
        static int s_Module;
        return graphic->Init(reinterpret_cast<HINSTANCE>(&s_Module), "FullScreenTest", FullScreenProc, 800, 600,
                             1u << 20, FullScreen, false, false, nullptr, nullptr, nullptr);
    }
    SDL_Window* Window() { return GetSdlWindow(graphic->GetHWND()); }

    // A frame: the picture red, the part of the mode beyond it blue.
    void DrawFrame() {
        graphic->Clear(D3DCOLOR_XRGB(0xFF, 0, 0));
        const UINT Width = graphic->GetDevice()->GetBackBufferWidth();
        // Only the 1000-wide full-screen back buffer is wider than the picture; columns 800–999
        // are painted blue so any leak of them shows.
        if (Width > 800) {
            D3DRECT Beyond{800, 0, LONG(Width), LONG(graphic->GetDevice()->GetBackBufferHeight())};
            graphic->GetDevice()->Clear(1, &Beyond, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0xFF), 1.0f, 0);
        }
        graphic->Present();
    }
    uint32_t Shown(int X, int Y) {
        SDL_Surface* Surface = SDL_GetWindowSurface(Window());
        EXPECT_NE(Surface, nullptr);
        // Points outside the surface give 0xDEAD, which matches no colour, instead of a read
        // outside the pixels.
        if (!Surface || X >= Surface->w || Y >= Surface->h) return 0xDEAD;
        uint32_t Raw = 0;
        // Reads 4 bytes per pixel, with Y * pitch to step to the row.
        std::memcpy(&Raw, static_cast<uint8_t*>(Surface->pixels) + Y * Surface->pitch + X * 4, 4);
        Uint8 R = 0, G = 0, B = 0;
        SDL_GetRGB(Raw, Surface->format, &R, &G, &B);
        return uint32_t(R) << 16 | uint32_t(G) << 8 | B;
    }
    void ExpectCoversTheDisplay() {
        int W = 0, H = 0, X = -1, Y = -1;
        SDL_GetWindowSize(Window(), &W, &H);
        SDL_GetWindowPosition(Window(), &X, &Y);
        EXPECT_EQ(W, display.w);
        EXPECT_EQ(H, display.h);
        EXPECT_EQ(X, display.x);
        EXPECT_EQ(Y, display.y);
        // A cleared SDL_WINDOW_FULLSCREEN bit and an unchanged desktop mode show the window only
        // covers the display, without any change of mode.
        EXPECT_EQ(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u) << "no mode change";
        SDL_DisplayMode Now{};
        SDL_GetCurrentDisplayMode(0, &Now);
        EXPECT_EQ(Now.w, desktopMode.w);
        EXPECT_EQ(Now.h, desktopMode.h);
    }

    std::unique_ptr<DX9TGraphic> graphic;
    SDL_DisplayMode desktopMode{};
    SDL_Rect display{};
};

// 800 × 600 scaled by 1.28 is exactly 1024 × 768, so no bars appear and only the red picture area
// is shown.
TEST_F(FullScreenTest, AStartInFullScreenShowsTheWholePictureOverTheDisplay) {
    ASSERT_TRUE(Init(true));
    // The device still answers with the mode the selection chose.
    EXPECT_EQ(graphic->GetDevice()->GetBackBufferWidth(), 1000);
    EXPECT_EQ(graphic->GetDevice()->GetBackBufferHeight(), 600);
    ExpectCoversTheDisplay();
    DrawFrame();
    // 800 × 600 into 1024 × 768 fills it: every corner and the middle are
    // the picture, nothing of the mode beyond it.
    for (SDL_Point P : {SDL_Point{0, 0}, SDL_Point{display.w - 1, 0}, SDL_Point{0, display.h - 1},
                        SDL_Point{display.w - 1, display.h - 1}, SDL_Point{display.w / 2, display.h / 2}})
        EXPECT_EQ(Shown(P.x, P.y), kRed) << P.x << "," << P.y;
}

TEST_F(FullScreenTest, SwitchingToFullScreenAndBackKeepsTheWindowsPlaceAndSize) {
    ASSERT_TRUE(Init(false));
    // Puts the window at a known place and size, so the return from full screen can be checked
    // against them.
    SetWindowPos(graphic->GetHWND(), HWND_NOTOPMOST, 60, 50, 800, 600, SWP_SHOWWINDOW);
    ASSERT_TRUE(graphic->SetFullScreen(true));
    ExpectCoversTheDisplay();
    DrawFrame();
    EXPECT_EQ(Shown(display.w - 1, display.h - 1), kRed);

    ASSERT_TRUE(graphic->SetFullScreen(false));
    int W = 0, H = 0, X = 0, Y = 0;
    SDL_GetWindowSize(Window(), &W, &H);
    SDL_GetWindowPosition(Window(), &X, &Y);
    EXPECT_EQ(W, 800);
    EXPECT_EQ(H, 600);
    EXPECT_EQ(X, 60);
    EXPECT_EQ(Y, 50);
    EXPECT_EQ(graphic->GetDevice()->GetBackBufferWidth(), 800);
    DrawFrame();
    EXPECT_EQ(Shown(0, 0), kRed);
    EXPECT_EQ(Shown(799, 599), kRed);
}

TEST_F(FullScreenTest, APictureOfAnotherShapeGetsBlackBarsAndKeepsItsAspect) {
    ASSERT_TRUE(Init(true));
    // Everything presented is blue, so only the bars can be black.
    graphic->Clear(D3DCOLOR_XRGB(0, 0, 0xFF));
    // 800 × 400 scaled by 1.28 is 1024 × 512: bars of 128 above and below.
    const RECT Wide{0, 0, 800, 400};
    ASSERT_EQ(graphic->GetDevice()->Present(&Wide, nullptr, nullptr, nullptr), D3D_OK);
    // With the bars at rows 0–127 and 640–767, blue must span rows 128 to 639 (128 + 512 = 640).
    EXPECT_EQ(Shown(0, 0), kBlack);
    EXPECT_EQ(Shown(display.w - 1, 127), kBlack);
    EXPECT_EQ(Shown(0, 128), kBlue);
    EXPECT_EQ(Shown(display.w - 1, 639), kBlue);
    EXPECT_EQ(Shown(display.w / 2, 640), kBlack);
    EXPECT_EQ(Shown(display.w - 1, display.h - 1), kBlack);
}

TEST_F(FullScreenTest, ThePointerIsMappedBackIntoThePicture) {
    ASSERT_TRUE(Init(true));
    DrawFrame();
    DX9TInput Input;
    ASSERT_TRUE(Input.Init(nullptr, graphic->GetHWND()));
    const struct {
        int WindowX, WindowY, PictureX, PictureY;
    } Cases[] = {{0, 0, 0, 0}, {512, 384, 400, 300}, {1023, 767, 799, 599}, {128, 640, 100, 500}};
    for (const auto& C : Cases) {
        w32gui_test::InjectMouseMotion(graphic->GetHWND(), C.WindowX, C.WindowY);
        MSG Msg{};
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&Msg);
        Input.Update(true);
        POINT P{};
        Input.GetCursorPos(&P);
        EXPECT_EQ(P.x, C.PictureX) << C.WindowX << "," << C.WindowY;
        EXPECT_EQ(P.y, C.PictureY) << C.WindowX << "," << C.WindowY;
    }
}

}  // namespace
