// The heap traffic of a piece of work, kept so that it can be done again
// without the work: every block the program asked malloc for while the work
// ran, with its size and in order, which of them the work freed again, and
// in which order the blocks it kept were freed when its results went. The
// heap's state after that release shapes the next allocations, so a replay
// releases in the same order.
// The benchmark program is linked with malloc and free wrapped (see
// CMakeLists.txt) so that every allocation of the program, its plug-ins'
// included, passes through here; blocks that libraries below it take for
// themselves are not seen, and the reference makes the same calls of theirs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tovrel_bench {

class AllocationReplay {
public:
    // Runs Work once and keeps its allocations and releases, then Teardown,
    // which drops what Work made, and keeps the order of its releases. False
    // when there were more than the log holds.
    bool Record(const std::function<void()>& Work, const std::function<void()>& Teardown);
    size_t Allocations() const { return m_Blocks.size(); }
    size_t AllocatedBytes() const { return m_Bytes; }

    // Makes every recorded block again, in order, through the program's
    // allocation functions, writes each whole with bytes of Source taken in
    // turn (as the work fills what it allocates), and frees each block the
    // work freed at the point where it did. The blocks the work kept stay
    // until Release, which frees them in the order the teardown did.
    void Replay(const char* Source, size_t SourceSize);
    void Release();

private:
    struct Step {
        uint32_t Size;  // of a new block; unused when Freed is set
        int64_t Freed;  // index of the block freed here, or -1
    };
    std::vector<Step> m_Steps;
    std::vector<size_t> m_TeardownOrder;  // allocation indices
    std::vector<void*> m_Blocks;          // by allocation index; null once freed
    size_t m_Bytes = 0;
};

}  // namespace tovrel_bench
