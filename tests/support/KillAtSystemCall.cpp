/*
 * Runs Work in a forked, traced child and kills it on entry to its Nth counted system call, so a
 * test can see what an interruption at that point leaves behind. The child asks to be traced,
 * tries to install a seccomp filter and then stops itself with a signal that tells the parent
 * which mode it got. In filtered mode only the calls the filter sends to the tracer are counted;
 * in unfiltered mode every call entry is counted.
 */
#include "support/KillAtSystemCall.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <vector>

namespace tovrel_test {
namespace {

constexpr int kNotTraceableStatus = 71;
// The child stops with the first when its calls are filtered, else with
// the second.
constexpr int kFilteredStop = SIGSTOP;
constexpr int kUnfilteredStop = SIGTSTP;
// Stops that the tracer asked for, as waitpid's status shifted right by 8.
constexpr int kSyscallStop = SIGTRAP | 0x80;
// With PTRACE_O_TRACESECCOMP, a seccomp stop shows as SIGTRAP with the event number in the bits
// above the signal.
constexpr int kSeccompStop = SIGTRAP | (PTRACE_EVENT_SECCOMP << 8);

// Calls that change no file.
constexpr long kReadingCalls[] = {
    SYS_read,         SYS_readv,      SYS_pread64,    SYS_lseek,         SYS_fstat,     SYS_newfstatat,
    SYS_statx,        SYS_getdents64, SYS_readlinkat, SYS_faccessat,     SYS_close,     SYS_brk,
    SYS_mmap,         SYS_munmap,     SYS_mprotect,   SYS_madvise,       SYS_mremap,    SYS_rt_sigprocmask,
    SYS_rt_sigaction, SYS_futex,      SYS_getpid,     SYS_gettid,        SYS_tgkill,    SYS_getuid,
    SYS_geteuid,      SYS_getgid,     SYS_getegid,    SYS_clock_gettime, SYS_getrandom, SYS_fcntl,
    SYS_sched_yield,  SYS_exit,       SYS_exit_group,
#ifdef SYS_stat
    SYS_stat,         SYS_lstat,      SYS_readlink,   SYS_access,
#endif
#ifdef SYS_faccessat2
    SYS_faccessat2,
#endif
};

// Every other call stops the child for the tracer first, but an openat
// that neither writes nor makes a file.
bool FilterCalls() {
    // Classic BPF loads 32-bit words, so this offset picks the low half of openat's flags
    // argument, which lies 4 bytes further in on big-endian machines.
    constexpr size_t kFlagsLow = offsetof(seccomp_data, args[2]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
    std::vector<sock_filter> Program;
#if defined(__x86_64__)
    // On x86-64, a call made under another ABI goes to the tracer, since its call numbers differ.
    Program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    Program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    Program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
#endif
    Program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (long Call : kReadingCalls) {
        // On a match the next instruction allows the call; otherwise that instruction is skipped
        // and the next comparison runs, with the call number still loaded.
        Program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(Call), 0, 1));
        Program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }
    // A call that is not openat jumps 3 ahead to the final TRACE.
    Program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3));
    Program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlagsLow));
    // Any of these bits sends the open to the tracer; O_RDONLY is 0, so a plain read-only open is
    // allowed.
    Program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND, 1, 0));
    Program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    Program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    const sock_fprog Filter{static_cast<unsigned short>(Program.size()), Program.data()};
    // Without no-new-privileges, an unprivileged process may not install a filter.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &Filter) == 0;
}

KillOutcome Reap(pid_t Child, KillOutcome Outcome) {
    int Status = 0;
    while (::waitpid(Child, &Status, 0) == Child && !WIFEXITED(Status) && !WIFSIGNALED(Status)) {
    }
    return Outcome;
}

KillOutcome KillAndReap(pid_t Child, KillOutcome Outcome) {
    ::kill(Child, SIGKILL);
    return Reap(Child, Outcome);
}

