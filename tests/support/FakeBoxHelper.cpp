/*
 * Puts a shell script in place of the message-box helper for as long as one object lives, and
 * reads what the script leaves in its folder. The constructor writes the script before it turns
 * the box display on; the destructor turns the display off and sets an empty helper path.
 */
#include "FakeBoxHelper.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "Eventually.h"
#include "win32/MessageBox.h"

namespace tovrel_test {

FakeBoxHelper::FakeBoxHelper(const std::string& ScriptBody) {
    Use(ScriptBody);
    SetMessageBoxDisplayAvailable(true);
}

FakeBoxHelper::~FakeBoxHelper() {
    SetMessageBoxDisplayAvailable(false);
    SetMessageBoxHelper("");
}

void FakeBoxHelper::Use(const std::string& ScriptBody) {
    // The prologue moves into the script's folder, so a file the body writes by bare name lands
    // where WaitForPid reads it.
    m_Folder.Write("helper", "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" + ScriptBody);
    const std::string Path = m_Folder / "helper";
    chmod(Path.c_str(), 0755);
    SetMessageBoxHelper(Path);
}

pid_t FakeBoxHelper::WaitForPid(const std::string& Name) const {
    // A line, whole: the script may be caught halfway through writing it.
    Eventually([&] {
        const std::string Text = m_Folder.Read(Name);
        return !Text.empty() && Text.back() == '\n';
    });
    return pid_t(std::atoi(m_Folder.Read(Name).c_str()));
}

bool IsProcessGone(pid_t Pid) {
    std::FILE* Stat = std::fopen(("/proc/" + std::to_string(Pid) + "/stat").c_str(), "r");
    if (!Stat) return true;
    char State = '?';
    const int Read = std::fscanf(Stat, "%*d (%*[^)]) %c", &State);
    std::fclose(Stat);
    // A missing /proc entry or a zombie or dead state counts as gone; a stat line that cannot be
    // parsed counts as still running.
    return Read == 1 && (State == 'Z' || State == 'X');
}

bool ProcessEndsSoon(pid_t Pid) {
    return Eventually([Pid] { return IsProcessGone(Pid); });
}

}  // namespace tovrel_test
