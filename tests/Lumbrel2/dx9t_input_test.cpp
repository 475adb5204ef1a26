// The framework's input device over the DirectInput stand-in, with a real
// window of the window stand-in: its start-up traces, the mouse read each
// frame (client or screen position, buttons, wheel), the focus rules and a
// controller.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "DX9TTrace.h"
#include "dinput/DInputTestHooks.h"
#include "input/DX9TInput.h"
#include "win32/gui/WinGui.h"
#include "win32/gui/WinGuiTestHooks.h"

using nsDX9T::nsInput::DX9TInput;

namespace {

// Each trace line the input device sends through the sink set in SetUp; cleared for each test and
// each step.
std::vector<std::string> Traces;
void RecordTrace(const char* Text) { Traces.push_back(Text); }

// The test window needs no handling of its own.
LRESULT CALLBACK PlainProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(Window, Message, wParam, lParam);
}

class DX9TInputTest : public testing::Test {
protected:
    // Window origin; the full-screen cursor check adds it to client coordinates.
    static constexpr int kLeft = 100, kTop = 50;

    void SetUp() override {
        // The last argument 0 keeps any video driver already chosen and sets "dummy" otherwise.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Windows and input scripts start empty, so neither a window nor a scripted failure
        // reaches the next test.
        w32gui_test::ResetWindows();
        dinput_test::Reset();
        Traces.clear();
        // Routes traces to RecordTrace; TearDown clears the sink again.
        SetDX9TTraceSink(&RecordTrace);
        WNDCLASSEXA Class{};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = PlainProc;
        Class.lpszClassName = "InputTest";
        // The class is registered again in every test, after ResetWindows.
        ASSERT_NE(RegisterClassExA(&Class), 0);
        m_Window = CreateWindowExA(0, "InputTest", "InputTest", WS_CAPTION, kLeft, kTop, 800, 600, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
        ShowWindow(m_Window, SW_SHOW);
        // Handles the show and activation messages before a test starts reading input.
        Drain();
    }
    void TearDown() override {
        SetDX9TTraceSink(nullptr);
        w32gui_test::ResetWindows();
        dinput_test::Reset();
    }

    // The player's loop takes every waiting message before a frame.
    void Drain() {
        MSG Msg{};
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&Msg);
    }
    void Frame(DX9TInput& Input, bool FullScreen = false) {
        Drain();
        // Update runs only after every queued message is dispatched, so injected events count in
        // this frame.
        Input.Update(FullScreen);
    }
    std::vector<bool> Buttons(const DX9TInput& Input) {
        std::vector<bool> out;
        // Asks for indices 0 through 8; index 8 shows that nothing past the eighth button reads as
        // pressed.
        for (unsigned char i = 0; i < 9; ++i) out.push_back(Input.GetMouseButton(i));
        return out;
    }

    HWND m_Window = nullptr;
};

TEST_F(DX9TInputTest, StartsWithoutControllersAndOnlyOnce) {
    DX9TInput Input;
    ASSERT_TRUE(Input.Init(nullptr, m_Window));
    EXPECT_TRUE(Traces.empty());
    // With no controller, the count is 0 and the state for index 0 is null.
    EXPECT_EQ(Input.GetJoystickCount(), 0u);
    EXPECT_EQ(Input.GetJoystickState(0), nullptr);
    // A second Init is refused with one trace.
    EXPECT_FALSE(Input.Init(nullptr, m_Window));
    EXPECT_EQ(Traces, std::vector<std::string>{"Failed : DX9TInput::Init Already Initialized\n"});
}

