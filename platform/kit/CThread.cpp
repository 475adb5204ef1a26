/*
 * Tracks which kit thread each system thread runs and joins a thread's own stop flag with the
 * process-wide stop signal.
 */
#include "CThread.h"

#include "KitInitializer.h"

namespace {
thread_local CThread* t_Current = nullptr;
}

bool CThread::IsStopRequested() const { return m_Stop.load() || IsKitStopSignalled(); }

CThread* CThread::Current() { return t_Current; }

void CThread::SetCurrent(CThread* Thread) { t_Current = Thread; }
