/*
 * Shows a box in a separate helper process and waits for its answer or for the boxes to be ended.
 * The helper is forked into a process group of its own, with its standard output on a pipe, and
 * the waiting thread polls that pipe together with a wake pipe. EndMessageBoxes sets an atomic
 * flag and writes a byte to the wake pipe, so every waiting box wakes, kills the helper's group
 * and reports TakenDown. ResumeMessageBoxes clears the flag and drains the pipe.
 */
#include "MessageBoxHelper.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "MessageBox.h"
#include "ModulePath.h"

namespace {

// Set from a signal handler in any thread, read by the boxes' threads.
std::atomic<bool> g_Ended{false};
static_assert(std::atomic<bool>::is_always_lock_free, "written from a signal handler");
// The wake pipe: a signal handler writes to it, a waiting box polls it.
std::atomic<int> g_WakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
int g_WakeRead = -1;
std::once_flag g_WakeOnce;

// The pipe is made once, by the first box or resume; until then EndMessageBoxes only sets the
// flag. Both ends are non-blocking, so a handler's write and the drain never block. The result is
// -1 if pipe2 failed, and pipe2 is not tried again.
int WakeReadEnd() {
    std::call_once(g_WakeOnce, [] {
        int Ends[2];
        if (pipe2(Ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
        g_WakeRead = Ends[0];
        g_WakeWrite.store(Ends[1]);
    });
    return g_WakeRead;
}

int Reap(pid_t Child) {
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return Status;
}

void TakeDown(pid_t Child) {
    // The negative pid reaches the whole group, including any processes the helper started.
    kill(-Child, SIGKILL);
    kill(Child, SIGKILL);  // in case its own group could not be made
    Reap(Child);
}

pid_t StartHelper(std::vector<std::string>& Args, int AnswerEnd) {
    std::vector<char*> Argv;
    for (std::string& Arg : Args) Argv.push_back(Arg.data());
    Argv.push_back(nullptr);
    const pid_t Parent = getpid();
    const pid_t Child = fork();
    if (Child == 0) {
        // Only async-signal-safe calls until exec: other threads may have
        // held any lock at the fork.
        setpgid(0, 0);
        // The child gets SIGTERM when the thread that forked it ends; the getppid check covers a
        // parent that was gone before this took effect.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != Parent) _exit(126);
        if (dup2(AnswerEnd, STDOUT_FILENO) < 0) _exit(126);
        struct sigaction Default {};
        Default.sa_handler = SIG_DFL;
        // Ignored dispositions and the blocked mask both survive exec; they are reset so that
        // these signals can end the helper.
        for (int Signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(Signal, &Default, nullptr);
        sigset_t None;
        sigemptyset(&None);
        sigprocmask(SIG_SETMASK, &None, nullptr);
        syscall(SYS_close_range, 3u, ~0u, 0u);
        execv(Argv[0], Argv.data());
        _exit(127);
    }
    // Set on both sides: whichever runs first.
    if (Child > 0) setpgid(Child, Child);
    return Child;
}

}  // namespace

void EndMessageBoxes() {
    g_Ended = true;
    const int Fd = g_WakeWrite.load();
    if (Fd >= 0) {
        const char Byte = 1;
        [[maybe_unused]] ssize_t Written = write(Fd, &Byte, 1);
    }
}

void ResumeMessageBoxes() {
    g_Ended = false;
    const int Fd = WakeReadEnd();
    char Drain[64];
    while (Fd >= 0 && read(Fd, Drain, sizeof Drain) > 0) {
    }
}

bool AreMessageBoxesEnded() { return g_Ended; }

std::string DefaultMessageBoxHelper() {
    const std::string Folder = GetProgramFolder();
    return Folder.empty() ? std::string() : Folder + "/tovrel_msgbox";
}

HelperBox ShowBoxInHelper(const std::string& Helper, const std::string& Utf8Text, const std::string& Utf8Caption,
                          UINT Type) {
    HelperBox Box;
    if (Helper.empty() || access(Helper.c_str(), X_OK) != 0) {
        Box.Result = HelperBox::NoHelper;
        return Box;
    }
    const int Wake = WakeReadEnd();
    int Answer[2];
    if (Wake < 0 || pipe2(Answer, O_CLOEXEC) != 0) return Box;
    std::vector<std::string> Args{Helper, std::to_string(Type), Utf8Caption, Utf8Text};
    const pid_t Child = StartHelper(Args, Answer[1]);
    // The parent's copy of the write end must be closed, or the read never sees end of file.
    close(Answer[1]);
    if (Child < 0) {
        close(Answer[0]);
        return Box;
    }

    std::string Output;
    for (;;) {
        // Looked at before each wait: a signal may come before the poll.
        if (g_Ended) {
            TakeDown(Child);
            close(Answer[0]);
            Box.Result = HelperBox::TakenDown;
            return Box;
        }
        pollfd Watched[2] = {{Answer[0], POLLIN, 0}, {Wake, POLLIN, 0}};
        if (poll(Watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            TakeDown(Child);
            close(Answer[0]);
            return Box;
        }
        // The wake byte is left unread so that every waiting box sees it; the loop goes back to
        // the flag check.
        if (!Watched[0].revents) continue;
        char Bytes[64];
        const ssize_t Got = read(Answer[0], Bytes, sizeof Bytes);
        if (Got > 0) {
            Output.append(Bytes, size_t(Got));
        } else if (Got == 0 || errno != EINTR) {
            break;  // the helper has closed its end: it is ending
        }
    }
    close(Answer[0]);
    const int Status = Reap(Child);
    char* End = nullptr;
    // Output "6" with exit status 0 gives Answered with 6; empty or non-numeric output, or a
    // non-zero exit, leaves the result at Failed.
    const long Pressed = std::strtol(Output.c_str(), &End, 10);
    if (Status >= 0 && WIFEXITED(Status) && WEXITSTATUS(Status) == 0 && End != Output.c_str() && Pressed > 0) {
        Box.Result = HelperBox::Answered;
        Box.Answer = int(Pressed);
    }
    return Box;
}