TEST_F(DX9TInputTest, EachFailingStepTracesItsTextAndFailsTheStart) {
    const struct {
        const char* call;
        const char* trace;
    } steps[] = {
        {"DirectInput8Create", "Failed : DX9TInput::Init DirectInput8Create\n"},
        {"Keyboard.CreateDevice", "Failed : DX9TInput::Init CreateDevice Keyboard\n"},
        {"Keyboard.SetDataFormat", "Failed : DX9TInput::Init SetDataFormat Keyboard\n"},
        {"Keyboard.SetCooperativeLevel", "Failed : DX9TInput::Init SetCooperativeLevel Keyboard\n"},
        {"Mouse.CreateDevice", "Failed : DX9TInput::Init CreateDevice Mouse\n"},
        {"Mouse.SetDataFormat", "Failed : DX9TInput::Init SetDataFormat Mouse\n"},
        {"Mouse.SetCooperativeLevel", "Failed : DX9TInput::Init SetCooperativeLevel Mouse\n"},
        {"EnumDevices", "Failed : DX9TInput::Init EnumDevices Joystick\n"},
        {"Joystick.SetDataFormat", "Failed : DX9TInput::Init SetDataFormat Joystick\n"},
        {"Joystick.SetCooperativeLevel", "Failed : DX9TInput::Init SetCooperativeLevel Joystick\n"},
        {"Joystick.EnumObjects", "Failed : DX9TInput::Init EnumObjects Joystick\n"},
    };
    // A pad is attached, so that its own steps run.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    // A virtual game controller with 2 axes, 4 buttons and no hats, so that Init reaches its
    // joystick steps.
    int pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(pad, 0) << SDL_GetError();
    for (const auto& step : steps) {
        dinput_test::Reset();
        Traces.clear();
        // Only the named call fails; Init returns false with that step's single trace.
        dinput_test::FailCall(step.call, DIERR_INVALIDPARAM);
        DX9TInput Input;
        EXPECT_FALSE(Input.Init(nullptr, m_Window)) << step.call;
        EXPECT_EQ(Traces, std::vector<std::string>{step.trace}) << step.call;
    }
    // A pad that cannot be opened is left out, and the start goes on.
    dinput_test::Reset();
    Traces.clear();
    // A pad whose CreateDevice fails is skipped without a trace, and Init succeeds with zero
    // controllers.
    dinput_test::FailCall("Joystick.CreateDevice", DIERR_DEVICENOTREG);
    {
        DX9TInput Input;
        EXPECT_TRUE(Input.Init(nullptr, m_Window));
        EXPECT_EQ(Input.GetJoystickCount(), 0u);
    }
    EXPECT_TRUE(Traces.empty());
    // Detached and shut down so that later tests start without the pad.
    SDL_JoystickDetachVirtual(pad);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(DX9TInputTest, MouseIsReadOncePerFrameWithTheCursorInClientOrScreenPixels) {
    DX9TInput Input;
    ASSERT_TRUE(Input.Init(nullptr, m_Window));

    w32gui_test::InjectMouseMotion(m_Window, 30, 40);
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_LEFT, true, 30, 40);
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_MIDDLE, true, 30, 40);
    w32gui_test::InjectMouseWheel(m_Window, 2);
    Frame(Input);
    POINT p{};
    Input.GetCursorPos(&p);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    // Two wheel notches read as 240, that is 120 per notch.
    EXPECT_EQ(Input.GetWheel(), 240);
    // Index 1 is the right button, 2 the middle one; nothing past 8.
    EXPECT_EQ(Buttons(Input), (std::vector<bool>{true, false, true, false, false, false, false, false, false}));

    // The wheel is movement since the last frame; outside the client area
    // the position runs negative.
    w32gui_test::InjectMouseMotion(m_Window, -20, 700);
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_MIDDLE, false, -20, 700);
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_RIGHT, true, -20, 700);
    Frame(Input);
    Input.GetCursorPos(&p);
    EXPECT_EQ(p.x, -20);
    EXPECT_EQ(p.y, 700);
    // No turn was injected since the last frame, so the wheel reads 0.
    EXPECT_EQ(Input.GetWheel(), 0);
    EXPECT_EQ(Buttons(Input), (std::vector<bool>{true, true, false, false, false, false, false, false, false}));

    // In full screen the position is the screen's.
    Frame(Input, true);
    Input.GetCursorPos(&p);
    // Screen position adds the window origin: 100 − 20 = 80 and 50 + 700 = 750.
    EXPECT_EQ(p.x, kLeft - 20);
    EXPECT_EQ(p.y, kTop + 700);
}

