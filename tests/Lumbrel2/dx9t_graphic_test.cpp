/*
 * Drives the DX9TGraphic wrapper end to end against Direct3D 9 and window calls whose results the
 * tests script through D3D9Hooks(). Each test starts from cleared hooks, calls Init on an 800 ×
 * 600 window, then draws, presents, loses, resets or switches the device. It checks pixels read
 * back from the back buffer, the front buffer or the SDL renderer behind the window. TestWndProc
 * forwards every window message to the graphic under test through g_Graphic, so activation and
 * destruction reach MsgProc. Failures are checked by the exact lines the TraceLog gathers; Take
 * hands them back and empties the log, so each check sees only newer traces.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "TraceLog.h"
#include "d3d9/D3D9TestHooks.h"
#include "graphics/DX9TGraphic.h"
#include "win32/gui/WinGui.h"
#include "win32/gui/WinGuiTestHooks.h"
#include "win32/gui/WinSdlBridge.h"

using nsDX9T::nsGraphics::DX9TGraphic;

namespace {

// Set in SetUp and cleared in TearDown after the graphic is destroyed; while it is null, windows
// get only default handling.
DX9TGraphic* g_Graphic = nullptr;

// The graphic sees each message first, but the default procedure always supplies the return value,
// so MsgProc never decides what a message returns.
LRESULT TestWndProc(HWND Window, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (g_Graphic) g_Graphic->MsgProc(Window, Msg, wParam, lParam);
    return DefWindowProcA(Window, Msg, wParam, lParam);
}

// The address of a function-local static serves as the instance handle: it is non-null and the
// same on every call, so every Init in the run passes the same instance.
HINSTANCE TestInstance() {
    static int s_Module;
    return reinterpret_cast<HINSTANCE>(&s_Module);
}

class GraphicTest : public testing::Test {
protected:
    void SetUp() override {
        // Other tests' windows stay: only this test's window is closed again.
        D3D9Hooks() = {};
        // Recorded before Init activates the new window, so that TearDown can hand activation back
        // to it.
        previousActive = GetActiveWindow();
        // A fresh wrapper for each test; EachRefusedStepTracesItsWayOut calls TearDown and SetUp
        // itself to get a fresh one for each case.
        graphic = std::make_unique<DX9TGraphic>();
        g_Graphic = graphic.get();
    }
    void TearDown() override {
        // The window is destroyed while g_Graphic still points at the graphic, so MsgProc sees the
        // destruction before the object goes; IsWindow covers tests that already closed the
        // window.
        if (graphic->GetHWND() && IsWindow(graphic->GetHWND())) DestroyWindow(graphic->GetHWND());
        graphic.reset();
        g_Graphic = nullptr;
        // Clears scripted results and counters again, so a script a test left unused cannot reach
        // the next test.
        D3D9Hooks() = {};
        // Activation goes back to the window that had it, as when the active
        // window closes on the desktop.
        if (previousActive && IsWindow(previousActive)) SendMessageA(previousActive, WM_ACTIVATE, WA_ACTIVE, 0);
    }

    // Every test passes the same instance, title, 800 × 600 size and procedure; only full screen
    // and the depth-buffer flag vary.
    bool Init(bool FullScreen = false, bool Depth = false) {
        return graphic->Init(TestInstance(), "Lumbrel2", TestWndProc, 800, 600, 10485760, FullScreen, Depth, false,
                             nullptr, nullptr, nullptr);
    }

    // The back buffer as the application reads it back.
    uint32_t Pixel(int X, int Y) {
        IDirect3DSurface9* Surface = nullptr;
        // Back buffer 0 of swap chain 0 is the frame still being drawn, before Present.
        EXPECT_EQ(graphic->GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &Surface), D3D_OK);
        D3DLOCKED_RECT Locked{};
        EXPECT_EQ(Surface->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Rows are Pitch bytes apart, which may exceed 4 × width, so the address is Y × Pitch + X
        // × 4; with a pitch of 3200, pixel (20, 10) starts at byte 32080.
        const uint32_t V =
            *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(Locked.pBits) + Y * Locked.Pitch + X * 4);
        Surface->UnlockRect();
        Surface->Release();
        // Alpha is masked off, so every expectation compares RGB only.
        return V & 0xFFFFFFu;
    }

    // Builds a one-level A8R8G8B8 texture of W × H filled with Argb; the caller owns it and must
    // Release it.
    IDirect3DTexture9* Picture(UINT W, UINT H, uint32_t Argb) {
        IDirect3DTexture9* Tex = nullptr;
        EXPECT_EQ(D3DXCreateTexture(graphic->GetDevice(), W, H, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Tex), D3D_OK);
        D3DLOCKED_RECT Locked{};
        Tex->LockRect(0, &Locked, nullptr, 0);
        for (UINT y = 0; y < H; ++y)
            for (UINT x = 0; x < W; ++x) static_cast<uint32_t*>(Locked.pBits)[y * (Locked.Pitch / 4) + x] = Argb;
        Tex->UnlockRect(0);
        return Tex;
    }

    // Counts matches over [left, right) × [top, bottom); each pixel locks the back buffer once
    // through Pixel.
    int CountColour(uint32_t Rgb, RECT Area) {
        int N = 0;
        for (LONG y = Area.top; y < Area.bottom; ++y)
            for (LONG x = Area.left; x < Area.right; ++x) N += Pixel(x, y) == Rgb;
        return N;
    }

    // Gathers the wrapper's "Failed : …" lines for the whole life of the fixture, across the
    // TearDown and SetUp pairs inside a test.
    d3d_test::TraceLog traces;
    std::unique_ptr<DX9TGraphic> graphic;
    // The window that was active before the test; TearDown activates it again.
    HWND previousActive = nullptr;
};

}  // namespace

TEST_F(GraphicTest, InitOnAWindowDrawsBlendsTurnsAndReadsBack) {
    // A clean start leaves no trace.
    ASSERT_TRUE(Init());
    EXPECT_TRUE(traces.Take().empty());
    ASSERT_NE(graphic->GetHWND(), nullptr);
    EXPECT_TRUE(graphic->IsActive());  // shown windows are activated
    EXPECT_EQ(graphic->GetDevice()->GetBackBufferWidth(), 800);
    EXPECT_EQ(graphic->GetDevice()->GetBackBufferHeight(), 600);
    RECT Desktop{}, Placed{};
    GetWindowRect(GetDesktopWindow(), &Desktop);
    GetWindowRect(graphic->GetHWND(), &Placed);
    // Centred on the desktop: with a desktop 1920 wide, left is (1920 − 800) / 2 = 560.
    EXPECT_EQ(Placed.left, (Desktop.right - 800) / 2);
    EXPECT_EQ(Placed.top, (Desktop.bottom - 600) / 2);
    // Windowed mode keeps the default interval; full screen presents immediately (see the
    // full-screen test).
    EXPECT_EQ(graphic->GetPresentParams().PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);

    graphic->Clear(D3DCOLOR_XRGB(0x40, 0x40, 0x40));
    EXPECT_EQ(Pixel(0, 0), 0x404040u);
    IDirect3DTexture9* Red = Picture(4, 4, 0xFFFF0000u);
    const RECT Whole{0, 0, 4, 4};
    // Normal, additive and subtractive blits of a half-transparent picture.
    graphic->DrawSprite(Red, 10, 10, 0x80FFFFFFu, &Whole, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1, 1,
                        0);
    graphic->DrawSprite(Red, 20, 10, 0x80FFFFFFu, &Whole, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 1, 1, 0);
    graphic->DrawSprite(Red, 30, 10, 0x80FFFFFFu, &Whole, D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 1, 1,
                        0);
    // 0xFF × 128/255 + 0x40 × 127/255 in red, 0x40 × 127/255 elsewhere.
    EXPECT_EQ(Pixel(10, 10), 0xA02020u);
    // (13, 13) is the last pixel of the 4 × 4 sprite drawn at (10, 10); (14, 13) lies just past it
    // and keeps the clear colour.
    EXPECT_EQ(Pixel(13, 13), 0xA02020u);
    EXPECT_EQ(Pixel(14, 13), 0x404040u);
    // Additive: red is 0xFF × 128/255 + 0x40 = 0xC0, while green and blue get nothing from the red
    // source and stay 0x40.
    EXPECT_EQ(Pixel(20, 10), 0xC04040u);
    // Reverse subtract takes the source from the destination: red 0x40 − 0x80 clamps to 0, and
    // green and blue 0x40 − 0 stay 0x40.
    EXPECT_EQ(Pixel(30, 10), 0x004040u);

    // Scaled twice and turned a quarter about the centre of the scaled
    // source: the 8 × 4 picture at (100, 100) becomes 4 × 8 around (104, 102).
    IDirect3DTexture9* Blue = Picture(4, 2, 0xFF0000FFu);
    const RECT Bar{0, 0, 4, 2};
    graphic->DrawSprite(Blue, 100, 100, 0xFFFFFFFFu, &Bar, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 2,
                        2, 90);
    // All 8 × 4 = 32 blue pixels are drawn somewhere in the wider area…
    EXPECT_EQ(CountColour(0x0000FFu, RECT{90, 90, 120, 120}), 32);
    // …and all of them fall in the turned footprint x 102–105, y 98–105: 4 wide and 8 tall,
    // centred on (104, 102).
    EXPECT_EQ(CountColour(0x0000FFu, RECT{102, 98, 106, 106}), 32);
    // Without a source rectangle it turns about its top-left corner.
    graphic->DrawSprite(Blue, 200, 100, 0xFFFFFFFFu, nullptr, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
                        1, 1, 90);
    // The 4 × 2 bar turned about (200, 100) covers x 198–199, y 100–103, left of the drawing
    // point: 2 × 4 = 8 pixels.
    EXPECT_EQ(CountColour(0x0000FFu, RECT{198, 100, 200, 104}), 8);

    // A rectangle at 90° turns about its own centre; one partly off the screen clips.
    graphic->FillRect(RECT{300, 300, 310, 302}, 0xFF00FF00u, 90, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                      D3DBLEND_INVSRCALPHA);
    // The 10 × 2 rectangle centred at (305, 301) becomes 2 × 10, covering x 304–305 and y 296–305:
    // 20 pixels, and the next check finds no others nearby.
    EXPECT_EQ(CountColour(0x00FF00u, RECT{304, 296, 306, 306}), 20);
    EXPECT_EQ(CountColour(0x00FF00u, RECT{290, 290, 320, 320}), 20);
    graphic->FillRect(RECT{790, 590, 900, 700}, 0xFFFFFFFFu, 0, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                      D3DBLEND_INVSRCALPHA);
    // Only the on-screen corner, x 790–799 and y 590–599, is filled, so the buffer's last pixel
    // turns white.
    EXPECT_EQ(Pixel(799, 599), 0xFFFFFFu);

    graphic->Present();
    const auto& Front = graphic->GetDevice()->GetFrontBuffer();
    // Present copies the whole back buffer into a front buffer that holds one value per pixel.
    ASSERT_EQ(Front.size(), 800u * 600u);
    // Index 10 × 800 + 20 is pixel (20, 10), where the additive blit landed.
    EXPECT_EQ(Front[10 * 800 + 20] & 0xFFFFFFu, 0xC04040u);
    // The frame reached the window itself.
    SDL_Renderer* Renderer = SDL_GetRenderer(GetSdlWindow(graphic->GetHWND()));
    ASSERT_NE(Renderer, nullptr);
    uint32_t Shown = 0;
    const SDL_Rect At{20, 10, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(Renderer, &At, SDL_PIXELFORMAT_ARGB8888, &Shown, 4), 0) << SDL_GetError();
    EXPECT_EQ(Shown & 0xFFFFFFu, 0xC04040u);
    // A frame after Present begins its scene again.
    graphic->DrawSprite(Red, 0, 0, 0xFFFFFFFFu, nullptr, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1, 1,
                        0);
    // Drawing after Present opens a new scene with no explicit begin call, and the next Present
    // closes it.
    EXPECT_TRUE(graphic->GetDevice()->InScene());
    graphic->Present();
    EXPECT_FALSE(graphic->GetDevice()->InScene());

    // The pictures outlive the device that the closing window releases.
    DestroyWindow(graphic->GetHWND());
    // Destroying the window releases the device, so GetDevice is null while the test still holds
    // textures made on it.
    EXPECT_EQ(graphic->GetDevice(), nullptr);
    Red->Release();
    Blue->Release();
    // With no device, AppIdle fails and traces "No D3D".
    EXPECT_FALSE(graphic->AppIdle());
    EXPECT_EQ(traces.Take(), std::vector<std::string>{"Failed : DX9TGraphic::AppIdle No D3D\n"});
}

TEST_F(GraphicTest, ALostDeviceIsResetOnceWhenItCanBeAndFramesRunMeanwhile) {
    ASSERT_TRUE(Init());
    IDirect3DTexture9* Red = Picture(2, 2, 0xFFFF0000u);
    // Each TestCooperativeLevel call takes the next scripted result: lost twice, then ready to
    // reset, then usable.
    D3D9Hooks().CooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET, D3D_OK};
    // Baseline taken after Init, so the check below counts only the reset caused by the loss.
    const int SpriteResets = D3D9Hooks().SpriteResets;
    // Set before the loss, to see whether the state outlives the Reset.
    graphic->GetDevice()->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, TRUE);
    for (int Pass = 0; Pass < 4; ++Pass) {
        // AppIdle stays true while the device is lost, so Clear, DrawSprite and Present still run
        // during the loss.
        EXPECT_TRUE(graphic->AppIdle()) << Pass;
        graphic->Clear(0);
        graphic->DrawSprite(Red, 0, 0, 0xFFFFFFFFu, nullptr, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1,
                            1, 0);
        graphic->Present();
        // Passes 0 and 1 see DEVICELOST; pass 2 gets DEVICENOTRESET and resets, and from then on
        // the device is usable.
        EXPECT_EQ(graphic->IsDeviceLost(), Pass < 2) << Pass;
    }
    // Exactly one Reset, five cooperative queries in all, and one sprite reset along with the
    // device.
    EXPECT_EQ(D3D9Hooks().ResetCalls, 1);
    EXPECT_EQ(D3D9Hooks().CooperativeCalls, 5);
    EXPECT_EQ(D3D9Hooks().SpriteResets, SpriteResets + 1);
    DWORD State = 1;
    graphic->GetDevice()->GetRenderState(D3DRS_MULTISAMPLEANTIALIAS, &State);
    // The state set before the loss reads FALSE after the Reset.
    EXPECT_EQ(State, DWORD(FALSE));
    // Drawn again once usable.
    EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
    EXPECT_TRUE(traces.Take().empty());

    // A reset that finds the device lost again is retried; any other failure ends.
    D3D9Hooks().CooperativeScript = {D3DERR_DEVICENOTRESET, D3DERR_DEVICENOTRESET, D3DERR_DEVICENOTRESET};
    // The first Reset answers DEVICELOST and the next one a driver error.
    D3D9Hooks().ResetScript = {D3DERR_DEVICELOST, D3DERR_DRIVERINTERNALERROR};
    EXPECT_TRUE(graphic->AppIdle());
    EXPECT_TRUE(graphic->AppIdle());
    // After the Reset that found the device lost, it stays marked lost and AppIdle still returns
    // true.
    EXPECT_TRUE(graphic->IsDeviceLost());
    // The driver error ends the idle pass with false and the "Reset" trace.
    EXPECT_FALSE(graphic->AppIdle());
    EXPECT_EQ(traces.Take(), std::vector<std::string>{"Failed : DX9TGraphic::AppIdle Reset\n"});
    // A cooperative result that is neither lost, not-reset nor OK is traced as an unknown error.
    D3D9Hooks().CooperativeScript = {D3DERR_DRIVERINTERNALERROR};
    EXPECT_FALSE(graphic->AppIdle());
    EXPECT_EQ(traces.Take(), std::vector<std::string>{"Failed : DX9TGraphic::AppIdle Unknown Error\n"});
    Red->Release();
}

TEST_F(GraphicTest, AnInactiveWindowAsksNothingOfTheDevice) {
    ASSERT_TRUE(Init());
    // Deactivates through MsgProc, as a WM_ACTIVATE from the window would.
    graphic->MsgProc(graphic->GetHWND(), WM_ACTIVATE, WA_INACTIVE, 0);
    D3D9Hooks().CooperativeScript = {D3DERR_DRIVERINTERNALERROR};
    const int Calls = D3D9Hooks().CooperativeCalls;
    EXPECT_TRUE(graphic->AppIdle());
    // While inactive, AppIdle returns true without calling TestCooperativeLevel, so the scripted
    // error stays unused.
    EXPECT_EQ(D3D9Hooks().CooperativeCalls, Calls);
    graphic->MsgProc(graphic->GetHWND(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
    // Once active again, the next pass takes the scripted error, fails and traces it.
    EXPECT_FALSE(graphic->AppIdle());
    EXPECT_EQ(traces.Take(), std::vector<std::string>{"Failed : DX9TGraphic::AppIdle TestCooperativeLevel Failed\n"});
}

TEST_F(GraphicTest, EachRefusedStepTracesItsWayOut) {
    using Texts = std::vector<std::string>;
    // One row per refused step: how to set the hooks, whether to ask for a depth buffer, the
    // expected Init result and the exact traces, innermost call first.
    struct Case {
        const char* name;
        void (*arrange)(D3D9TestHooks&);
        bool depth;
        bool ok;
        Texts want;
    };
    // A single refused lock is tried again and Init succeeds; two refusals fail it.
    const Case cases[] = {
        {"no Direct3D",
         [](D3D9TestHooks& H) { H.FailCreate = true; },
         false,
         false,
         {"Failed : DX9TGraphic::InitD3D() Direct3DCreate9\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no HAL",
         [](D3D9TestHooks& H) { H.FailCaps = {D3DDEVTYPE_HAL}; },
         false,
         true,
         {"Failed : DX9TGraphic::SelectD3DDevice() GetDeviceCaps HAL\n"}},
        {"no device type",
         [](D3D9TestHooks& H) {
             // With both HAL and REF caps refused, no device type remains, and each level traces
             // on the way out; with HAL alone refused, REF is taken and Init succeeds.
             H.FailCaps = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
         },
         false,
         false,
         {"Failed : DX9TGraphic::SelectD3DDevice() GetDeviceCaps HAL\n",
          "Failed : DX9TGraphic::SelectD3DDevice() GetDeviceCaps REF\n",
          "Failed : DX9TGraphic::InitD3D() SelectD3DDevice\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no desktop mode",
         [](D3D9TestHooks& H) { H.FailDisplayMode = true; },
         false,
         false,
         {"Failed : DX9TGraphic::SelectD3DDevice() GetAdapterDisplayMode\n",
          "Failed : DX9TGraphic::InitD3D() SelectD3DDevice\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no windowed format",
         [](D3D9TestHooks& H) {
             // All three candidate adapter formats are refused for windowed use, leaving format
             // selection nothing to fall back to.
             H.RefuseWindowed = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};
         },
         false,
         false,
         {"Failed : DX9TGraphic::SelectAdapterFormat() CheckDeviceType Window\n",
          "Failed : DX9TGraphic::SelectD3DDevice() SelectAdapterFormat\n",
          "Failed : DX9TGraphic::InitD3D() SelectD3DDevice\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no full-screen format",
         [](D3D9TestHooks& H) {
             // The same formats refused only for full screen still fail a windowed Init, so
             // selection checks both uses.
             H.RefuseFullScreen = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};
         },
         false,
         false,
         {"Failed : DX9TGraphic::SelectAdapterFormat() CheckDeviceType FullScreen\n",
          "Failed : DX9TGraphic::SelectD3DDevice() SelectAdapterFormat\n",
          "Failed : DX9TGraphic::InitD3D() SelectD3DDevice\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no depth match",
         [](D3D9TestHooks& H) { H.RefuseDepthMatch = true; },
         true,
         false,
         {"Failed : DX9TGraphic::SelectDepthStencilFormat() Window\n",
          "Failed : DX9TGraphic::SelectD3DDevice() SelectDepthStencilFormat\n",
          "Failed : DX9TGraphic::InitD3D() SelectD3DDevice\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no render-target texture",
         [](D3D9TestHooks& H) {
             // Refusing all three formats as render-target textures fails the render-texture
             // selection.
             H.RefuseFormat = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};
         },
         false,
         false,
         {"Failed : DX9TGraphic::SelectRenderTextureFormat() Window\n",
          "Failed : DX9TGraphic::SelectD3DDevice() SelectRenderTextureFormat\n",
          "Failed : DX9TGraphic::InitD3D() SelectD3DDevice\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no display mode",
         [](D3D9TestHooks& H) { H.UseModes = true; },
         false,
         false,
         {"Failed : DX9TGraphic::SelectDisplayMode()\n", "Failed : DX9TGraphic::SelectD3DDevice() SelectDisplayMode\n",
          "Failed : DX9TGraphic::InitD3D() SelectD3DDevice\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"software vertex processing only",
         [](D3D9TestHooks& H) {
             // With mixed and hardware vertex processing refused, the device is created with
             // software processing, without traces.
             H.RefuseBehavior = D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING;
         },
         false,
         true,
         {}},
        {"no device",
         [](D3D9TestHooks& H) {
             // With software processing refused as well, CreateDevice fails.
             H.RefuseBehavior = D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING;
         },
         false,
         false,
         {"Failed : DX9TGraphic::InitD3D() CreateDevice\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no viewport",
         [](D3D9TestHooks& H) { H.FailViewport = true; },
         false,
         false,
         {"Failed : DX9TGraphic::InitD3D() SetViewport\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no white texture",
         [](D3D9TestHooks& H) { H.FailTextureCreates = 1; },
         false,
         false,
         {"Failed : DX9TGraphic::InitD3D() D3DXCreateTexture\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"discarding lock refused once", [](D3D9TestHooks& H) { H.FailTextureLocks = 1; }, false, true, {}},
        {"no lock",
         [](D3D9TestHooks& H) { H.FailTextureLocks = 2; },
         false,
         false,
         {"Failed : DX9TGraphic::InitD3D() LockRect\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
        {"no sprite",
         [](D3D9TestHooks& H) { H.FailSpriteCreate = true; },
         false,
         false,
         {"Failed : DX9TGraphic::InitD3D() D3DXCreateSprite\n", "Failed : DX9TGraphic::Init InitD3D\n"}},
    };
    // Each case runs on a fresh wrapper and cleared hooks; the fixture's own SetUp and TearDown
    // bracket the whole loop.
    for (const auto& k : cases) {
        TearDown();
        SetUp();
        k.arrange(D3D9Hooks());
        // The row's name is streamed into any failure message to show which case failed.
        EXPECT_EQ(Init(false, k.depth), k.ok) << k.name;
        EXPECT_EQ(traces.Take(), k.want) << k.name;
    }
    TearDown();
    SetUp();
    D3D9Hooks().RefuseBehavior = D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING;
    ASSERT_TRUE(Init());
    // Behaviour flags are tried in the order mixed, hardware, software, and the first one accepted
    // is kept.
    EXPECT_EQ(graphic->GetDevice()->GetBehaviorFlags(), D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    const auto& Tried = D3D9Hooks().CreateDeviceBehaviors;
    EXPECT_EQ(Tried, (std::vector<DWORD>{D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING}));

    // A second Init is refused.
    TearDown();
    SetUp();
    ASSERT_TRUE(Init());
    // A second Init on a wrapper that is already started is refused with one trace.
    EXPECT_FALSE(Init());
    EXPECT_EQ(traces.Take(), Texts{"Failed : DX9TGraphic::Init Already Initialized\n"});
}

TEST_F(GraphicTest, FullScreenTakesTheNearestModeTheEarlierOfATie) {
    D3D9Hooks().UseModes = true;
    // Against 800 × 600, the modes 1000 × 600 and 600 × 600 each differ only by 200 in width, and
    // the earlier of the two, 1000 × 600, is expected.
    D3D9Hooks().Modes = {{640, 480, 60, D3DFMT_X8R8G8B8},
                         {1024, 768, 60, D3DFMT_X8R8G8B8},
                         {1000, 600, 60, D3DFMT_X8R8G8B8},
                         {600, 600, 60, D3DFMT_X8R8G8B8}};
    ASSERT_TRUE(Init(true));
    EXPECT_TRUE(graphic->IsFullScreen());
    EXPECT_EQ(graphic->GetPresentParams().BackBufferWidth, 1000u);
    EXPECT_EQ(graphic->GetPresentParams().BackBufferHeight, 600u);
    EXPECT_EQ(graphic->GetPresentParams().Windowed, FALSE);
    EXPECT_EQ(graphic->GetPresentParams().PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    // GetWidth still reports the requested 800, not the mode's 1000.
    EXPECT_EQ(graphic->GetWidth(), 800);

    // Back to a window: 800 × 600 again, at the centred place.
    const int Resets = D3D9Hooks().ResetCalls;
    // Leaving full screen costs one Reset and brings back an 800 × 600 back buffer.
    EXPECT_TRUE(graphic->SetFullScreen(false));
    EXPECT_EQ(D3D9Hooks().ResetCalls, Resets + 1);
    EXPECT_EQ(graphic->GetDevice()->GetBackBufferWidth(), 800);
    EXPECT_EQ(graphic->GetDevice()->GetBackBufferHeight(), 600);
    RECT Desktop{}, Placed{};
    GetWindowRect(GetDesktopWindow(), &Desktop);
    GetWindowRect(graphic->GetHWND(), &Placed);
    EXPECT_EQ(Placed.left, (Desktop.right - 800) / 2);
    EXPECT_TRUE(traces.Take().empty());
}

TEST_F(GraphicTest, SwitchingModesResetsAndComesBackToTheSamePlace) {
    ASSERT_TRUE(Init());
    // Moved by the user before the switch.
    SetWindowPos(graphic->GetHWND(), HWND_NOTOPMOST, 50, 40, 800, 600, SWP_SHOWWINDOW);
    RECT Before{};
    GetWindowRect(graphic->GetHWND(), &Before);
    const int Resets = D3D9Hooks().ResetCalls;
    EXPECT_TRUE(graphic->SetFullScreen(false));  // already windowed
    // Already windowed: SetFullScreen(false) returns true without a Reset.
    EXPECT_EQ(D3D9Hooks().ResetCalls, Resets);
    EXPECT_TRUE(graphic->SetFullScreen(true));
    EXPECT_TRUE(graphic->IsFullScreen());
    EXPECT_EQ(graphic->GetPresentParams().Windowed, FALSE);
    EXPECT_TRUE(graphic->SetFullScreen(false));
    EXPECT_EQ(D3D9Hooks().ResetCalls, Resets + 2);
    RECT After{};
    GetWindowRect(graphic->GetHWND(), &After);
    // The window comes back to (50, 40), where it was before the switch, not to the centre.
    EXPECT_EQ(After.left, Before.left);
    EXPECT_EQ(After.top, Before.top);
    EXPECT_EQ(After.right - After.left, 800);

    // A reset that finds the device lost leaves it to the idle pass.
    D3D9Hooks().ResetScript = {D3DERR_DEVICELOST};
    // SetFullScreen returns false, but the mode is already full screen and the device is marked
    // lost.
    EXPECT_FALSE(graphic->SetFullScreen(true));
    EXPECT_TRUE(graphic->IsFullScreen());
    EXPECT_TRUE(graphic->IsDeviceLost());
    EXPECT_EQ(traces.Take(), std::vector<std::string>{"Failed : DX9TGraphic::SetFullScreen() Reset\n"});
    D3D9Hooks().CooperativeScript = {D3DERR_DEVICENOTRESET, D3D_OK};
    // The idle pass then resets with the full-screen parameters, so Windowed stays FALSE.
    EXPECT_TRUE(graphic->AppIdle());
    EXPECT_FALSE(graphic->IsDeviceLost());
    EXPECT_EQ(graphic->GetPresentParams().Windowed, FALSE);
}

TEST_F(GraphicTest, AFailedModeSwitchClosesTheWindowAndTheFrameDrawsNothing) {
    ASSERT_TRUE(Init());
    IDirect3DTexture9* Red = Picture(2, 2, 0xFFFF0000u);
    graphic->DrawSprite(Red, 0, 0, 0xFFFFFFFFu, nullptr, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1, 1,
                        0);
    D3D9Hooks().ResetScript = {D3DERR_DRIVERINTERNALERROR};
    EXPECT_FALSE(graphic->SetFullScreen(true));
    // The failed Reset closes the window and releases the device.
    EXPECT_FALSE(IsWindow(graphic->GetHWND()));
    EXPECT_EQ(graphic->GetDevice(), nullptr);
    EXPECT_EQ(traces.Take(), std::vector<std::string>{"Failed : DX9TGraphic::SetFullScreen() Reset\n"});
    // The rest of the frame.
    graphic->Clear(0);
    graphic->DrawSprite(Red, 0, 0, 0xFFFFFFFFu, nullptr, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1, 1,
                        0);
    graphic->FillRect(RECT{0, 0, 10, 10}, 0xFFFFFFFFu, 0, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    graphic->Present();
    // After that, neither a mode switch nor an idle pass succeeds.
    EXPECT_FALSE(graphic->SetFullScreen(false));
    EXPECT_FALSE(graphic->AppIdle());
    Red->Release();
}
