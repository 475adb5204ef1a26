// The second player's window and message queue under SDL's dummy video driver.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ReportRecorder.h"
#include "win32/gui/WinGui.h"
#include "win32/gui/WinGuiTestHooks.h"
#include "win32/gui/WinSdlBridge.h"

namespace {

// One call to a window procedure, as recorded by either procedure below.
struct Seen {
    HWND Window;
    UINT Message;
    WPARAM wParam;
    LPARAM lParam;
};

// Shared by both procedures and the fixture; SetUp clears it so each test sees only its own calls.
std::vector<Seen> Log;
// RecordingProc's answer to WM_CLOSE: true destroys the window, false keeps it.
bool AskToCloseAnswersYes = true;

// Behaves as the player's procedure does: close asks, destroy quits.
LRESULT CALLBACK RecordingProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    // Recording before handling keeps Log in call order, so a WM_DESTROY sent from inside WM_CLOSE
    // is logged after it.
    Log.push_back({Window, Message, wParam, lParam});
    switch (Message) {
        // Quit code 0 is what Drain hands back for this procedure.
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_CLOSE:
            if (AskToCloseAnswersYes) DestroyWindow(Window);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt alone is answered here and never reaches DefWindowProcA.
            if (wParam == VK_MENU) return 0;
            break;
        default: break;
    }
    // Everything else goes to the default procedure, which the Alt+F4 test expects to turn into
    // WM_CLOSE.
    return DefWindowProcA(Window, Message, wParam, lParam);
}

LRESULT CALLBACK DefaultOnlyProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    Log.push_back({Window, Message, wParam, lParam});
    // Quit code 3 tells this procedure's quit apart from RecordingProc's 0.
    if (Message == WM_DESTROY) PostQuitMessage(3);
    return DefWindowProcA(Window, Message, wParam, lParam);
}

class WinWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Overwrite flag 0 keeps a driver the environment already chose; the dummy driver needs no
        // display.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Each test starts from the hook's reset window state, and TearDown resets it again.
        w32gui_test::ResetWindows();
        Log.clear();
        AskToCloseAnswersYes = true;
    }
    void TearDown() override { w32gui_test::ResetWindows(); }

    // Windows made in one test need different class names, since RegisterClassExA is expected to
    // succeed each time.
    HWND MakeWindow(WNDPROC Proc, const char* Name = "Lumbrel2", const char* Caption = "Lumbrel2") {
        WNDCLASSEXA Class{};
        Class.cbSize = sizeof Class;
        Class.style = CS_CLASSDC;
        Class.lpfnWndProc = Proc;
        Class.lpszClassName = Name;
        EXPECT_NE(RegisterClassExA(&Class), 0);
        // AdjustWindowRect widens the 800x600 client area to the framed size, so the client
        // rectangle comes back as exactly 800x600.
        RECT R{0, 0, 800, 600};
        EXPECT_TRUE(AdjustWindowRect(&R, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE));
        return CreateWindowExA(0, Name, Caption, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 10, 20, R.right - R.left,
                               R.bottom - R.top, nullptr, nullptr, nullptr, nullptr);
    }

    // Runs the player's loop shape until nothing is waiting; answers whether WM_QUIT came.
    bool Drain(WPARAM* QuitCode = nullptr) {
        MSG Msg{};
        // Empties the queue with PM_REMOVE; a WM_QUIT stops the loop at once, and anything behind
        // it stays queued.
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            if (Msg.message == WM_QUIT) {
                if (QuitCode) *QuitCode = Msg.wParam;
                return true;
            }
            // Translated before dispatch, in the same order as the player's loop.
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        }
        return false;
    }

    std::vector<UINT> Messages() const {
        std::vector<UINT> Out;
        for (const Seen& S : Log) Out.push_back(S.Message);
        return Out;
    }
};

