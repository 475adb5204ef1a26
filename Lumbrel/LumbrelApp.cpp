#include "LumbrelApp.h"

#include <cstdint>

#include "DebugDump.h"
#include "DrawManagerfK.h"
#include "InputManagerfK.h"
#include "NovelPlayerfK.h"
#include "ShellObserver.h"
#include "ShellStream.h"
#include "SoundManagerfK.h"
#include "StartFailure.h"
#include "core/PersistentData.h"
#include "foundation/CommandHeap.h"
#include "foundation/FileTextStream.h"
#include "foundation/PluginLoader.h"
#include "kit/CAppBase.h"
#include "kit/CDbg.h"
#include "kit/CMutex.h"
#include "win32/MessageBox.h"

namespace {

IShellObserver* g_Observer = nullptr;

std::FILE* g_DebugMirror = stderr;

// The debug window lives from the first run of the main routine to the
// process's exit, like the dumps' logs.
CDbg& DebugWindow() {
    static CDbg Window;
    static bool Mirrored = (Window.SetMirror(g_DebugMirror), true);
    (void)Mirrored;
    return Window;
}

// Desktop composition has no switch here: SDL itself asks X11 compositors
// to leave the window alone.
void TurnCompositionOff() {}

HWND MainWindow(const CAppFrame& App) { return App.GetMyApp() ? App.GetMyApp()->GetHWnd() : nullptr; }

}  // namespace

void SetShellObserver(IShellObserver* Observer) { g_Observer = Observer; }
IShellObserver* GetShellObserver() { return g_Observer; }
void SetDebugWindowMirror(std::FILE* Mirror) { g_DebugMirror = Mirror; }
CDbg& LumbrelApp::GetDebugWindow() { return DebugWindow(); }

LumbrelApp::LumbrelApp()
    : m_Draw(new CFastDraw(GetMyApp() ? GetMyApp()->GetOptions().Width : 800,
                           GetMyApp() ? GetMyApp()->GetOptions().Height : 600, GetMyApp())) {
    if (GetMyApp()) m_Mouse.SetClientSize(GetMyApp()->GetOptions().Width, GetMyApp()->GetOptions().Height);
    nsTovrelLib::LoadPlugins();
}

LumbrelApp::~LumbrelApp() {
    if (NovelPlayerfK* Engine = m_Engine.Peek()) {
        nsTovrelLib::SavePersistentData(Engine, &ShellStream(), "global.dat", "kidoku.dat", "env.dat");
        if (g_Observer) g_Observer->OnWayOut("saved");
        nsTovrelLib::ClearEngineCommands(Engine);
        if (g_Observer) g_Observer->OnWayOut("commands released");
    }
    // The engine goes before the plug-ins: an object a plug-in made (a
    // stream it handed the engine) must not outlive the plug-in's code.
    m_Engine.Set(nullptr);
    if (g_Observer) g_Observer->OnWayOut("engine deleted");
    nsTovrelLib::UnloadPlugins();
    if (g_Observer) g_Observer->OnWayOut("plug-ins unloaded");
}

int LumbrelApp::ConfirmExit() {
    return MessageBoxA(MainWindow(*this), "終了しますか？", "確認", MB_YESNO) == IDYES ? 0 : 1;
}

void LumbrelApp::MainRoutine() {
    CDbg& Window = DebugWindow();
    TurnCompositionOff();

    auto* Draw = new DrawManagerfK();
    auto* Sound = new SoundManagerfK();
    auto* Input = new InputManagerfK();
    auto* Log = new nsTovrelLib::FileTextStream();
    m_Engine = new NovelPlayerfK(Log, Input, Sound, Draw);
    NovelPlayerfK& Engine = *m_Engine;

    nsTovrelLib::LoadPersistentData(&Engine, &ShellStream(), 1, "global.dat", "kidoku.dat", "env.dat");
    if (!Engine.LoadScript("scenario.dat", &ShellStream())) {
        MessageBoxA(MainWindow(*this), "scenario.datの読み込みに失敗しました！", "エラー！",
                    MB_OK | MB_ICONEXCLAMATION);
        NoteFailedStart();
        CloseNow();
    }
    SetMainApp(true);

    // Counted in 64 bits: the loop never waits, so 32 would wrap within days.
    for (int64_t Pass = 1;; ++Pass) {
        if (g_Observer) g_Observer->BeforePass(*this, Pass);
        // A later start of the program asks for this window.
        if (CMutex::TakeRaiseRequest()) {
            if (CAppBase* Main = GetMyApp()) Main->RequestRaise();
            if (g_Observer) g_Observer->OnRaise();
        }
        if (!KeepRunning()) break;
        Engine.Update();
        DebugDumpFrame(&Engine, &Window);
        if (g_Observer) g_Observer->AfterFrame(*this, Pass);
        if (Engine.GetSceneID() == nsTovrelLib::SCENE_STOP) {
            MessageBoxA(MainWindow(*this), "ノベルエンジンの動作が停止しました！", "終了", MB_OK | MB_ICONEXCLAMATION);
            CloseNow();
        }
    }
}
