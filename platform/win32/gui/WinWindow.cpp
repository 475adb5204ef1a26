/*
 * Emulates Win32 windows, window classes and the posted-message queue on top of SDL2 windows, for
 * one process. A single heap-held WindowSystem holds every registered class, every window record
 * keyed by its handle value, the FIFO of posted messages, the pending quit, the active window, the
 * last cursor position and the event observers, all behind one recursive mutex. PumpSdlEvents
 * polls SDL and hands each event to the observers and then to Translate, which turns it into
 * posted messages. PeekMessageA and GetMessageA pump first, then take the first matching message,
 * and give WM_QUIT only when nothing else matches. DispatchMessageA and SendMessageA call the
 * window procedure on the calling thread. ShowWindow, DestroyWindow and SetWindowPos send some
 * messages directly instead of posting them.
 */
#include "win32/gui/WinWindow.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdl/WindowLoss.h"
#include "win32/CodePage.h"
#include "win32/WinTime.h"
#include "win32/gui/SdlStartup.h"
#include "win32/gui/WinGuiTestHooks.h"
#include "win32/gui/WinSdlBridge.h"

namespace {

// What RegisterClassExA stores under a class name; only Proc is copied into each window at
// creation.
struct WindowClass {
    WNDPROC Proc = nullptr;
    HINSTANCE Instance = nullptr;
    UINT Style = 0;
};

// Per-window state. Destroying is set as soon as DestroyWindow starts, so later events and a
// second destroy are refused. LastWidth and LastHeight hold the last size reported through
// WM_SIZE, and repeats of that size are dropped.
struct WindowRecord {
    HWND Handle = nullptr;
    SDL_Window* Sdl = nullptr;
    Uint32 SdlId = 0;
    WNDPROC Proc = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    bool Visible = false;
    bool Active = false;
    bool ActivatedByShow = false;
    bool Destroying = false;
    int LastWidth = 0;
    int LastHeight = 0;
};

// The desktop is no SDL window; its handle only answers GetWindowRect.
HWND const DesktopHandle = reinterpret_cast<HWND>(uintptr_t(0x8));

// Process-wide state; every member is read and written under Lock.
struct WindowSystem {
    std::recursive_mutex Lock;
    std::map<std::string, WindowClass> Classes;
    // Keyed by the numeric handle value, so a handle that was never issued, or is already erased,
    // finds nothing.
    std::map<uintptr_t, WindowRecord> Windows;
    // Handles go 0x100, 0x104, 0x108 and so on, are never reused, and never collide with
    // DesktopHandle.
    uintptr_t NextHandle = 0x100;
    std::deque<MSG> Queue;
    // WM_QUIT is a flag, not a queue entry, so at most one is pending and the last posted code
    // wins.
    bool QuitPosted = false;
    int QuitCode = 0;
    HWND Active = nullptr;
    // Ids come from NextObserver, so iterating the map visits observers in the order they were
    // added.
    std::map<int, SdlEventObserver> Observers;
    int NextObserver = 1;
    // Last pointer position in screen coordinates, rebuilt from each motion or button event.
    POINT CursorScreen{0, 0};
    WORD Buttons = 0;  // MK_ flags of the buttons held
};

// Created on the first call; a function-local static is initialised once even if several threads
// race.
WindowSystem& System() {
    static WindowSystem* S = new WindowSystem;  // outlives every static destructor that might post
    return *S;
}

// The caller must hold Lock. The pointer stays valid until that entry is erased, and records that
// are being destroyed are still found.
WindowRecord* Find(HWND Window) {
    auto& S = System();
    auto It = S.Windows.find(reinterpret_cast<uintptr_t>(Window));
    if (It == S.Windows.end()) return nullptr;
    return &It->second;
}

// Linear scan over all windows; the caller must hold Lock.
WindowRecord* FindBySdlId(Uint32 Id) {
    for (auto& [Key, Rec] : System().Windows)
        if (Rec.SdlId == Id) return &Rec;
    return nullptr;
}

// The hints are set on every call, even when video is already running. A failed init returns
// false, and CreateWindowExA reports it as ERROR_NOT_ENOUGH_MEMORY.
bool EnsureVideo() {
    // Among them: closing the last window is no quit. SDL reads that when
    // the close comes, whoever started the video.
    SetSdlHints();
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

WNDPROC ProcOf(HWND Window) {
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = Find(Window);
    return Rec ? Rec->Proc : nullptr;
}

// ProcOf's guard is released before the procedure runs, but a caller that already holds Lock still
// holds it during the call. An unknown handle returns 0 and calls nothing.
LRESULT Send(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    WNDPROC Proc = ProcOf(Window);
    return Proc ? Proc(Window, Message, wParam, lParam) : 0;
}

// Time and cursor position are stamped at post time, not at dispatch. The lock is recursive
// because Translate and Activate call this while already holding it.
void Post(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    auto& S = System();
    std::lock_guard Guard(S.Lock);
    MSG Msg{};
    Msg.hwnd = Window;
    Msg.message = Message;
    Msg.wParam = wParam;
    Msg.lParam = lParam;
    Msg.time = timeGetTime();
    Msg.pt = S.CursorScreen;
    S.Queue.push_back(Msg);
}

// Held mouse buttons plus Shift and Ctrl. For example, the left button held with Shift down gives
// MK_LBUTTON | MK_SHIFT.
WORD KeyFlags(Uint16 Mod) {
    WORD Flags = System().Buttons;
    if (Mod & KMOD_SHIFT) Flags |= MK_SHIFT;
    if (Mod & KMOD_CTRL) Flags |= MK_CONTROL;
    return Flags;
}

// Letters map to uppercase ASCII: SDLK_c gives 'A' + 2 = 'C'. Keypad 5 gives VK_NUMPAD0 + 1 + 4 =
// VK_NUMPAD5. Keypad 0 is handled on its own because SDL numbers it after keypad 9. Unmapped keys
// return 0, and Translate drops them.
WPARAM VirtualKey(const SDL_Keysym& Key) {
    SDL_Keycode K = Key.sym;
    if (K >= SDLK_a && K <= SDLK_z) return WPARAM('A' + (K - SDLK_a));
    if (K >= SDLK_0 && K <= SDLK_9) return WPARAM('0' + (K - SDLK_0));
    if (K >= SDLK_F1 && K <= SDLK_F12) return VK_F1 + WPARAM(K - SDLK_F1);
    if (K >= SDLK_KP_1 && K <= SDLK_KP_9) return VK_NUMPAD0 + 1 + WPARAM(K - SDLK_KP_1);
    switch (K) {
        case SDLK_KP_0: return VK_NUMPAD0;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        default: return 0;
    }
}

// Called under Lock from Translate. The old window is told first, with the new handle in lParam.
// WM_ACTIVATEAPP TRUE is posted only when no window was active before. Then WA_ACTIVE follows,
// with the previous handle in lParam. Everything is posted, so procedures see it only at dispatch.
void Activate(WindowRecord& Rec) {
    auto& S = System();
    HWND Previous = S.Active;
    if (Previous && Previous != Rec.Handle) {
        if (WindowRecord* Old = Find(Previous)) {
            Old->Active = false;
            Post(Previous, WM_ACTIVATE, WA_INACTIVE, LPARAM(Rec.Handle));
        }
    }
    HWND Handle = Rec.Handle;
    Rec.Active = true;
    S.Active = Handle;
    if (!Previous) Post(Handle, WM_ACTIVATEAPP, TRUE, 0);
    Post(Handle, WM_ACTIVATE, WA_ACTIVE, LPARAM(Previous));
}

// Clears S.Active only if this window held it, but always posts both the WA_INACTIVE and the
// WM_ACTIVATEAPP FALSE messages.
void Deactivate(WindowRecord& Rec) {
    auto& S = System();
    Rec.Active = false;
    if (S.Active == Rec.Handle) S.Active = nullptr;
    Post(Rec.Handle, WM_ACTIVATE, WA_INACTIVE, 0);
    Post(Rec.Handle, WM_ACTIVATEAPP, FALSE, 0);
}

// Event types that carry no window give 0, which matches no record; Translate then falls back to
// the active window, but only for keys.
Uint32 EventWindowId(const SDL_Event& E) {
    switch (E.type) {
        case SDL_WINDOWEVENT: return E.window.windowID;
        case SDL_MOUSEMOTION: return E.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return E.button.windowID;
        case SDL_MOUSEWHEEL: return E.wheel.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return E.key.windowID;
        default: return 0;
    }
}

// Screen point = window position + event point. A window at (100,50) with motion at (10,20) gives
// (110,70).
void TrackCursor(WindowRecord& Rec, int X, int Y) {
    int WX = 0, WY = 0;
    SDL_GetWindowPosition(Rec.Sdl, &WX, &WY);
    System().CursorScreen = POINT{LONG(WX + X), LONG(WY + Y)};
}

// Holds Lock for the whole translation and only posts, so no window procedure runs from here.
void Translate(const SDL_Event& E) {
    auto& S = System();
    std::lock_guard Guard(S.Lock);
    if (E.type == SDL_QUIT) {
        // A quit request asks the window to close, once.
        for (const MSG& M : S.Queue)
            if (M.message == WM_CLOSE) return;
        // With no active window, the close goes to the window with the lowest handle, because the
        // map is ordered by handle.
        HWND Target = S.Active;
        if (!Target && !S.Windows.empty()) Target = S.Windows.begin()->second.Handle;
        if (Target) Post(Target, WM_CLOSE, 0, 0);
        return;
    }
    WindowRecord* Rec = FindBySdlId(EventWindowId(E));
    if (!Rec && (E.type == SDL_KEYDOWN || E.type == SDL_KEYUP)) Rec = Find(S.Active);
    // A window that is being destroyed gets no more messages from SDL events.
    if (!Rec || Rec->Destroying) return;
    HWND H = Rec->Handle;
    switch (E.type) {
        case SDL_WINDOWEVENT:
            switch (E.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!Rec->Active) Activate(*Rec);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (Rec->Active) Deactivate(*Rec);
                    break;
                case SDL_WINDOWEVENT_CLOSE: Post(H, WM_CLOSE, 0, 0); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // SDL may report one resize as both SIZE_CHANGED and RESIZED; comparing with
                    // the last size turns such a pair into a single WM_SIZE.
                    if (E.window.data1 != Rec->LastWidth || E.window.data2 != Rec->LastHeight) {
                        Rec->LastWidth = E.window.data1;
                        Rec->LastHeight = E.window.data2;
                        Post(H, WM_SIZE, SIZE_RESTORED, MAKELPARAM(E.window.data1, E.window.data2));
                    }
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: Post(H, WM_SIZE, SIZE_MINIMIZED, 0); break;
                case SDL_WINDOWEVENT_RESTORED:
                    // The restore event carries no size, so the last reported one is used.
                    Post(H, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Rec->LastWidth, Rec->LastHeight));
                    break;
                case SDL_WINDOWEVENT_MOVED: Post(H, WM_MOVE, 0, MAKELPARAM(E.window.data1, E.window.data2)); break;
                // Only Visible follows SDL here; the WS_VISIBLE bit in Style is left as it is.
                case SDL_WINDOWEVENT_SHOWN: Rec->Visible = true; break;
                case SDL_WINDOWEVENT_HIDDEN: Rec->Visible = false; break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            TrackCursor(*Rec, E.motion.x, E.motion.y);
            Post(H, WM_MOUSEMOVE, KeyFlags(SDL_GetModState()), MAKELPARAM(E.motion.x, E.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool Down = E.type == SDL_MOUSEBUTTONDOWN;
            UINT Msg = 0;
            WORD Flag = 0;
            WORD X = 0;
            switch (E.button.button) {
                case SDL_BUTTON_LEFT:
                    Msg = Down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                    Flag = MK_LBUTTON;
                    break;
                case SDL_BUTTON_RIGHT:
                    Msg = Down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                    Flag = MK_RBUTTON;
                    break;
                case SDL_BUTTON_MIDDLE:
                    Msg = Down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                    Flag = MK_MBUTTON;
                    break;
                case SDL_BUTTON_X1:
                    Msg = Down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
                    Flag = MK_XBUTTON1;
                    X = XBUTTON1;
                    break;
                case SDL_BUTTON_X2:
                    Msg = Down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
                    Flag = MK_XBUTTON2;
                    X = XBUTTON2;
                    break;
                // Other buttons are ignored entirely, and Buttons is left unchanged.
                default: return;
            }
            // Buttons is updated before KeyFlags is read, so a down message carries its own button
            // flag and an up message no longer does.
            if (Down) S.Buttons |= Flag;
            else S.Buttons &= WORD(~Flag);
            // A click into a window activates it, also where no window manager
            // sends the focus back.
            if (Down && !Rec->Active) Activate(*Rec);
            TrackCursor(*Rec, E.button.x, E.button.y);
            // The high word names the X button (XBUTTON1 or XBUTTON2); it stays 0 for the other
            // buttons.
            WPARAM W = KeyFlags(SDL_GetModState()) | (WPARAM(X) << 16);
            Post(H, Msg, W, MAKELPARAM(E.button.x, E.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel is inverted so up is always positive. Horizontal-only scrolling
            // leaves Notches at 0 and posts nothing.
            int Notches = E.wheel.y;
            if (E.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) Notches = -Notches;
            if (Notches == 0) break;
            // One notch up puts 120 (WHEEL_DELTA) in the high word. One notch down gives -120,
            // stored as 0xFF88. lParam carries screen coordinates, not client coordinates.
            WPARAM W = KeyFlags(SDL_GetModState()) | (WPARAM(WORD(SHORT(Notches * WHEEL_DELTA))) << 16);
            Post(H, WM_MOUSEWHEEL, W, MAKELPARAM(S.CursorScreen.x, S.CursorScreen.y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            WPARAM Vk = VirtualKey(E.key.keysym);
            if (!Vk) break;
            bool Down = E.type == SDL_KEYDOWN;
            // Alt counts as held when the modifier is down or the key itself is Alt.
            bool Alt = (E.key.keysym.mod & KMOD_ALT) != 0 || Vk == VK_MENU;
            bool Sys = Alt || Vk == VK_F1 + 9;  // F10 is a system key too
            UINT Msg = Down ? (Sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (Sys ? WM_SYSKEYUP : WM_KEYUP);
            // Repeat count 1 in bits 0-15, and the low byte of the SDL scancode in bits 16-23.
            DWORD L = 1 | (DWORD(E.key.keysym.scancode & 0xFF) << 16);
            // Bit 29 is set for any key pressed with Alt held; the Alt key itself gets it only on
            // release. For example, Alt+F4 down gives WM_SYSKEYDOWN with bit 29, which
            // DefWindowProcA turns into WM_CLOSE.
            if (Alt && Vk != VK_MENU) L |= 1u << 29;
            if (Alt && Vk == VK_MENU && !Down) L |= 1u << 29;
            if (Down && E.key.repeat) L |= 1u << 30;
            // A release sets bits 30 and 31; a repeated press sets only bit 30.
            if (!Down) L |= 3u << 30;
            // Going through int32_t sign-extends bit 31 into a 64-bit LPARAM.
            Post(H, Msg, Vk, LPARAM(intptr_t(int32_t(L))));
            break;
        }
        default: break;
    }
}

// A null Window matches every window, and a 0,0 range matches every message.
bool Matches(const MSG& M, HWND Window, UINT Min, UINT Max) {
    if (Window && M.hwnd != Window) return false;
    if (Min == 0 && Max == 0) return true;
    return M.message >= Min && M.message <= Max;
}

// The size is read back from SDL, and the message is sent, not posted, so the procedure sees the
// new size before SetWindowPos returns. Recording it first makes Translate drop the SDL resize
// event that follows.
void SendSizeIfChanged(WindowRecord& Rec) {
    int W = 0, H = 0;
    SDL_GetWindowSize(Rec.Sdl, &W, &H);
    if (W == Rec.LastWidth && H == Rec.LastHeight) return;
    Rec.LastWidth = W;
    Rec.LastHeight = H;
    HWND Handle = Rec.Handle;
    Send(Handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(W, H));
}

}  // namespace

// Class names are compared exactly, as std::string. Each success takes the next atom from 0xC000
// upward; the counter is never reset, not even by ResetWindows. Every failure returns 0.
WORD RegisterClassExA(const WNDCLASSEXA* Class) {
    if (!Class || !Class->lpszClassName || !Class->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& S = System();
    std::lock_guard Guard(S.Lock);
    std::string Name = Class->lpszClassName;
    if (S.Classes.count(Name)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    S.Classes[Name] = WindowClass{Class->lpfnWndProc, Class->hInstance, Class->style};
    static WORD NextAtom = 0xC000;
    return NextAtom++;
}

// Windows already created from the class keep their procedure.
BOOL UnregisterClassA(LPCSTR ClassName, HINSTANCE) {
    auto& S = System();
    std::lock_guard Guard(S.Lock);
    if (!ClassName || !S.Classes.erase(ClassName)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

// Parent, menu, instance and creation parameter are ignored.
HWND CreateWindowExA(DWORD ExStyle, LPCSTR ClassName, LPCSTR WindowName, DWORD Style, int X, int Y, int Width,
                     int Height, HWND, HMENU, HINSTANCE, LPVOID) {
    auto& S = System();
    HWND Handle = nullptr;
    {
        std::lock_guard Guard(S.Lock);
        auto Class = ClassName ? S.Classes.find(ClassName) : S.Classes.end();
        if (Class == S.Classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (!EnsureVideo()) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // CW_USEDEFAULT in X leaves both X and Y to SDL. CW_USEDEFAULT in Width makes the window
        // 640x480 through the checks below, and any other size below 1 is replaced on its own
        // axis.
        if (X == CW_USEDEFAULT) X = Y = SDL_WINDOWPOS_UNDEFINED;
        if (Width == CW_USEDEFAULT) Width = Height = 0;
        if (Width < 1) Width = 640;
        if (Height < 1) Height = 480;
        // The window always starts hidden; WS_VISIBLE is honoured through ShowWindow after the
        // lock is released, so its activation messages can be sent.
        Uint32 Flags = SDL_WINDOW_HIDDEN;
        // Only a popup without a caption is borderless.
        if ((Style & WS_POPUP) && !(Style & WS_CAPTION)) Flags |= SDL_WINDOW_BORDERLESS;
        // The title is CP932 text and is converted to UTF-8 for SDL.
        std::string Caption = Cp932ToUtf8(WindowName ? WindowName : "");
        SDL_Window* Sdl = SDL_CreateWindow(Caption.c_str(), X, Y, Width, Height, Flags);
        if (!Sdl) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        uintptr_t Key = S.NextHandle;
        S.NextHandle += 4;
        Handle = reinterpret_cast<HWND>(Key);
        WindowRecord Rec;
        Rec.Handle = Handle;
        Rec.Sdl = Sdl;
        Rec.SdlId = SDL_GetWindowID(Sdl);
        WatchWindowLoss(Sdl);
        Rec.Proc = Class->second.Proc;
        // WS_VISIBLE is stripped so that Style shows it only once the window has really been
        // shown.
        Rec.Style = Style & ~DWORD(WS_VISIBLE);
        Rec.ExStyle = ExStyle;
        // Starting from SDL's actual size means a first resize event with that same size posts no
        // WM_SIZE.
        SDL_GetWindowSize(Sdl, &Rec.LastWidth, &Rec.LastHeight);
        S.Windows[Key] = Rec;
    }
    if (Style & WS_VISIBLE) ShowWindow(Handle, SW_SHOW);
    return Handle;
}

// Works in two phases. Setting Destroying under the lock makes a nested or concurrent destroy fail
// and stops event translation. WM_DESTROY is then sent while the record still exists, and only
// afterwards are the SDL window, the record and the queued messages removed.
BOOL DestroyWindow(HWND Window) {
    auto& S = System();
    {
        std::lock_guard Guard(S.Lock);
        WindowRecord* Rec = Find(Window);
        if (!Rec || Rec->Destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        Rec->Destroying = true;
    }
    Send(Window, WM_DESTROY, 0, 0);
    std::lock_guard Guard(S.Lock);
    // The lookup is repeated because the procedure may have changed the map.
    WindowRecord* Rec = Find(Window);
    if (Rec) {
        // A display whose connection was lost is left as it is.
        if (!IsDisplayLost()) SDL_DestroyWindow(Rec->Sdl);
        ForgetWindowLoss(Rec->Sdl);
        S.Windows.erase(reinterpret_cast<uintptr_t>(Window));
    }
    if (S.Active == Window) S.Active = nullptr;
    // Messages already posted to the window are discarded, so none is retrieved after it is gone.
    for (auto It = S.Queue.begin(); It != S.Queue.end();) It = It->hwnd == Window ? S.Queue.erase(It) : It + 1;
    return TRUE;
}

// Returns FALSE as soon as destruction has started, even before WM_DESTROY has returned.
BOOL IsWindow(HWND Window) {
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = Find(Window);
    return Rec && !Rec->Destroying;
}

// Returns the visibility held before the call. Hiding does not deactivate the window. Minimizing
// shows the window but returns before the activation below.
BOOL ShowWindow(HWND Window, int Command) {
    auto& S = System();
    std::unique_lock Guard(S.Lock);
    WindowRecord* Rec = Find(Window);
    if (!Rec) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL WasVisible = Rec->Visible ? TRUE : FALSE;
    switch (Command) {
        case SW_HIDE:
            SDL_HideWindow(Rec->Sdl);
            Rec->Visible = false;
            Rec->Style &= ~DWORD(WS_VISIBLE);
            return WasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            SDL_ShowWindow(Rec->Sdl);
            SDL_MinimizeWindow(Rec->Sdl);
            Rec->Visible = true;
            Rec->Style |= WS_VISIBLE;
            return WasVisible;
        default:
            SDL_ShowWindow(Rec->Sdl);
            if (Command == SW_RESTORE) SDL_RestoreWindow(Rec->Sdl);
            Rec->Visible = true;
            Rec->Style |= WS_VISIBLE;
            break;
    }
    // Windows activates a top-level window the first time it is shown, even
    // where no window manager would ever send a focus event.
    if (Rec->ActivatedByShow || Rec->Active) {
        Rec->ActivatedByShow = true;
        return WasVisible;
    }
    // ActivatedByShow is set even when the window was already active, so later shows skip
    // activation.
    Rec->ActivatedByShow = true;
    Rec->Active = true;
    HWND Previous = S.Active;
    S.Active = Window;
    WindowRecord* Old = Previous && Previous != Window ? Find(Previous) : nullptr;
    if (Old) Old->Active = false;
    // The activation messages are sent after unlocking, in a fixed order: the old window, then
    // WM_ACTIVATEAPP, then WA_ACTIVE. Unlike Activate, WM_ACTIVATEAPP is sent whether or not
    // another window was active.
    Guard.unlock();
    if (Old) Send(Previous, WM_ACTIVATE, WA_INACTIVE, LPARAM(Window));
    Send(Window, WM_ACTIVATEAPP, TRUE, 0);
    Send(Window, WM_ACTIVATE, WA_ACTIVE, 0);
    return WasVisible;
}

// Nothing is painted; the result only tells whether the handle is a live window.
BOOL UpdateWindow(HWND Window) { return IsWindow(Window); }

BOOL SetWindowTextA(HWND Window, LPCSTR Text) {
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = Find(Window);
    if (!Rec) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SDL_SetWindowTitle(Rec->Sdl, Cp932ToUtf8(Text ? Text : "").c_str());
    return TRUE;
}

HWND GetDesktopWindow() { return DesktopHandle; }

// The foreground window and the focus both answer with the same active window.
HWND GetActiveWindow() {
    std::lock_guard Guard(System().Lock);
    return System().Active;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }
HWND GetFocus() { return GetActiveWindow(); }

// For the desktop, the answer is display 0's bounds, and video may be started. A 1920x1080 display
// at the origin gives {0,0,1920,1080}. For a window, the size is SDL's window size, so this and
// GetClientRect differ only in origin.
BOOL GetWindowRect(HWND Window, RECT* Rect) {
    if (!Rect) return FALSE;
    std::lock_guard Guard(System().Lock);
    if (Window == DesktopHandle) {
        SDL_Rect Bounds{0, 0, 0, 0};
        if (!EnsureVideo() || SDL_GetDisplayBounds(0, &Bounds) != 0) return FALSE;
        *Rect = RECT{Bounds.x, Bounds.y, Bounds.x + Bounds.w, Bounds.y + Bounds.h};
        return TRUE;
    }
    WindowRecord* Rec = Find(Window);
    if (!Rec) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int X = 0, Y = 0, W = 0, H = 0;
    SDL_GetWindowPosition(Rec->Sdl, &X, &Y);
    SDL_GetWindowSize(Rec->Sdl, &W, &H);
    *Rect = RECT{X, Y, X + W, Y + H};
    return TRUE;
}

BOOL GetClientRect(HWND Window, RECT* Rect) {
    if (!Rect) return FALSE;
    if (Window == DesktopHandle) {
        RECT R;
        if (!GetWindowRect(Window, &R)) return FALSE;
        *Rect = RECT{0, 0, R.right - R.left, R.bottom - R.top};
        return TRUE;
    }
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = Find(Window);
    if (!Rec) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int W = 0, H = 0;
    SDL_GetWindowSize(Rec->Sdl, &W, &H);
    *Rect = RECT{0, 0, W, H};
    return TRUE;
}

// The rectangle is left unchanged, in keeping with a window rectangle whose size equals the client
// size.
BOOL AdjustWindowRect(RECT* Rect, DWORD, BOOL) { return Rect ? TRUE : FALSE; }
BOOL AdjustWindowRectEx(RECT* Rect, DWORD, BOOL, DWORD) { return Rect ? TRUE : FALSE; }

// Sizes are clamped to at least 1. Of the z-order values, only topmost and not-topmost have any
// effect. Showing or hiding runs after the lock is released, and SWP_SHOWWINDOW wins when both
// flags are given.
BOOL SetWindowPos(HWND Window, HWND InsertAfter, int X, int Y, int Width, int Height, UINT Flags) {
    {
        std::lock_guard Guard(System().Lock);
        WindowRecord* Rec = Find(Window);
        if (!Rec) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (!(Flags & SWP_NOSIZE)) SDL_SetWindowSize(Rec->Sdl, Width < 1 ? 1 : Width, Height < 1 ? 1 : Height);
        if (!(Flags & SWP_NOMOVE)) SDL_SetWindowPosition(Rec->Sdl, X, Y);
        if (!(Flags & SWP_NOZORDER)) {
            if (InsertAfter == HWND_TOPMOST) SDL_SetWindowAlwaysOnTop(Rec->Sdl, SDL_TRUE);
            else if (InsertAfter == HWND_NOTOPMOST) SDL_SetWindowAlwaysOnTop(Rec->Sdl, SDL_FALSE);
        }
        SendSizeIfChanged(*Rec);
    }
    if (Flags & SWP_SHOWWINDOW) ShowWindow(Window, SW_SHOW);
    else if (Flags & SWP_HIDEWINDOW) ShowWindow(Window, SW_HIDE);
    return TRUE;
}

// The repaint flag is ignored.
BOOL MoveWindow(HWND Window, int X, int Y, int Width, int Height, BOOL) {
    return SetWindowPos(Window, nullptr, X, Y, Width, Height, SWP_NOZORDER);
}

// Only GWL_STYLE and GWL_EXSTYLE are served; any other index answers 0 with
// ERROR_INVALID_PARAMETER.
LONG GetWindowLongA(HWND Window, int Index) {
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = Find(Window);
    if (!Rec) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (Index == GWL_STYLE) return LONG(Rec->Style);
    if (Index == GWL_EXSTYLE) return LONG(Rec->ExStyle);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// The extended style is stored only. A new style is applied at once to the border and the
// visibility, but, unlike ShowWindow, it activates nothing and sends no messages.
LONG SetWindowLongA(HWND Window, int Index, LONG Value) {
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = Find(Window);
    if (!Rec) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (Index == GWL_EXSTYLE) {
        LONG Old = LONG(Rec->ExStyle);
        Rec->ExStyle = DWORD(Value);
        return Old;
    }
    if (Index != GWL_STYLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LONG Old = LONG(Rec->Style);
    DWORD Style = DWORD(Value);
    Rec->Style = Style;
    bool Borderless = (Style & WS_POPUP) && !(Style & WS_CAPTION);
    SDL_SetWindowBordered(Rec->Sdl, Borderless ? SDL_FALSE : SDL_TRUE);
    if ((Style & WS_VISIBLE) && !Rec->Visible) {
        SDL_ShowWindow(Rec->Sdl);
        Rec->Visible = true;
    } else if (!(Style & WS_VISIBLE) && Rec->Visible) {
        SDL_HideWindow(Rec->Sdl);
        Rec->Visible = false;
    }
    return Old;
}

// Only SM_CXSCREEN and SM_CYSCREEN, both from display 0; any other index, or a failed query, gives
// 0.
int GetSystemMetrics(int Index) {
    RECT R;
    if (!GetWindowRect(DesktopHandle, &R)) return 0;
    if (Index == SM_CXSCREEN) return R.right - R.left;
    if (Index == SM_CYSCREEN) return R.bottom - R.top;
    return 0;
}

BOOL GetCursorPos(POINT* Point) {
    if (!Point) return FALSE;
    // From the window's own pointer events, as the pump saw them: SDL's
    // global state misses moves that come through XTEST (automation, remote
    // desktops), and a full-screen window's events are already in the
    // picture's pixels.
    std::lock_guard Guard(System().Lock);
    *Point = System().CursorScreen;
    return TRUE;
}

// Subtracts the window's origin: a window at (100,50) turns the screen point (110,70) into
// (10,20).
BOOL ScreenToClient(HWND Window, POINT* Point) {
    RECT R;
    if (!Point || !GetWindowRect(Window, &R)) return FALSE;
    Point->x -= R.left;
    Point->y -= R.top;
    return TRUE;
}

BOOL ClientToScreen(HWND Window, POINT* Point) {
    RECT R;
    if (!Point || !GetWindowRect(Window, &R)) return FALSE;
    Point->x += R.left;
    Point->y += R.top;
    return TRUE;
}

namespace {

// A window that another program destroyed, or whose display went, is
// destroyed here too: its procedure gets WM_DESTROY, as for any window
// that is destroyed.
void DestroyLostWindows() {
    // Handles are collected under the lock and destroyed after it is released, because
    // DestroyWindow sends WM_DESTROY and erases entries from the map.
    std::vector<HWND> Lost;
    {
        std::lock_guard Guard(System().Lock);
        for (auto& [Key, Rec] : System().Windows)
            if (!Rec.Destroying && IsWindowLost(Rec.Sdl)) Lost.push_back(Rec.Handle);
    }
    for (HWND Handle : Lost) DestroyWindow(Handle);
}

}  // namespace

// Does nothing before video is started, and stops polling once the display is lost. The observers
// are copied for each event, so an observer may add or remove observers, and every observer sees
// an event before Translate does.
void PumpSdlEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event E;
    while (!IsDisplayLost() && SDL_PollEvent(&E)) {
        std::vector<SdlEventObserver> Observers;
        {
            std::lock_guard Guard(System().Lock);
            for (auto& [Id, O] : System().Observers) Observers.push_back(O);
        }
        for (auto& O : Observers) O(E);
        Translate(E);
    }
    DestroyLostWindows();
}

// Pumps first, then takes the oldest matching message; without PM_REMOVE the message stays queued.
// WM_QUIT is offered only for a null window filter, and it stays pending unless it is removed.
BOOL PeekMessageA(MSG* Msg, HWND Window, UINT FilterMin, UINT FilterMax, UINT Remove) {
    if (!Msg) return FALSE;
    PumpSdlEvents();
    auto& S = System();
    std::lock_guard Guard(S.Lock);
    for (auto It = S.Queue.begin(); It != S.Queue.end(); ++It) {
        if (!Matches(*It, Window, FilterMin, FilterMax)) continue;
        *Msg = *It;
        if (Remove & PM_REMOVE) S.Queue.erase(It);
        return TRUE;
    }
    // WM_QUIT comes only once nothing else is waiting.
    bool QuitWanted = (FilterMin == 0 && FilterMax == 0) || (FilterMin <= WM_QUIT && WM_QUIT <= FilterMax);
    if (S.QuitPosted && QuitWanted && !Window) {
        *Msg = MSG{};
        Msg->message = WM_QUIT;
        Msg->wParam = WPARAM(intptr_t(S.QuitCode));
        Msg->time = timeGetTime();
        Msg->pt = S.CursorScreen;
        if (Remove & PM_REMOVE) S.QuitPosted = false;
        return TRUE;
    }
    return FALSE;
}

// Returns 0 for WM_QUIT and -1 for a null Msg. SDL_WaitEventTimeout with a null event only waits
// and leaves the event for the next pump, so each loop sleeps 10 ms at most.
BOOL GetMessageA(MSG* Msg, HWND Window, UINT FilterMin, UINT FilterMax) {
    if (!Msg) return -1;
    for (;;) {
        if (PeekMessageA(Msg, Window, FilterMin, FilterMax, PM_REMOVE)) return Msg->message != WM_QUIT;
        if (SDL_WasInit(SDL_INIT_VIDEO) && !IsDisplayLost()) SDL_WaitEventTimeout(nullptr, 10);
        else SDL_Delay(10);
    }
}

// Makes no WM_CHAR messages; it only reports whether Msg is a key message.
BOOL TranslateMessage(const MSG* Msg) {
    if (!Msg) return FALSE;
    UINT M = Msg->message;
    return M == WM_KEYDOWN || M == WM_SYSKEYDOWN || M == WM_KEYUP || M == WM_SYSKEYUP;
}

// A message with no window, such as one posted with a null handle, reaches no procedure and gives
// 0.
LRESULT DispatchMessageA(const MSG* Msg) {
    if (!Msg || !Msg->hwnd) return 0;
    return Send(Msg->hwnd, Msg->message, Msg->wParam, Msg->lParam);
}

// A null window is accepted. WM_QUIT to a null window sets the quit flag with wParam as its code.
// Any other message to a null window is queued and can be peeked, but it is never dispatched.
BOOL PostMessageA(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    auto& S = System();
    std::lock_guard Guard(S.Lock);
    if (Window && !Find(Window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (Message == WM_QUIT && !Window) {
        S.QuitPosted = true;
        S.QuitCode = int(wParam);
        return TRUE;
    }
    Post(Window, Message, wParam, lParam);
    return TRUE;
}

// Runs the procedure on the calling thread, whichever thread that is.
LRESULT SendMessageA(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    return Send(Window, Message, wParam, lParam);
}

void PostQuitMessage(int ExitCode) {
    auto& S = System();
    std::lock_guard Guard(S.Lock);
    S.QuitPosted = true;
    S.QuitCode = ExitCode;
}

// Alt+F4 is recognised by bit 29, which Translate sets while Alt is held, and becomes a sent
// WM_CLOSE. WM_CLOSE destroys the window. Every other message gives 0.
LRESULT DefWindowProcA(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    switch (Message) {
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (DWORD(lParam) & (1u << 29))) Send(Window, WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE: DestroyWindow(Window); return 0;
        default: return 0;
    }
}

// Also answers for a window that is being destroyed; an unknown handle gives null.
SDL_Window* GetSdlWindow(HWND Window) {
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = Find(Window);
    return Rec ? Rec->Sdl : nullptr;
}

HWND WindowFromSdlId(Uint32 WindowId) {
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = FindBySdlId(WindowId);
    return Rec ? Rec->Handle : nullptr;
}

// Ids start at 1 and are never reused. Removing an id that is not registered does nothing.
int AddSdlEventObserver(SdlEventObserver Observer) {
    std::lock_guard Guard(System().Lock);
    int Id = System().NextObserver++;
    System().Observers[Id] = std::move(Observer);
    return Id;
}

void RemoveSdlEventObserver(int Id) {
    std::lock_guard Guard(System().Lock);
    System().Observers.erase(Id);
}

namespace w32gui_test {

namespace {
// An unknown handle gives 0, so the injected event matches no window; only keys then fall back to
// the active window.
Uint32 SdlIdOf(HWND Window) {
    std::lock_guard Guard(System().Lock);
    WindowRecord* Rec = Find(Window);
    return Rec ? Rec->SdlId : 0;
}
}  // namespace

// Injected events go through SDL's queue and reach Translate on the next pump, on the same path as
// real events.
void InjectFocus(HWND Window, bool Gained) {
    SDL_Event E{};
    E.type = SDL_WINDOWEVENT;
    E.window.windowID = SdlIdOf(Window);
    E.window.event = Gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&E);
}

void InjectClose(HWND Window) {
    SDL_Event E{};
    E.type = SDL_WINDOWEVENT;
    E.window.windowID = SdlIdOf(Window);
    E.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&E);
}

void InjectMouseMotion(HWND Window, int X, int Y) {
    SDL_Event E{};
    E.type = SDL_MOUSEMOTION;
    E.motion.windowID = SdlIdOf(Window);
    E.motion.x = X;
    E.motion.y = Y;
    SDL_PushEvent(&E);
}

void InjectMouseButton(HWND Window, Uint8 Button, bool Down, int X, int Y) {
    SDL_Event E{};
    E.type = Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    E.button.windowID = SdlIdOf(Window);
    E.button.button = Button;
    E.button.state = Down ? SDL_PRESSED : SDL_RELEASED;
    E.button.clicks = 1;
    E.button.x = X;
    E.button.y = Y;
    SDL_PushEvent(&E);
}

void InjectMouseWheel(HWND Window, int Notches) {
    SDL_Event E{};
    E.type = SDL_MOUSEWHEEL;
    E.wheel.windowID = SdlIdOf(Window);
    E.wheel.y = Notches;
    E.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&E);
}

// The scancode is derived from the key, so bits 16-23 of the resulting lParam are filled as for a
// real press.
void InjectKey(HWND Window, SDL_Keycode Key, bool Down, Uint16 Modifiers) {
    SDL_Event E{};
    E.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
    E.key.windowID = SdlIdOf(Window);
    E.key.state = Down ? SDL_PRESSED : SDL_RELEASED;
    E.key.keysym.sym = Key;
    E.key.keysym.scancode = SDL_GetScancodeFromKey(Key);
    E.key.keysym.mod = Modifiers;
    SDL_PushEvent(&E);
}

// Pumps first and copies without removing anything; a pending WM_QUIT is a flag and does not
// appear in the copy.
std::vector<MSG> QueuedMessages() {
    PumpSdlEvents();
    std::lock_guard Guard(System().Lock);
    return std::vector<MSG>(System().Queue.begin(), System().Queue.end());
}

// Every window is destroyed, so each procedure gets WM_DESTROY. Pending SDL events are discarded
// without going to the observers. Classes and the message state are then cleared. Observers, the
// handle counter and the class atom counter are kept.
void ResetWindows() {
    std::vector<HWND> Live;
    {
        std::lock_guard Guard(System().Lock);
        for (auto& [Key, Rec] : System().Windows) Live.push_back(Rec.Handle);
    }
    for (HWND H : Live) DestroyWindow(H);
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event E;
        while (SDL_PollEvent(&E)) {
        }
    }
    auto& S = System();
    std::lock_guard Guard(S.Lock);
    S.Queue.clear();
    S.QuitPosted = false;
    S.QuitCode = 0;
    S.Active = nullptr;
    S.Classes.clear();
    S.Buttons = 0;
    S.CursorScreen = POINT{0, 0};
}

}  // namespace w32gui_test
