// A shell script in place of the message-box helper, with a display for the
// boxes, for as long as it lives. The script runs in the folder it lies in.
#pragma once
#include <sys/types.h>

#include <string>

#include "TempFolder.h"

namespace tovrel_test {

class FakeBoxHelper {
public:
    explicit FakeBoxHelper(const std::string& ScriptBody);
    ~FakeBoxHelper();
    FakeBoxHelper(const FakeBoxHelper&) = delete;
    FakeBoxHelper& operator=(const FakeBoxHelper&) = delete;

    // Writes the script anew.
    void Use(const std::string& ScriptBody);
    const TempFolder& Folder() const { return m_Folder; }
    // The PID that the script wrote into the file Name, once it is there
    // (0 after a safety limit).
    pid_t WaitForPid(const std::string& Name) const;

private:
    TempFolder m_Folder;
};

// Gone, or dead and waiting for its parent to take its status.
bool IsProcessGone(pid_t Pid);
// Polls IsProcessGone for a while (a safety limit only).
bool ProcessEndsSoon(pid_t Pid);

}  // namespace tovrel_test