TEST_F(DX9TInputTest, InTheBackgroundButtonsKeepTheirStateAndTheWheelIsStill) {
    DX9TInput Input;
    ASSERT_TRUE(Input.Init(nullptr, m_Window));
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_LEFT, true, 5, 5);
    w32gui_test::InjectMouseWheel(m_Window, 1);
    Frame(Input);
    ASSERT_TRUE(Input.GetMouseButton(0));
    ASSERT_EQ(Input.GetWheel(), 120);

    w32gui_test::InjectFocus(m_Window, false);
    // A notch turned while in the background must not show up.
    w32gui_test::InjectMouseWheel(m_Window, 1);
    for (int i = 0; i < 3; ++i) {
        Frame(Input);
        EXPECT_TRUE(Input.GetMouseButton(0)) << "the last state stays";
        EXPECT_EQ(Input.GetWheel(), 0) << "no turn is invented";
    }

    // Back in front the first frame takes the mouse again, the next reads it;
    // the release that happened elsewhere shows as up.
    w32gui_test::InjectFocus(m_Window, true);
    Frame(Input);
    Frame(Input);
    // The left button reads up, though no release event was injected.
    EXPECT_FALSE(Input.GetMouseButton(0));
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_RIGHT, true, 5, 5);
    Frame(Input);
    EXPECT_TRUE(Input.GetMouseButton(1));
}

TEST_F(DX9TInputTest, AClickIntoTheWindowBringsItBackWithoutAFocusEvent) {
    DX9TInput Input;
    ASSERT_TRUE(Input.Init(nullptr, m_Window));
    w32gui_test::InjectFocus(m_Window, false);
    Frame(Input);
    // Losing the focus leaves the input device in the background and no window active.
    ASSERT_FALSE(dinput_test::IsForeground());
    ASSERT_EQ(GetActiveWindow(), nullptr);

    // The window that took the focus went away; where no window manager
    // gives it back, only the pointer comes: entering, moving, clicking.
    w32gui_test::InjectMouseMotion(m_Window, 5, 5);
    Frame(Input);
    EXPECT_FALSE(dinput_test::IsForeground()) << "a move alone is no click";
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_LEFT, true, 5, 5);
    Frame(Input);
    // The click alone brings the device to the foreground and activates the window.
    EXPECT_TRUE(dinput_test::IsForeground());
    EXPECT_EQ(GetActiveWindow(), m_Window);
    // The first frame takes the mouse again, the next sees the click.
    Frame(Input);
    EXPECT_TRUE(Input.GetMouseButton(0));
    w32gui_test::InjectMouseButton(m_Window, SDL_BUTTON_LEFT, false, 5, 5);
    Frame(Input);
    EXPECT_FALSE(Input.GetMouseButton(0));
}

TEST_F(DX9TInputTest, ControllerAxesRunFromMinusToPlusAThousand) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    {
        DX9TInput Input;
        ASSERT_TRUE(Input.Init(nullptr, m_Window));
        ASSERT_EQ(Input.GetJoystickCount(), 1u);
        // The ends of the SDL axis range map to −1000 and 1000.
        SDL_JoystickSetVirtualAxis(pad, 0, -32768);
        SDL_JoystickSetVirtualAxis(pad, 1, 32767);
        SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED);
        Frame(Input);
        const DX9TInput::JoystickState* s = Input.GetJoystickState(0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->X, -1000);
        EXPECT_EQ(s->Y, 1000);
        // Direction flags follow the sign of each axis: negative X sets Left, positive Y sets
        // Down.
        EXPECT_TRUE(s->Left);
        EXPECT_FALSE(s->Right);
        EXPECT_TRUE(s->Down);
        EXPECT_FALSE(s->Up);
        EXPECT_EQ(s->Buttons[3], 1);
        EXPECT_EQ(s->Buttons[0], 0);
        SDL_JoystickSetVirtualAxis(pad, 0, 0);
        SDL_JoystickSetVirtualAxis(pad, 1, 0);
        Frame(Input);
        // Centred axes read 0 and clear all four flags; s still points into the device and shows
        // the new frame without calling GetJoystickState again.
        EXPECT_EQ(s->X, 0);
        EXPECT_FALSE(s->Left || s->Right || s->Up || s->Down);
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(DX9TInputTest, KeyboardIsReadEveryFrame) {
    DX9TInput Input;
    ASSERT_TRUE(Input.Init(nullptr, m_Window));
    w32gui_test::InjectKey(m_Window, SDLK_SPACE, true);
    Frame(Input);
    // Space pressed through SDL reads under DIK_SPACE, and keys not pressed read false.
    EXPECT_TRUE(Input.GetKey(DIK_SPACE));
    EXPECT_FALSE(Input.GetKey(DIK_A));
}

}  // namespace
