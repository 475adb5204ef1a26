#include "AllocationReplay.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {

// One call seen while recording; the top bit of Size marks a free.
struct Call {
    void* Block;
    size_t Size;
};
constexpr size_t kFreed = size_t(1) << (sizeof(size_t) * 8 - 1);

// The log is made before and read after the recording, so that the
// wrappers themselves never allocate. Only the thread that records runs then.
Call* g_Log = nullptr;
size_t g_LogCapacity = 0;
size_t g_LogCount = 0;
bool g_Recording = false;
bool g_Overflowed = false;

void Note(void* Block, size_t Size) {
    if (g_LogCount == g_LogCapacity) {
        g_Overflowed = true;
        return;
    }
    g_Log[g_LogCount++] = Call{Block, Size};
}

}  // namespace

// The linker sends every call of malloc and free in the program here
// (--wrap); the real ones are the __real_ names.
extern "C" {
void* __real_malloc(size_t Size);
void __real_free(void* Block);

void* __wrap_malloc(size_t Size) {
    void* const Block = __real_malloc(Size);
    if (g_Recording && Block) Note(Block, Size);
    return Block;
}

void __wrap_free(void* Block) {
    if (g_Recording && Block) Note(Block, kFreed);
    __real_free(Block);
}
}

namespace tovrel_bench {

bool AllocationReplay::Record(const std::function<void()>& Work, const std::function<void()>& Teardown) {
    Release();
    m_Steps.clear();
    m_TeardownOrder.clear();
    m_Blocks.clear();
    m_Bytes = 0;
    std::vector<Call> Log(size_t(1) << 22);
    g_Log = Log.data();
    g_LogCapacity = Log.size();
    g_LogCount = 0;
    g_Overflowed = false;
    g_Recording = true;
    Work();
    const size_t WorkCalls = g_LogCount;
    Teardown();
    g_Recording = false;

    // A free is kept only for a block the work itself allocated.
    std::unordered_map<void*, size_t> Live;
    for (size_t i = 0; i < WorkCalls; ++i) {
        const Call& C = Log[i];
        if (C.Size != kFreed) {
            Live[C.Block] = m_Blocks.size();
            m_Steps.push_back(Step{uint32_t(C.Size), -1});
            m_Blocks.push_back(nullptr);
            m_Bytes += C.Size;
            continue;
        }
        const auto Found = Live.find(C.Block);
        if (Found == Live.end()) continue;
        m_Steps.push_back(Step{0, int64_t(Found->second)});
        Live.erase(Found);
    }
    for (size_t i = WorkCalls; i < g_LogCount; ++i) {
        const auto Found = Log[i].Size == kFreed ? Live.find(Log[i].Block) : Live.end();
        if (Found == Live.end()) continue;
        m_TeardownOrder.push_back(Found->second);
        Live.erase(Found);
    }
    g_Log = nullptr;
    g_LogCapacity = 0;
    return !g_Overflowed;
}

void AllocationReplay::Replay(const char* Source, size_t SourceSize) {
    size_t Next = 0, Offset = 0;
    for (const Step& S : m_Steps) {
        if (S.Freed >= 0) {
            ::operator delete(m_Blocks[size_t(S.Freed)]);
            m_Blocks[size_t(S.Freed)] = nullptr;
            continue;
        }
        char* const Block = static_cast<char*>(::operator new(S.Size));
        if (SourceSize == 0) std::memset(Block, 0, S.Size);
        for (size_t Done = 0; SourceSize != 0 && Done < S.Size;) {
            if (Offset == SourceSize) Offset = 0;
            const size_t Piece = std::min(size_t(S.Size) - Done, SourceSize - Offset);
            std::memcpy(Block + Done, Source + Offset, Piece);
            Done += Piece;
            Offset += Piece;
        }
        m_Blocks[Next++] = Block;
    }
}

void AllocationReplay::Release() {
    for (const size_t Index : m_TeardownOrder) {
        ::operator delete(m_Blocks[Index]);
        m_Blocks[Index] = nullptr;
    }
    for (void*& Block : m_Blocks) {
        ::operator delete(Block);
        Block = nullptr;
    }
}

}  // namespace tovrel_bench
