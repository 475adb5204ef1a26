// The second player's input back-end over its input device, fed with mouse
// events through a real window of the window stand-in, one Update a frame.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <vector>
#include "dinput/DInputTestHooks.h"
#include "framework/InputManagerfD.h"
#include "graphics/DX9TGraphic.h"
#include "input/DX9TInput.h"
#include "win32/gui/WinGui.h"
#include "win32/gui/WinGuiTestHooks.h"

using nsDX9T::nsFramework::nsTovrelLib::nsInputManagerfD::InputManagerfD;
using nsDX9T::nsGraphics::DX9TGraphic;
using nsDX9T::nsInput::DX9TInput;

namespace {

LRESULT CALLBACK PlainProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(Window, Message, wParam, lParam);
}

class InputManagerfDTest : public testing::Test {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Clears windows and input state left by earlier tests before the class is registered and
        // the window created.
        w32gui_test::ResetWindows();
        dinput_test::Reset();
        WNDCLASSEXA Class{};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = PlainProc;
        Class.lpszClassName = "InputManagerTest";
        ASSERT_NE(RegisterClassExA(&Class), 0);
        m_Window = CreateWindowExA(0, "InputManagerTest", "InputManagerTest", WS_CAPTION, 40, 30, 800, 600, nullptr,
                                   nullptr, nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
        ShowWindow(m_Window, SW_SHOW);
        // The input device is bound to this window before any frame runs.
        ASSERT_TRUE(m_Input.Init(nullptr, m_Window));
    }
    void TearDown() override {
        w32gui_test::ResetWindows();
        dinput_test::Reset();
    }

    // One frame of the player: the messages, then the scene's Update.
    void Frame() {
        // Events injected before a call to Frame are dispatched first, so they count in that
        // frame's Update.
        MSG Msg{};
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&Msg);
        m_Manager.Update();
    }
    void Button(Uint8 button, bool down) { w32gui_test::InjectMouseButton(m_Window, button, down, 10, 10); }

    HWND m_Window = nullptr;
    DX9TInput m_Input;
    DX9TGraphic m_Graphic;  // windowed: never initialised
    // Declared after m_Input and m_Graphic, so both exist before the manager takes their
    // addresses.
    InputManagerfD m_Manager{&m_Input, &m_Graphic};
};

TEST_F(InputManagerfDTest, BeforeTheFirstUpdateNothingIsHeld) {
    // With no Update yet, no button is held and the position and wheel read 0.
    EXPECT_FALSE(m_Manager.IsLButtonHold() || m_Manager.IsLButtonPush() || m_Manager.IsLButtonRelease());
    int x = -1, y = -1, wheel = -1;
    m_Manager.GetMousePos(&x, &y);
    m_Manager.GetMouseWheel(&wheel);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(wheel, 0);
}

// The steps run in order, and each one is judged against the state of the frame before it: push
// means down now and up before, release means up now and down before.
TEST_F(InputManagerfDTest, PushHoldAndReleaseAreEachSeenInTheirFrame) {
    struct Edge {
        bool hold, push, release;
    };
    struct Step {
        const char* what;
        std::function<void(InputManagerfDTest&)> events;
        Edge left, middle, right;
        int wheel;
    };
    const Edge up{false, false, false}, pushed{true, true, false}, held{true, false, false},
        released{false, false, true};
    const Step steps[] = {
        {"held as the first frame starts counts as pushed",
         [](InputManagerfDTest& t) { t.Button(SDL_BUTTON_LEFT, true); }, pushed, up, up, 0},
        {"still held", [](InputManagerfDTest&) {}, held, up, up, 0},
        {"left let go, right pressed, one notch away",
         [](InputManagerfDTest& t) {
             t.Button(SDL_BUTTON_LEFT, false);
             t.Button(SDL_BUTTON_RIGHT, true);
             // One notch away reads as +120, and it counts only in the frame it arrived in, since
             // the next step expects 0.
             w32gui_test::InjectMouseWheel(t.m_Window, 1);
         },
         released, up, pushed, 120},
        {"a middle click between two frames is not seen",
         [](InputManagerfDTest& t) {
             t.Button(SDL_BUTTON_MIDDLE, true);
             t.Button(SDL_BUTTON_MIDDLE, false);
             // Letting go of the right button in this frame is what makes it released here.
             t.Button(SDL_BUTTON_RIGHT, false);
         },
         up, up, released, 0},
        {"middle pressed, two notches toward the user",
         [](InputManagerfDTest& t) {
             t.Button(SDL_BUTTON_MIDDLE, true);
             // Two notches toward the user read as -240.
             w32gui_test::InjectMouseWheel(t.m_Window, -2);
         },
         up, pushed, up, -240},
        {"nothing new", [](InputManagerfDTest&) {}, up, held, up, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.events(*this);
        Frame();
        EXPECT_EQ(m_Manager.IsLButtonHold(), s.left.hold);
        EXPECT_EQ(m_Manager.IsLButtonPush(), s.left.push);
        EXPECT_EQ(m_Manager.IsLButtonRelease(), s.left.release);
        EXPECT_EQ(m_Manager.IsMButtonHold(), s.middle.hold);
        EXPECT_EQ(m_Manager.IsMButtonPush(), s.middle.push);
        EXPECT_EQ(m_Manager.IsMButtonRelease(), s.middle.release);
        EXPECT_EQ(m_Manager.IsRButtonHold(), s.right.hold);
        EXPECT_EQ(m_Manager.IsRButtonPush(), s.right.push);
        EXPECT_EQ(m_Manager.IsRButtonRelease(), s.right.release);
        int wheel = 12345;
        m_Manager.GetMouseWheel(&wheel);
        EXPECT_EQ(wheel, s.wheel);
        // The engine's questions follow: the middle button is the menu, the
        // right one hides the window, the wheel away opens the backlog.
        EXPECT_EQ(m_Manager.IsMenu(), s.middle.push);
        EXPECT_EQ(m_Manager.IsHideWindow(), s.right.push);
        // The sign of the wheel alone decides the backlog and scroll-down questions.
        EXPECT_EQ(m_Manager.IsBackLog(), s.wheel > 0);
        EXPECT_EQ(m_Manager.IsScrollDown(), s.wheel < 0);
    }
}

// The window sits at 40,30, yet the injected client point 123,456 comes back unchanged.
TEST_F(InputManagerfDTest, PositionIsInClientPixelsAndHeldOverAnInactiveSpell) {
    w32gui_test::InjectMouseMotion(m_Window, 123, 456);
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_LEFT, true, 123, 456);
    Frame();
    int x = 0, y = 0;
    m_Manager.GetMousePos(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 456);
    ASSERT_TRUE(m_Manager.IsLButtonPush());

    // Another window takes the focus: no push or release is invented, and
    // the wheel stays still.
    w32gui_test::InjectFocus(m_Window, false);
    w32gui_test::InjectMouseWheel(m_Window, 3);
    // Over both frames after focus loss, the button stays held with no edges, and the 3 notches
    // sent to the window never open the backlog.
    for (int i = 0; i < 2; ++i) {
        Frame();
        EXPECT_TRUE(m_Manager.IsLButtonHold());
        EXPECT_FALSE(m_Manager.IsLButtonPush() || m_Manager.IsLButtonRelease());
        EXPECT_FALSE(m_Manager.IsBackLog());
    }
}

}  // namespace
