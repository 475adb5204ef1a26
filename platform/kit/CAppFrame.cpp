/*
 * Keeps a per-thread chain of applications: each constructor makes itself current and takes its
 * thread's window; the destructor restores the previous one while still current.
 */
#include "CAppFrame.h"

#include "CAppBase.h"

namespace {
thread_local CAppFrame* t_Current = nullptr;
}

CAppFrame::CAppFrame() : m_Previous(t_Current), m_Window(CAppBase::GetThreadWindow()) { t_Current = this; }

CAppFrame::~CAppFrame() {
    if (t_Current == this) t_Current = m_Previous;
}

int CAppFrame::Start() {
    MainRoutine();
    return 0;
}

CAppFrame* GetCurrentApp() { return t_Current; }