// Whether a call stop of an unfiltered child is its entry to the call;
// older kernels cannot tell, and entries and exits then simply alternate.
bool IsEntry(pid_t Child, bool& InCall) {
    // Toggled first, so without PTRACE_GET_SYSCALL_INFO the stops read as entry, exit, entry and
    // so on, starting from false.
    InCall = !InCall;
#ifdef PTRACE_GET_SYSCALL_INFO
    struct __ptrace_syscall_info Info {};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, Child, sizeof Info, &Info) > 0 && Info.op != PTRACE_SYSCALL_INFO_NONE)
        InCall = Info.op == PTRACE_SYSCALL_INFO_ENTRY;
#endif
    return InCall;
}

}  // namespace

KillOutcome RunKilledAtSystemCall(long N, const std::function<void()>& Work, long* Counted) {
    long Entered = 0;
    if (!Counted) Counted = &Entered;
    *Counted = 0;
    // Flushes stdio before fork, so buffered output is not written twice.
    std::fflush(nullptr);
    const pid_t Child = ::fork();
    if (Child < 0) return KillOutcome::Failed;
    if (Child == 0) {
        // After TRACEME the child stops itself, which lets the parent set its options before Work
        // runs; the stop signal tells the parent whether the filter went in.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kNotTraceableStatus);
        ::raise(FilterCalls() ? kFilteredStop : kUnfilteredStop);
        Work();
        ::_exit(0);
    }

    int Status = 0;
    if (::waitpid(Child, &Status, 0) != Child) return KillAndReap(Child, KillOutcome::Failed);
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == kNotTraceableStatus) return KillOutcome::NotTraceable;
    if (!WIFSTOPPED(Status) || (WSTOPSIG(Status) != kFilteredStop && WSTOPSIG(Status) != kUnfilteredStop))
        return KillAndReap(Child, KillOutcome::Failed);
    const bool Filtered = WSTOPSIG(Status) == kFilteredStop;
    // EXITKILL kills the child if the tracer dies; TRACESYSGOOD marks call stops with 0x80 to tell
    // them apart from a real SIGTRAP.
    const long Options = PTRACE_O_EXITKILL | (Filtered ? PTRACE_O_TRACESECCOMP : PTRACE_O_TRACESYSGOOD);
    if (::ptrace(PTRACE_SETOPTIONS, Child, nullptr, Options) != 0) return KillAndReap(Child, KillOutcome::Failed);

    bool InCall = false;
    int Pass = 0;  // a signal the child got on its own goes on to it
    for (;;) {
        // PTRACE_CONT stops the child only where the filter returned TRACE, while PTRACE_SYSCALL
        // stops it at the entry and exit of every call.
        if (::ptrace(Filtered ? PTRACE_CONT : PTRACE_SYSCALL, Child, nullptr, Pass) != 0)
            return KillAndReap(Child, KillOutcome::Failed);
        Pass = 0;
        if (::waitpid(Child, &Status, 0) != Child) return KillAndReap(Child, KillOutcome::Failed);
        // A child that exits with 0 before its Nth counted call reports Finished.
        if (WIFEXITED(Status)) return WEXITSTATUS(Status) == 0 ? KillOutcome::Finished : KillOutcome::Failed;
        if (WIFSIGNALED(Status)) return KillOutcome::Failed;
        if (!WIFSTOPPED(Status)) continue;
        const int Stop = Status >> 8;
        // For example, with N = 2 unfiltered: the entry of call 1 counts 1 and its exit is
        // skipped, then the entry of call 2 counts 2 and the child dies before that call runs.
        if (Stop != (Filtered ? kSeccompStop : kSyscallStop)) {
            // A plain signal other than SIGTRAP goes on to the child at the next resume; ptrace
            // event stops are swallowed.
            if (Stop < 0x80 && Stop != SIGTRAP) Pass = Stop;
            continue;
        }
        // Killed in the stop at its entry, the call is not made.
        if ((Filtered || IsEntry(Child, InCall)) && ++*Counted == N) return KillAndReap(Child, KillOutcome::Killed);
    }
}

}  // namespace tovrel_test
