/*
 * Creates the named mutex asking to own it; the destructor releases and closes the handle when one
 * was made.
 */
#include "SingleInstanceMutex.h"

#include "win32/gui/WinSync.h"

SingleInstanceMutex::~SingleInstanceMutex() {
    if (m_Mutex) {
        ReleaseMutex(m_Mutex);
        CloseHandle(m_Mutex);
    }
}

bool SingleInstanceMutex::Create(const std::string& Name) {
    m_Mutex = CreateMutexA(nullptr, TRUE, Name.c_str());
    return GetLastError() != ERROR_ALREADY_EXISTS;
}
