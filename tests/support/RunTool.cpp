/*
 * Runs a console program as a child with its standard input, output and error on pipes, then
 * collects both output pipes in one poll loop until each reaches end of file or the deadline
 * passes. For a plain run the input is written and closed at once. For a held run it is written
 * only after standard output ends with the awaited text and HoldMs more have passed, and a check
 * without waiting at that moment sets WaitedForInput. After the loop the child is reaped, or
 * killed at the deadline. If a pipe or the spawn fails, the result stays at its defaults: not
 * exited, code -1, no output.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace tovrel_test {
namespace {

bool EndsWith(const std::string& Text, const std::string& Tail) {
    return Text.size() >= Tail.size() && Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}

void CloseFd(int& Fd) {
    if (Fd >= 0) close(Fd);
    Fd = -1;
}

}  // namespace

ToolResult RunTool(const ToolRun& Run) {
    ToolResult Result;
    int In[2], Out[2], Err[2];
    // O_CLOEXEC keeps the parent's ends out of the child, so the child holds only the copies put
    // on 0, 1 and 2. Closing InFd then really gives the child end of file.
    if (pipe2(In, O_CLOEXEC) || pipe2(Out, O_CLOEXEC) || pipe2(Err, O_CLOEXEC)) return Result;

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, In[0], 0);
    posix_spawn_file_actions_adddup2(&Actions, Out[1], 1);
    posix_spawn_file_actions_adddup2(&Actions, Err[1], 2);
    if (!Run.Folder.empty()) posix_spawn_file_actions_addchdir_np(&Actions, Run.Folder.c_str());

    std::vector<char*> Argv;
    Argv.push_back(const_cast<char*>(Run.Program.c_str()));
    for (const std::string& Arg : Run.Args) Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);

    pid_t Child = -1;
    const int Spawned = posix_spawn(&Child, Run.Program.c_str(), &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    // The parent drops the child's ends so that, once the child exits, its reads end with zero
    // bytes instead of blocking.
    close(In[0]);
    close(Out[1]);
    close(Err[1]);
    int InFd = In[1], OutFd = Out[0], ErrFd = Err[0];
    if (Spawned != 0) {
        CloseFd(InFd);
        CloseFd(OutFd);
        CloseFd(ErrFd);
        return Result;
    }
    // A child that ends without reading its input must not kill us.
    std::signal(SIGPIPE, SIG_IGN);

    const bool Hold = !Run.HoldUntilOutputEndsWith.empty();
    bool InputSent = false;
    long long SawAwaited = 0;
    bool Awaited = false;
    auto SendInput = [&] {
        if (!Run.Input.empty()) {
            ssize_t Ignored = write(InFd, Run.Input.data(), Run.Input.size());
            (void)Ignored;
        }
        CloseFd(InFd);
        InputSent = true;
    };
    // Without a hold, standard input is written and closed before any output is read.
    if (!Hold) SendInput();

    const long long Deadline = MonotonicMs() + Run.TimeoutMs;
    char Buffer[65536];
    while (OutFd >= 0 || ErrFd >= 0) {
        // Fires once, at the first turn of the loop at least HoldMs after the awaited text
        // arrived. With HoldMs 300 and the 20 ms poll wait, that is roughly 300 to 320 ms later.
        if (Hold && !InputSent && Awaited && MonotonicMs() - SawAwaited >= Run.HoldMs) {
            int Status = 0;
            // waitpid with WNOHANG answers 0 while the child is still running, which is taken as
            // the child waiting for its input.
            Result.WaitedForInput = waitpid(Child, &Status, WNOHANG) == 0;
            if (!Result.WaitedForInput) {
                // It ended on its own; keep what it told us.
                Result.Exited = WIFEXITED(Status);
                Result.ExitCode = Result.Exited ? WEXITSTATUS(Status) : -1;
                // The child has been reaped here, so the reaping after the loop must be skipped.
                Child = -1;
            }
            SendInput();
        }
        const long long Left = Deadline - MonotonicMs();
        if (Left <= 0) break;
        pollfd Fds[2];
        int Count = 0;
        if (OutFd >= 0) Fds[Count++] = {OutFd, POLLIN, 0};
        if (ErrFd >= 0) Fds[Count++] = {ErrFd, POLLIN, 0};
        // While input is held back, poll wakes every 20 ms so the hold check runs even when the
        // child prints nothing more.
        const int Wait = Hold && !InputSent ? 20 : int(Left);
        if (poll(Fds, Count, Wait) < 0 && errno != EINTR) break;
        for (int i = 0; i < Count; ++i) {
            if (!(Fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            int& Fd = Fds[i].fd == OutFd ? OutFd : ErrFd;
            // POLLHUP and POLLERR are also handled by reading: zero or an error closes that pipe,
            // and the loop ends when both are closed.
            std::string& Target = &Fd == &OutFd ? Result.Out : Result.Err;
            const ssize_t Got = read(Fd, Buffer, sizeof Buffer);
            if (Got > 0) {
                Target.append(Buffer, size_t(Got));
                // Only standard output is checked, against all of it so far, so text split across
                // reads still matches. Awaited is then set and the check never repeats.
                if (&Fd == &OutFd && Hold && !Awaited && EndsWith(Result.Out, Run.HoldUntilOutputEndsWith)) {
                    Awaited = true;
                    SawAwaited = MonotonicMs();
                }
            } else {
                CloseFd(Fd);
            }
        }
    }
    CloseFd(InFd);
    CloseFd(OutFd);
    CloseFd(ErrFd);
    if (Child < 0) return Result;

    int Status = 0;
    // Checks every 2 ms. Past the deadline the child is killed and reaped, and Result keeps Exited
    // false.
    for (;;) {
        const pid_t Done = waitpid(Child, &Status, WNOHANG);
        if (Done == Child) break;
        if (MonotonicMs() >= Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            return Result;
        }
        usleep(2000);
    }
    Result.Exited = WIFEXITED(Status);
    Result.ExitCode = Result.Exited ? WEXITSTATUS(Status) : -1;
    return Result;
}

}  // namespace tovrel_test
