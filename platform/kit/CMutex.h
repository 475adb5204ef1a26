// The single-instance guard. The first instance holds a lock file for as long
// as the object lives and listens for raise requests beside it; a later
// instance finds the lock taken, asks the holder to bring its window to the
// front, and is told that it is not the first.
#pragma once
#include <string>

class CMutex {
public:
    // An empty name stands for the program's full path, every backslash
    // replaced by "?".
    explicit CMutex(const char* Name = "");
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // True for the first instance, also when the lock file cannot be made;
    // false when another instance holds the guard, after it was asked to
    // come to the front.
    bool IsFirstInstance() const { return m_First; }
    const std::string& GetName() const { return m_Name; }

    // In the holding process: whether a later instance asked for the window
    // since the last call. Never waits.
    static bool TakeRaiseRequest();

    // Where the lock files go; empty (the default) is the user's runtime
    // folder. Guards of one name in different folders do not meet.
    static void SetLockFolder(const std::string& Folder);

private:
    std::string m_Name;
    int m_LockFile = -1;
    int m_Listener = -1;
    bool m_First = true;
};
