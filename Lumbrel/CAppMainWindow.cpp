#include "CAppMainWindow.h"

#include "LumbrelApp.h"
#include "StartFailure.h"
#include "win32/MessageBox.h"

CAppMainWindow::~CAppMainWindow() { delete m_App; }

void CAppMainWindow::ThreadMain() { Run(); }

void CAppMainWindow::RequestStop() {
    CThread::RequestStop();
    CAppBase::RequestStop();
}

void CAppMainWindow::MainRoutine() {
    // Without a window the game would run where nobody sees it, and nothing
    // but a signal could end it.
    if (!GetHWnd()) {
        MessageBoxA(nullptr, "ウィンドウを作成できませんでした！", "エラー！", MB_OK | MB_ICONEXCLAMATION);
        NoteFailedStart();
        return;
    }
    m_App = new LumbrelApp();
    m_App->Start();
    // Emptied before the application goes: a close asked while it saves
    // and unloads finds none to ask.
    LumbrelApp* App = m_App;
    m_App = nullptr;
    delete App;
}

int CAppMainWindow::SetWindowOptions(KitWindowOptions& Options) {
    Options.Caption = "Lumbrel";
    Options.Width = 800;
    Options.Height = 600;
    return 0;
}

int CAppMainWindow::QueryClose() { return m_App ? m_App->ConfirmExit() : 0; }
