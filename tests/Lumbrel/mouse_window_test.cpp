// The road of a click: events of the window, through its dispatch, into
// the application's mouse snapshot and the desktop input back-end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "InputManagerfK.h"
#include "SoundInputApp.h"
#include "kit/CAppBase.h"

using tovrel_test::SoundInputApp;

namespace {

class ClickWindow : public CAppBase {
public:
    void MainRoutine() override { Body(*this); }
    std::function<void(ClickWindow&)> Body;
};

void PushButton(Uint32 Window, Uint32 Type, Uint8 Button, int X, int Y) {
    SDL_Event E{};
    E.type = Type;
    E.button.windowID = Window;
    E.button.button = Button;
    E.button.x = X;
    E.button.y = Y;
    ASSERT_EQ(SDL_PushEvent(&E), 1) << SDL_GetError();
}

TEST(MouseWindow, AClickWithinOneDispatchPressesAndThenClicks) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ClickWindow Window;
    Window.Body = [](ClickWindow& W) {
        SoundInputApp App;
        InputManagerfK Input;
        const Uint32 Id = SDL_GetWindowID(W.GetSDLWindow());
        KeepRunning();  // whatever the driver reports on its own
        Input.Update();

        // A click as a pointer tool sends it: both events before one dispatch.
        PushButton(Id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150);
        PushButton(Id, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 150);
        SDL_Event Wheel{};
        Wheel.type = SDL_MOUSEWHEEL;
        Wheel.wheel.windowID = Id;
        Wheel.wheel.y = 1;
        ASSERT_EQ(SDL_PushEvent(&Wheel), 1);
        ASSERT_TRUE(KeepRunning());
        Input.Update();
        EXPECT_TRUE(Input.IsPushButton());
        EXPECT_TRUE(Input.IsBackLog());
        int X = 0, Y = 0;
        Input.GetMousePos(&X, &Y);
        EXPECT_EQ(X, 200);
        EXPECT_EQ(Y, 150);

        ASSERT_TRUE(KeepRunning());
        Input.Update();
        EXPECT_TRUE(Input.IsClickButton());
        EXPECT_FALSE(Input.IsBackLog());
    };
    int Result = -1;
    std::thread Thread([&] { Result = Window.Run(); });
    Thread.join();
    EXPECT_EQ(Result, 0);
}

}  // namespace
