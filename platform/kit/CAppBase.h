// The kit's window object over SDL2. Its thread body (Run) asks for the
// window options, creates the window in the calling thread, runs MainRoutine
// there and destroys the window once it returns. While MainRoutine runs, the
// object is the window of its thread: KeepRunning, CloseNow and SetMainApp in
// that thread act on it, and applications built there find it as their
// window (CAppFrame::GetMyApp).
//
// The handle (HWND) is the SDL window, so that message boxes can be owned by it.
#pragma once
#include <atomic>

#include "IAppBase.h"
#include "KitWindowOptions.h"

struct SDL_Window;
union SDL_Event;

class CAppBase : public IAppBase {
public:
    CAppBase() = default;
    ~CAppBase() override;
    CAppBase(const CAppBase&) = delete;
    CAppBase& operator=(const CAppBase&) = delete;

    int SetWindowOptions(KitWindowOptions&) override { return 0; }
    int QueryClose() override { return 0; }
    HWND GetHWnd() const override;

    // The window thread's body. Returns when MainRoutine has returned and the
    // window is gone: 0, or 1 when no window could be made (MainRoutine then
    // runs without one, and the draw object falls back to memory). The draw
    // object made on this window must be destroyed before MainRoutine returns.
    int Run();

    SDL_Window* GetSDLWindow() const { return m_Window; }
    const KitWindowOptions& GetOptions() const { return m_Options; }

    // Stops the window's thread: KeepRunning answers false from then on.
    void RequestStop() { m_Stop = true; }
    bool IsStopRequested() const { return m_Stop; }
    // Brings the window to the front at the next KeepRunning; any thread.
    void RequestRaise() { m_Raise = true; }
    // A main application's window ends the kit's run when it is destroyed.
    void SetMainApp(bool Main) { m_IsMainApp = Main; }
    bool IsMainApp() const { return m_IsMainApp; }

    // One pass of the dispatch: every pending event, without waiting.
    bool Dispatch();

    // The window object whose thread body runs in the calling thread.
    static CAppBase* GetThreadWindow();

private:
    void HandleEvent(const SDL_Event& Event);

    KitWindowOptions m_Options;
    SDL_Window* m_Window = nullptr;
    unsigned m_WindowID = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Raise{false};
    bool m_IsMainApp = false;
};

// Dispatches every pending event of the calling thread's window without
// waiting (mouse events go to the thread's mouse sink; a close by the user
// asks QueryClose); false once the thread has been asked to stop, or when the
// thread has no window object.
bool KeepRunning();
// Closes the window of the calling thread (else the main application's) at
// once, without QueryClose: KeepRunning answers false afterwards.
void CloseNow();
// Marks the calling thread's window as the main application's.
void SetMainApp(bool Main);
// True once a main application's window was destroyed.
bool IsKitQuitPosted();
// Safe in a signal handler: every window's KeepRunning answers false.
void KitRequestStop();
// Takes back KitRequestStop for windows run from then on.
void KitClearStopRequest();
