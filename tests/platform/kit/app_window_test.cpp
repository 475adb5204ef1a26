/*
 * Drives a CAppBase subclass through its whole life on a thread of its own under SDL's dummy video
 * driver. Each test stores a lambda in TestWindow::Body, which MainRoutine runs while the window
 * exists, and RunInThread starts Run on a new thread and waits for it. Inside the body the tests
 * push SDL events and call KeepRunning to have the kit process them. They then check the close
 * questions counted by QueryClose, the mouse events a RecordingSink records, and the window's size
 * and place after full-screen switches. The window and the kit's per-thread state exist only while
 * Body runs, so every check on them sits inside the lambda.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kit/CAppBase.h"
#include "kit/KitMouseEvents.h"
#include "platform/kit/KitFixtures.h"
#include "support/ReportRecorder.h"

namespace {

class TestWindow : public CAppBase {
public:
    // Returning 0 lets Run go on to create the window with these values; the first test reads the
    // caption and the 800 x 600 size back from the SDL window.
    int SetWindowOptions(KitWindowOptions& Options) override {
        Options.Caption = "テスト窓";
        Options.Width = 800;
        Options.Height = 600;
        return 0;
    }
    // Counts every time the kit asks before closing. A nonzero answer (Refuse set) keeps the
    // window open and zero lets it close, as the close tests check through KeepRunning.
    int QueryClose() override {
        ++Questions;
        return Refuse ? 1 : 0;
    }
    // Body must be set before Run; calling an empty std::function throws std::bad_function_call.
    void MainRoutine() override { Body(*this); }

    std::function<void(TestWindow&)> Body;
    int Questions = 0;
    bool Refuse = false;
};

struct RecordingSink : IKitMouseEvents {
    // Each event becomes one string of type, position, button and wheel, so a whole sequence can
    // be compared with one vector equality; a left press at 5,6 is recorded as 1:5,6 b1 w0.
    void OnMouseEvent(const KitMouseEvent& E) override {
        Seen.push_back(std::to_string(E.Type) + ":" + std::to_string(E.X) + "," + std::to_string(E.Y) + " b" +
                       std::to_string(E.Button) + " w" + std::to_string(E.Wheel));
    }
    std::vector<std::string> Seen;
};

// Runs the window's thread body in a thread of its own, as the kit's thread
// manager does, and answers its result.
int RunInThread(TestWindow& Window) {
    // Result is captured by reference; the join before returning keeps Window and Result alive for
    // the thread's whole run.
    int Result = -1;
    std::thread Thread([&] { Result = Window.Run(); });
    Thread.join();
    return Result;
}

void Push(const SDL_Event& Event) {
    // SDL_PushEvent takes a non-const pointer, hence the local copy. The ASSERT leaves only Push
    // on failure, not the calling test body.
    SDL_Event Copy = Event;
    ASSERT_EQ(SDL_PushEvent(&Copy), 1) << SDL_GetError();
}

SDL_Event WindowEvent(Uint32 Id, Uint8 What) {
    // Zero-initialised so that fields the caller does not set, such as data1 and data2, hold no
    // garbage.
    SDL_Event E{};
    E.type = SDL_WINDOWEVENT;
    E.window.windowID = Id;
    E.window.event = What;
    return E;
}

class AppWindowTest : public testing::Test {
protected:
    // The last setenv argument 0 keeps a driver already chosen in the environment; otherwise the
    // dummy driver lets windows be created with no display attached.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }
};

TEST_F(AppWindowTest, WindowLivesInItsThreadWithCaptionSizeAndPresentation) {
    TestWindow Window;
    bool Ran = false;
    Window.Body = [&](TestWindow& W) {
        Ran = true;
        SDL_Window* Sdl = W.GetSDLWindow();
        ASSERT_NE(Sdl, nullptr);
        EXPECT_EQ(CAppBase::GetThreadWindow(), &W);
        // GetHWnd answers the SDL_Window pointer itself, cast to HWND.
        EXPECT_EQ(W.GetHWnd(), reinterpret_cast<HWND>(Sdl));
        EXPECT_STREQ(SDL_GetWindowTitle(Sdl), U8("テスト窓"));
        int Width = 0, Height = 0;
        SDL_GetWindowSize(Sdl, &Width, &Height);
        EXPECT_EQ(Width, 800);
        EXPECT_EQ(Height, 600);
        EXPECT_EQ(SDL_GetWindowFlags(Sdl) & SDL_WINDOW_RESIZABLE, 0u);

        // An application built in this thread runs in this window.
        tovrel_test::KitTestApp App(800, 600, &W);
        EXPECT_EQ(App.GetMyApp(), &W);
        CFastDraw& Draw = App.GetDraw();
        EXPECT_FALSE(Draw.IsMemoryMode());
        // A pixel drawn to the secondary buffer reaches the frame only on Present, which is
        // counted: after this one call the count is 1 and pixel 3,4 reads back the same colour.
        Draw.GetSecondary()->SetPixel(3, 4, KitRGB(1, 2, 3));
        EXPECT_EQ(Draw.Present(), 0);
        EXPECT_EQ(Draw.GetPresentCount(), 1);
        EXPECT_EQ(Draw.GetFrame().GetPixel(3, 4), KitRGB(1, 2, 3));
        EXPECT_EQ(Draw.ChangeDisplay(true), 0);
        EXPECT_TRUE(Draw.IsFullScreen());
        EXPECT_EQ(Draw.Present(), 0);
        EXPECT_TRUE(KeepRunning());
        SetMainApp(true);
    };
    // Run answers 0 once the body returns; by then the SDL window is destroyed and the kit has
    // posted its quit.
    EXPECT_EQ(RunInThread(Window), 0);
    EXPECT_TRUE(Ran);
    EXPECT_EQ(Window.GetSDLWindow(), nullptr);
    EXPECT_TRUE(IsKitQuitPosted());
    // No window object in this thread: nothing to run.
    EXPECT_FALSE(KeepRunning());
}

TEST_F(AppWindowTest, UserCloseAsksAndCloseNowDoesNot) {
    TestWindow Window;
    Window.Body = [](TestWindow& W) {
        const Uint32 Id = SDL_GetWindowID(W.GetSDLWindow());
        // With Refuse set, the close event costs one question and the window stays. Once allowed,
        // the next close event ends the run, and KeepRunning stays false on later calls.
        EXPECT_TRUE(KeepRunning());
        W.Refuse = true;
        Push(WindowEvent(Id, SDL_WINDOWEVENT_CLOSE));
        EXPECT_TRUE(KeepRunning());
        EXPECT_EQ(W.Questions, 1);
        W.Refuse = false;
        Push(WindowEvent(Id, SDL_WINDOWEVENT_CLOSE));
        EXPECT_FALSE(KeepRunning());
        EXPECT_EQ(W.Questions, 2);
        EXPECT_FALSE(KeepRunning());
    };
    RunInThread(Window);

    // CloseNow ends the run without calling QueryClose, so the question count stays 0.
    TestWindow Second;
    Second.Body = [](TestWindow& W) {
        EXPECT_TRUE(KeepRunning());
        CloseNow();
        EXPECT_FALSE(KeepRunning());
        EXPECT_EQ(W.Questions, 0);
    };
    RunInThread(Second);
}

TEST_F(AppWindowTest, AltF4AsksAsTheCloseBoxDoesAndOtherKeysDoNot) {
    // Without a window manager the keys come to the window itself, maybe
    // while no window has the keyboard focus (id 0).
    struct Case {
        const char* Name;
        SDL_Keycode Key;
        Uint16 Modifiers;
        bool OtherWindow;
        bool NoFocus;
        bool Asks;
    };
    // Three of the six cases ask, so Asked is 3 after the loop and the allowed Alt+F4 below brings
    // the count to 4. Alt on either side counts and an extra Shift does not stop it. F4 without
    // Alt, Alt with another function key, or another window's id never asks.
    const Case Cases[] = {
        {"Alt+F4", SDLK_F4, KMOD_LALT, false, false, true},
        {"right Alt+F4 without a focus", SDLK_F4, KMOD_RALT, false, true, true},
        {"Shift+Alt+F4", SDLK_F4, KMOD_LALT | KMOD_LSHIFT, false, false, true},
        {"F4 alone", SDLK_F4, KMOD_NONE, false, false, false},
        {"Alt+F5", SDLK_F5, KMOD_LALT, false, false, false},
        {"Alt+F4 of another window", SDLK_F4, KMOD_LALT, true, false, false},
    };
    TestWindow Window;
    Window.Body = [&Cases](TestWindow& W) {
        const Uint32 Id = SDL_GetWindowID(W.GetSDLWindow());
        // Called once before pushing so that each KeepRunning in the loop handles its own key
        // event.
        KeepRunning();  // whatever the driver reports on its own
        W.Refuse = true;
        int Asked = 0;
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            SDL_Event E{};
            E.type = SDL_KEYDOWN;
            // Id 0 stands for no window holding the keyboard focus; Id + 100 is a window id other
            // than this one.
            E.key.windowID = C.NoFocus ? 0 : C.OtherWindow ? Id + 100 : Id;
            E.key.state = SDL_PRESSED;
            E.key.keysym.sym = C.Key;
            E.key.keysym.scancode = SDL_GetScancodeFromKey(C.Key);
            E.key.keysym.mod = C.Modifiers;
            Push(E);
            // Every case is refused, so the window must still be running whether or not a question
            // was asked.
            EXPECT_TRUE(KeepRunning()) << "refused, the window stays";
            if (C.Asks) ++Asked;
            EXPECT_EQ(W.Questions, Asked);
        }
        // Allowed, it closes.
        W.Refuse = false;
        // Only the key, modifier and window id are set here, with no state or scancode, and the
        // key still asks.
        SDL_Event E{};
        E.type = SDL_KEYDOWN;
        E.key.windowID = Id;
        E.key.keysym.sym = SDLK_F4;
        E.key.keysym.mod = KMOD_LALT;
        Push(E);
        EXPECT_FALSE(KeepRunning());
        EXPECT_EQ(W.Questions, Asked + 1);
    };
    RunInThread(Window);
}

TEST_F(AppWindowTest, MouseEventsOfTheWindowReachTheSink) {
    TestWindow Window;
    Window.Body = [](TestWindow& W) {
        const Uint32 Id = SDL_GetWindowID(W.GetSDLWindow());
        KeepRunning();  // whatever the driver reports on its own
        RecordingSink Sink;
        // The kit reports mouse events to this sink until the sink is reset to nullptr below,
        // before Sink goes out of scope at the end of the lambda.
        SetKitMouseEvents(&Sink);

        SDL_Event E{};
        E.type = SDL_MOUSEMOTION;
        E.motion.windowID = Id;
        E.motion.x = 10;
        E.motion.y = 20;
        Push(E);
        // The same motion with another window's id must not be recorded: the expected list holds
        // one motion only.
        E.motion.windowID = Id + 100;  // another window's
        Push(E);
        E = {};
        E.type = SDL_MOUSEBUTTONDOWN;
        E.button.windowID = Id;
        E.button.button = SDL_BUTTON_LEFT;
        E.button.x = 5;
        E.button.y = 6;
        Push(E);
        E.type = SDL_MOUSEBUTTONUP;
        E.button.button = SDL_BUTTON_RIGHT;
        Push(E);
        // X1 is dropped, while left and right come out as buttons 1 and 3.
        E.button.button = SDL_BUTTON_X1;  // not one of the three
        Push(E);
        E = {};
        E.type = SDL_MOUSEWHEEL;
        E.wheel.windowID = Id;
        E.wheel.y = 1;
        Push(E);
        // The flipped direction reverses the wheel's sign: y = 1 is reported as -1.
        E.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
        Push(E);
        Push(WindowEvent(Id, SDL_WINDOWEVENT_LEAVE));
        Push(WindowEvent(Id, SDL_WINDOWEVENT_ENTER));
        Push(WindowEvent(Id, SDL_WINDOWEVENT_FOCUS_LOST));
        // One KeepRunning handles all the queued events in order; the leave, enter and focus-lost
        // window events appear as types 5, 4 and 6.
        EXPECT_TRUE(KeepRunning());
        SetKitMouseEvents(nullptr);
        EXPECT_EQ(Sink.Seen, (std::vector<std::string>{"0:10,20 b0 w0", "1:5,6 b1 w0", "2:5,6 b3 w0", "3:0,0 b0 w1",
                                                       "3:0,0 b0 w-1", "5:0,0 b0 w0", "4:0,0 b0 w0", "6:0,0 b0 w0"}));
    };
    RunInThread(Window);
}

TEST_F(AppWindowTest, FullScreenCoversTheDisplayWithoutAModeAndComesBackToItsPlace) {
    TestWindow Window;
    Window.Body = [](TestWindow& W) {
        tovrel_test::KitTestApp App(800, 600, &W);
        ASSERT_FALSE(App.GetDraw().IsMemoryMode());
        SDL_Window* Sdl = W.GetSDLWindow();
        // This is the windowed place the window must return to after each switch out of full
        // screen. The loop switches twice, so the second round must still find 70, 40.
        SDL_SetWindowPosition(Sdl, 70, 40);
        SDL_DisplayMode Before{}, After{};
        SDL_GetCurrentDisplayMode(0, &Before);
        SDL_Rect Display{};
        SDL_GetDisplayBounds(0, &Display);
        int X = 0, Y = 0, Width = 0, Height = 0;
        for (bool Full : {true, false, true, false}) {
            SCOPED_TRACE(Full);
            ASSERT_EQ(App.GetDraw().ChangeDisplay(Full), 0);
            EXPECT_EQ(App.GetDraw().GetWidth(), 800) << "the picture keeps its size";
            EXPECT_EQ(App.GetDraw().Present(), 0);
            // Lets the kit handle the window events caused by the switch before the geometry is
            // read.
            KeepRunning();
            SDL_GetWindowPosition(Sdl, &X, &Y);
            SDL_GetWindowSize(Sdl, &Width, &Height);
            // Full screen here is a borderless window covering the display bounds: SDL's
            // full-screen flag stays off and the display mode keeps its width and height.
            EXPECT_EQ(SDL_GetWindowFlags(Sdl) & SDL_WINDOW_FULLSCREEN, 0u);
            SDL_GetCurrentDisplayMode(0, &After);
            EXPECT_EQ(After.w, Before.w);
            EXPECT_EQ(After.h, Before.h);
            if (Full) {
                EXPECT_EQ(X, Display.x);
                EXPECT_EQ(Y, Display.y);
                EXPECT_EQ(Width, Display.w);
                EXPECT_EQ(Height, Display.h);
            } else {
                EXPECT_EQ(X, 70);
                EXPECT_EQ(Y, 40);
                EXPECT_EQ(Width, 800);
                EXPECT_EQ(Height, 600);
            }
        }
    };
    RunInThread(Window);
}

TEST_F(AppWindowTest, FullScreenPointerIsGivenInBackBufferPixels) {
    TestWindow Window;
    Window.Body = [](TestWindow& W) {
        tovrel_test::KitTestApp App(800, 600, &W);
        ASSERT_FALSE(App.GetDraw().IsMemoryMode());
        App.GetDraw().ChangeDisplay(true);
        KeepRunning();
        int Width = 0, Height = 0;
        SDL_GetWindowSize(W.GetSDLWindow(), &Width, &Height);
        RecordingSink Sink;
        SetKitMouseEvents(&Sink);
        SDL_Event E{};
        E.type = SDL_MOUSEMOTION;
        E.motion.windowID = SDL_GetWindowID(W.GetSDLWindow());
        // For a display of 1024 x 768, the window middle 512, 384 scales to 512 * 800 / 1024 = 400
        // and 384 * 600 / 768 = 300, the middle of the 800 x 600 picture.
        E.motion.x = Width / 2;
        E.motion.y = Height / 2;
        Push(E);
        KeepRunning();
        SetKitMouseEvents(nullptr);
        // The middle of the stretched window is the middle of the picture.
        EXPECT_EQ(Sink.Seen, std::vector<std::string>{"0:400,300 b0 w0"});
    };
    RunInThread(Window);
}

}  // namespace