TEST_F(WinWindowTest, ShownWindowIsActivatedOnceAndClosesThroughDestroyToQuit) {
    HWND Window = MakeWindow(RecordingProc);
    ASSERT_NE(Window, nullptr);
    RECT Client{};
    ASSERT_TRUE(GetClientRect(Window, &Client));
    EXPECT_EQ(Client.right, 800);
    EXPECT_EQ(Client.bottom, 600);
    ASSERT_NE(GetSdlWindow(Window), nullptr);

    ShowWindow(Window, SW_SHOW);
    UpdateWindow(Window);
    // Showing sends both activation messages straight to the procedure, before any Drain.
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE}));
    EXPECT_EQ(LOWORD(Log[1].wParam), WA_ACTIVE);
    EXPECT_EQ(GetActiveWindow(), Window);
    ShowWindow(Window, SW_SHOW);
    EXPECT_EQ(Log.size(), 2u) << "a second show activates nothing";

    Log.clear();
    // The injected close waits in the queue until Drain dispatches it; the procedure then destroys
    // the window, which posts WM_QUIT with code 0.
    w32gui_test::InjectClose(Window);
    WPARAM Code = 99;
    ASSERT_TRUE(Drain(&Code));
    EXPECT_EQ(Code, 0u);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(Window));
    // Destroying the window also drops its SDL window.
    EXPECT_EQ(GetSdlWindow(Window), nullptr);
    EXPECT_FALSE(DestroyWindow(Window)) << "a second destroy is refused, not repeated";
    MSG Msg{};
    // Drain removed the WM_QUIT, and no second one follows.
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT comes once";
}

TEST_F(WinWindowTest, RefusedCloseKeepsTheWindowAndDefaultProcedureDestroys) {
    HWND Window = MakeWindow(RecordingProc);
    ShowWindow(Window, SW_SHOW);
    AskToCloseAnswersYes = false;
    w32gui_test::InjectClose(Window);
    // With the close refused there is no WM_DESTROY, so no WM_QUIT.
    EXPECT_FALSE(Drain());
    EXPECT_TRUE(IsWindow(Window));

    // A second class name is needed, since Lumbrel2 is still registered from the first window.
    HWND Second = MakeWindow(DefaultOnlyProc, "Other");
    Log.clear();
    // DefaultOnlyProc leaves WM_CLOSE to DefWindowProcA, whose destroy makes the procedure post
    // quit code 3.
    PostMessageA(Second, WM_CLOSE, 0, 0);
    WPARAM Code = 0;
    ASSERT_TRUE(Drain(&Code));
    EXPECT_EQ(Code, 3u);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_TRUE(IsWindow(Window));
}

TEST_F(WinWindowTest, AltAloneStopsAtTheProcedureAndAltF4AsksToClose) {
    HWND Window = MakeWindow(RecordingProc);
    ShowWindow(Window, SW_SHOW);
    AskToCloseAnswersYes = false;
    Log.clear();
    w32gui_test::InjectKey(Window, SDLK_LALT, true, KMOD_LALT);
    // F4 is injected with the left Alt modifier held, so it arrives as a system key.
    w32gui_test::InjectKey(Window, SDLK_F4, true, KMOD_LALT);
    w32gui_test::InjectKey(Window, SDLK_a, true);
    EXPECT_FALSE(Drain());
    // Alt alone gives one WM_SYSKEYDOWN and stops there; Alt+F4 gives another, which the default
    // procedure turns into a WM_CLOSE that is refused here; plain a gives a WM_KEYDOWN.
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_CLOSE, WM_KEYDOWN}));
    EXPECT_EQ(Log[0].wParam, VK_MENU);
    EXPECT_EQ(Log[1].wParam, VK_F4);
    // Bit 29 of a key message's lParam is the context code that marks Alt as held.
    EXPECT_NE(DWORD(Log[1].lParam) & (1u << 29), 0u);
    // Letters arrive as their upper-case virtual-key code.
    EXPECT_EQ(Log[3].wParam, WPARAM('A'));
}

