// The application object of the desktop player: the kit's mouse snapshot,
// sound factory and draw object, and the engine. Building it loads the
// plug-ins; deleting it saves the persistent files, releases the commands,
// deletes the engine and frees the plug-ins.
#pragma once
#include "kit/CAppFrame.h"
#include "kit/CFastDraw.h"
#include "kit/CFixMouse.h"
#include "kit/CSoundFactory.h"
#include "kit/KitOwner.h"

class CDbg;
class NovelPlayerfK;

class LumbrelApp : public CAppFrame {
public:
    // Needs the window of the calling thread for the draw object's size.
    LumbrelApp();
    ~LumbrelApp() override;

    // The body of the program: builds and loads the engine, then runs one
    // engine frame per pass until the window is to close.
    void MainRoutine() override;
    // Asks the user before a close: 0 to close, non-zero to stay.
    int ConfirmExit();

    CFastDraw& GetDraw() override { return *m_Draw; }
    CFixMouse& GetMouse() override { return m_Mouse; }
    CSoundFactory& GetSoundFactory() override { return m_SoundFactory; }
    // The kit's debug window, built by the first run of MainRoutine and kept
    // to the process's exit.
    static CDbg& GetDebugWindow();
    // Null before MainRoutine built it.
    NovelPlayerfK* GetEngine() const { return m_Engine.Peek(); }

private:
    CFixMouse m_Mouse;
    CSoundFactory m_SoundFactory;
    KitOwner<CFastDraw> m_Draw;
    KitOwner<NovelPlayerfK> m_Engine;
};
