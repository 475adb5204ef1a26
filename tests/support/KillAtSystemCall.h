// Runs a piece of work in a child process that is killed (SIGKILL) as it
// enters its N-th system call that may change a file, so that a test can
// stop the work at each of them in turn. The call entered does not run.
//
// Calls that only read, map memory or ask the time are not counted: killed
// at one of them, the work leaves the files as it would killed at its next
// call that may change one. Where the system cannot filter calls, every
// call counts.
#pragma once
#include <functional>

namespace tovrel_test {

enum class KillOutcome {
    Killed,        // the work was stopped at the N-th call
    Finished,      // the work made fewer calls and ended well
    NotTraceable,  // this system lets no process trace its child
    Failed,        // the child could not be made, or ended badly by itself
};

// Counted, when given, receives the number of calls the work entered.
KillOutcome RunKilledAtSystemCall(long N, const std::function<void()>& Work, long* Counted = nullptr);

}  // namespace tovrel_test
