// The main window of the desktop player, run as a kit thread: the thread
// builds the window, then the application, runs it and deletes it again.
#pragma once
#include "kit/CAppBase.h"
#include "kit/CThread.h"

class LumbrelApp;

class CAppMainWindow : public CAppBase, public CThread {
public:
    CAppMainWindow() = default;
    ~CAppMainWindow() override;

    // The window's thread body.
    void ThreadMain() override;
    // A stop asked of the thread stops the window's loop as well.
    void RequestStop() override;

    // Builds the application, runs it in this thread, deletes it.
    void MainRoutine() override;
    // Caption "Lumbrel", an 800 x 600 client area, the kit's default style.
    int SetWindowOptions(KitWindowOptions& Options) override;
    // Asked for a close by the user: the application's question while it
    // exists, else the close is allowed.
    int QueryClose() override;

private:
    LumbrelApp* m_App = nullptr;
};
