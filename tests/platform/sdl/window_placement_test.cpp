// Full screen as a window over its display, on SDL's dummy video driver;
// a window manager's late moves are played by the test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "sdl/WindowPlacement.h"
#include "support/Eventually.h"

namespace {

using tovrel_test::Eventually;

class WindowPlacementTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Window = SDL_CreateWindow("placement", 100, 80, 800, 600, 0);
        ASSERT_NE(Window, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GetDisplayBounds(0, &Display), 0) << SDL_GetError();
    }
    void TearDown() override {
        if (Window) SDL_DestroyWindow(Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool At(int X, int Y, int Width, int Height) {
        int PX = 0, PY = 0, PW = 0, PH = 0;
        SDL_GetWindowPosition(Window, &PX, &PY);
        SDL_GetWindowSize(Window, &PW, &PH);
        return PX == X && PY == Y && PW == Width && PH == Height;
    }
    bool Covers() { return At(Display.x, Display.y, Display.w, Display.h); }
    // What a window manager does that places the window by a frame it has
    // just taken away.
    void MoveAside() { SDL_SetWindowPosition(Window, Display.x - 1, Display.y - 20); }
    // Count frames, each further apart than the placement checks its
    // window: every one of them is a check, however busy the machine.
    void Frames(int Count) {
        for (int I = 0; I < Count; ++I) {
            Placement.Settle(Window);
            const Uint64 Next = SDL_GetTicks64() + 60;
            while (SDL_GetTicks64() < Next) SDL_Delay(1);
        }
    }

    SDL_Window* Window = nullptr;
    SDL_Rect Display{};
    WindowPlacement Placement;
};

TEST_F(WindowPlacementTest, AWindowLandedBesideItsPlaceGoesBackHoweverLateTheNextFrameComes) {
    Placement.Cover(Window);
    ASSERT_TRUE(Covers());
    MoveAside();
    // The first frame after the change comes late, as after a device reset
    // that reloads every picture on a busy machine.
    SDL_Delay(2000);
    EXPECT_TRUE(Eventually([&] { return Placement.Settle(Window), Covers(); }, 10000));
}

TEST_F(WindowPlacementTest, ACoveringWindowIsKeptOverItsDisplayButAWindowOnceSettledIsLeftWhereItIsMoved) {
    Placement.Cover(Window);
    Frames(40);
    ASSERT_TRUE(Covers());
    MoveAside();
    EXPECT_TRUE(Eventually([&] { return Placement.Settle(Window), Covers(); }, 10000))
        << "a window manager that moves a covering window long after the change";

    Placement.Uncover(Window);
    EXPECT_TRUE(At(100, 80, 800, 600)) << "back where it was";
    Frames(40);
    SDL_SetWindowPosition(Window, 300, 200);  // the user moves it
    Frames(10);
    EXPECT_TRUE(At(300, 200, 800, 600));
}

}  // namespace
