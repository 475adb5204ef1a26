#include "d3d9/TexelPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>

namespace TexelPool {

namespace {

// A texture of text is a line of a few dozen characters; whole pictures are
// made once and go with their game, so they are not worth keeping.
constexpr size_t kLargestKept = size_t(1) << 18;  // texels, 1 MiB
constexpr size_t kKeptBytes = size_t(8) << 20;
// A picture's texture is mapped on its own and asked for in huge pages: the
// first write of each small page costs a fault, and on a virtual machine
// those faults were most of what loading a large picture cost.
constexpr size_t kMappedFrom = size_t(2) << 20;

struct Pool {
    std::mutex Lock;
    std::vector<Texels> Kept;  // oldest first
    size_t Bytes = 0;
};

// Never destroyed: textures may go after static destruction began.
Pool& ThePool() {
    static Pool* Made = new Pool;
    return *Made;
}

size_t BytesOf(const Texels& Storage) { return Storage.capacity() * sizeof(uint32_t); }

// Kept storage that holds Count texels, if there is some not wasted on it;
// else none.
Texels TakeKept(size_t Count) {
    Texels Storage;
    Pool& P = ThePool();
    std::lock_guard<std::mutex> Guard(P.Lock);
    size_t Best = P.Kept.size();
    for (size_t i = 0; i < P.Kept.size(); ++i) {
        const size_t Capacity = P.Kept[i].capacity();
        if (Capacity >= Count && Capacity <= 2 * Count + 64 &&
            (Best == P.Kept.size() || Capacity < P.Kept[Best].capacity()))
            Best = i;
    }
    if (Best < P.Kept.size()) {
        Storage = std::move(P.Kept[Best]);
        P.Kept.erase(P.Kept.begin() + ptrdiff_t(Best));
        P.Bytes -= BytesOf(Storage);
    }
    return Storage;
}

}  // namespace

void* AllocateZeroed(size_t Bytes) {
    if (Bytes < kMappedFrom) return std::calloc(Bytes, 1);
    void* Block = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Block == MAP_FAILED) return nullptr;
    // A hint: without huge pages the small ones come as they are written.
    madvise(Block, Bytes, MADV_HUGEPAGE);
    return Block;
}

void FreeZeroed(void* Block, size_t Bytes) noexcept {
    if (Bytes < kMappedFrom) std::free(Block);
    else if (Block) munmap(Block, Bytes);
}

Texels TakeAround(size_t Width, size_t Height, size_t FilledWidth, size_t FilledHeight) {
    const size_t Count = Width * Height;
    Texels Storage = TakeKept(Count);
    if (Storage.capacity() == 0) {
        // Fresh storage: already 0.
        Storage.resize(Count);
        return Storage;
    }
    // Kept storage holds an old texture's texels: the filled part is written
    // over, the rest cleared.
    Storage.clear();
    Storage.resize(Count);
    FilledWidth = FilledWidth < Width ? FilledWidth : Width;
    FilledHeight = FilledHeight < Height ? FilledHeight : Height;
    uint32_t* Texel = Storage.data();
    if (FilledWidth < Width)
        for (size_t Y = 0; Y < FilledHeight; ++Y)
            std::fill(Texel + Y * Width + FilledWidth, Texel + (Y + 1) * Width, 0u);
    std::fill(Texel + FilledHeight * Width, Texel + Count, 0u);
    return Storage;
}

Texels Take(size_t Count) { return TakeAround(Count, 1, 0, 0); }

void Give(Texels&& Storage) {
    if (Storage.capacity() == 0 || Storage.capacity() > kLargestKept) return;
    Texels Going = std::move(Storage);
    Pool& P = ThePool();
    std::lock_guard<std::mutex> Guard(P.Lock);
    P.Bytes += BytesOf(Going);
    P.Kept.push_back(std::move(Going));
    while (P.Bytes > kKeptBytes) {
        P.Bytes -= BytesOf(P.Kept.front());
        P.Kept.erase(P.Kept.begin());
    }
}

SharedTexels Share(Texels&& Storage) {
    return SharedTexels(new Texels(std::move(Storage)), [](Texels* Going) {
        Give(std::move(*Going));
        delete Going;
    });
}

size_t KeptBytes() {
    Pool& P = ThePool();
    std::lock_guard<std::mutex> Guard(P.Lock);
    return P.Bytes;
}

}  // namespace TexelPool
