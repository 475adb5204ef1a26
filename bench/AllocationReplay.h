// The heap traffic of a piece of work, kept so that it can be done again
// without the work: every block the program asked malloc for while the work
// ran, with its size and in order, and which of them the work freed again.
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
    // Runs Work once and keeps its allocations and releases. False when
    // there were more than the log holds.
    bool Record(const std::function<void()>& Work);
    size_t Allocations() const { return m_Blocks.size(); }
    size_t AllocatedBytes() const { return m_Bytes; }

    // Makes every recorded block again, in order, through the program's
    // allocation functions, writes each whole with bytes of Source taken in
    // turn (as the work fills what it allocates), and frees each block the
    // work freed at the point where it did. The blocks the work kept stay
    // until Release.
    void Replay(const char* Source, size_t SourceSize);
    void Release();

private:
    struct Step {
        uint32_t Size;  // of a new block; unused when Freed is set
        int64_t Freed;  // index of the block freed here, or -1
    };
    std::vector<Step> m_Steps;
    std::vector<void*> m_Blocks;  // by allocation index; null once freed
    size_t m_Bytes = 0;
};

}  // namespace tovrel_bench