TEST_F(WinWindowTest, FocusAndMouseEventsReachTheProcedure) {
    HWND Window = MakeWindow(RecordingProc);
    ShowWindow(Window, SW_SHOW);
    Log.clear();
    // Losing focus sends WM_ACTIVATE inactive and then WM_ACTIVATEAPP FALSE; regaining it sends
    // the two in the opposite order.
    w32gui_test::InjectFocus(Window, false);
    w32gui_test::InjectFocus(Window, false);  // already inactive: nothing more
    w32gui_test::InjectFocus(Window, true);
    w32gui_test::InjectMouseMotion(Window, 30, 40);
    w32gui_test::InjectMouseButton(Window, SDL_BUTTON_LEFT, true, 31, 41);
    w32gui_test::InjectMouseButton(Window, SDL_BUTTON_RIGHT, true, 31, 41);
    w32gui_test::InjectMouseButton(Window, SDL_BUTTON_RIGHT, false, 31, 41);
    w32gui_test::InjectMouseButton(Window, SDL_BUTTON_MIDDLE, true, 31, 41);
    w32gui_test::InjectMouseWheel(Window, -2);
    // Ten queued messages: two for the loss, none for the repeated loss, two for the gain, one
    // move, four button changes and one wheel.
    EXPECT_EQ(w32gui_test::QueuedMessages().size(), 10u);
    EXPECT_FALSE(Drain());
    ASSERT_EQ(Messages(),
              (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP, WM_ACTIVATEAPP, WM_ACTIVATE, WM_MOUSEMOVE, WM_LBUTTONDOWN,
                                 WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MOUSEWHEEL}));
    EXPECT_EQ(LOWORD(Log[0].wParam), WA_INACTIVE);
    EXPECT_EQ(Log[1].wParam, WPARAM(FALSE));
    EXPECT_EQ(LOWORD(Log[3].wParam), WA_ACTIVE);
    EXPECT_EQ(GET_X_LPARAM(Log[4].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(Log[4].lParam), 40);
    EXPECT_EQ(GET_X_LPARAM(Log[5].lParam), 31);
    // The left button was pressed earlier and never released, so later button messages carry
    // MK_LBUTTON.
    EXPECT_EQ(Log[6].wParam & MK_LBUTTON, MK_LBUTTON) << "the left button is still held";
    // Two notches down give a delta of -2 * WHEEL_DELTA.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Log[9].wParam), -2 * WHEEL_DELTA);

    POINT P{};
    // The cursor follows the last injected position, so its screen position converted back to
    // client coordinates yields 31, 41.
    ASSERT_TRUE(GetCursorPos(&P));
    ASSERT_TRUE(ScreenToClient(Window, &P));
    EXPECT_EQ(P.x, 31);
    EXPECT_EQ(P.y, 41);
}

TEST_F(WinWindowTest, WindowRectanglesRoundTripThroughSetWindowPos) {
    HWND Window = MakeWindow(RecordingProc);
    ShowWindow(Window, SW_SHOW);
    RECT Desktop{};
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &Desktop));
    EXPECT_GT(Desktop.right, 0);
    // The desktop window's width matches the screen metric.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Desktop.right - Desktop.left);

    Log.clear();
    // WS_POPUP has no frame, so the window rectangle below equals the requested 640x480 size.
    SetWindowLongA(Window, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(DWORD(GetWindowLongA(Window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(SetWindowPos(Window, HWND_NOTOPMOST, 50, 60, 640, 480, SWP_SHOWWINDOW));
    RECT R{};
    ASSERT_TRUE(GetWindowRect(Window, &R));
    EXPECT_EQ(R.left, 50);
    EXPECT_EQ(R.top, 60);
    EXPECT_EQ(R.right - R.left, 640);
    EXPECT_EQ(R.bottom - R.top, 480);
    ASSERT_FALSE(Log.empty());
    // The first call after the move is WM_SIZE, with the width in the low word and the height in
    // the high word of lParam.
    EXPECT_EQ(Log[0].Message, UINT(WM_SIZE));
    EXPECT_EQ(LOWORD(uintptr_t(Log[0].lParam)), 640);
    EXPECT_EQ(HIWORD(uintptr_t(Log[0].lParam)), 480);
    for (const Seen& S : Log) EXPECT_NE(S.Message, UINT(WM_ACTIVATE)) << "only the first show activates";
}

TEST_F(WinWindowTest, CaptionIsShownAsUtf8) {
    HWND Window = MakeWindow(RecordingProc, "Lumbrel2", "終了しますか？");
    ASSERT_NE(Window, nullptr);
    // The title is expected in the UTF-8 form of the caption, as the U8 literal spells it.
    EXPECT_STREQ(SDL_GetWindowTitle(GetSdlWindow(Window)), U8("終了しますか？"));
    ASSERT_TRUE(SetWindowTextA(Window, "確認"));
    EXPECT_STREQ(SDL_GetWindowTitle(GetSdlWindow(Window)), U8("確認"));
}

TEST_F(WinWindowTest, UnknownClassAndStaleHandlesAreRefused) {
    EXPECT_EQ(CreateWindowExA(0, "Missing", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    // A class that was never registered makes creation fail with this error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
    // A handle value not obtained from CreateWindowExA; every call on it is refused.
    HWND Stale = reinterpret_cast<HWND>(uintptr_t(0x12345));
    RECT R{};
    EXPECT_FALSE(GetWindowRect(Stale, &R));
    EXPECT_FALSE(ShowWindow(Stale, SW_SHOW));
    EXPECT_FALSE(PostMessageA(Stale, WM_CLOSE, 0, 0));
    // Dispatching a null message answers 0.
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
}

}  // namespace
