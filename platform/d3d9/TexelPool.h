// The storage of textures' texels, kept when a texture goes so that the next
// one of about its size takes it instead of fresh pages from the system:
// rendered text comes and goes with the pages, a texture or more for each
// run of text. Bounded; safe from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace TexelPool {

// Bytes of storage, every one 0, and their release (with the same count).
void* AllocateZeroed(size_t Bytes);
void FreeZeroed(void* Block, size_t Bytes) noexcept;

// Storage that comes zeroed, whose elements made without a value are left
// as they came, 0: a fresh texture's pages are not written twice. Only for
// storage that is sized once; regrowing it after a shrink would show old
// texels.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t Count) {
        if (Count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        if (void* Block = AllocateZeroed(Count * sizeof(T))) return static_cast<T*>(Block);
        throw std::bad_alloc();
    }
    void deallocate(T* Block, size_t Count) noexcept { FreeZeroed(Block, Count * sizeof(T)); }
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* Where, Args&&... With) {
        ::new (static_cast<void*>(Where)) U(std::forward<Args>(With)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

using Texels = std::vector<uint32_t, ZeroedAllocator<uint32_t>>;

// Count texels, every one 0.
Texels Take(size_t Count);
// Width x Height texels (rows of Width) into whose top-left FilledWidth x
// FilledHeight the caller writes at once: only the texels around that are
// sure to be 0.
Texels TakeAround(size_t Width, size_t Height, size_t FilledWidth, size_t FilledHeight);
// The texels of a texture that goes; kept while the pool has room.
void Give(Texels&& Texels);

// Texels that textures may share; given back when the last one goes.
using SharedTexels = std::shared_ptr<Texels>;
SharedTexels Share(Texels&& Texels);
// The bytes kept for later textures.
size_t KeptBytes();

}  // namespace TexelPool
