// Keeps a second copy of the player from starting while one runs: the first
// holder of the named mutex owns it until it ends.
#pragma once
#include <string>

#include "win32/gui/WinGuiTypes.h"

class SingleInstanceMutex {
public:
    SingleInstanceMutex() = default;
    SingleInstanceMutex(const SingleInstanceMutex&) = delete;
    SingleInstanceMutex& operator=(const SingleInstanceMutex&) = delete;
    ~SingleInstanceMutex();

    // False when another process already holds a mutex of this name. The
    // handle is kept either way and given back by the destructor.
    bool Create(const std::string& Name);

private:
    HANDLE m_Mutex = nullptr;
};
