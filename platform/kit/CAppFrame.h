// The kit's application frame. An application is the current one of the
// thread that built it; the desktop back-ends reach the draw object, the
// mouse snapshot and the sound factory through it, so they run only in that
// thread.
#pragma once
#include "win32/windows_types.h"

class CFastDraw;
class CFixMouse;
class CSoundFactory;
class CAppBase;

class CAppFrame {
public:
    CAppFrame();
    virtual ~CAppFrame();
    CAppFrame(const CAppFrame&) = delete;
    CAppFrame& operator=(const CAppFrame&) = delete;

    // Runs MainRoutine in the calling thread and returns when it returns.
    int Start();
    virtual void MainRoutine() = 0;

    // The kit objects of this application.
    virtual CFastDraw& GetDraw() = 0;
    virtual CFixMouse& GetMouse() = 0;
    virtual CSoundFactory& GetSoundFactory() = 0;

    // The window object this application runs in: the window of the thread
    // that built it, null when it has none.
    CAppBase* GetMyApp() const { return m_Window; }
    void SetMyApp(CAppBase* Window) { m_Window = Window; }

private:
    CAppFrame* m_Previous;
    CAppBase* m_Window = nullptr;
};

// The current application of the calling thread; null when there is none.
CAppFrame* GetCurrentApp();
