// The program-wide global allocation functions. Every module of the process
// shares one malloc heap, so blocks pass freely between host and plug-ins.
#include <cstdlib>
#include <new>

namespace {

void* Allocate(std::size_t Size) {
    if (Size == 0) Size = 1;
    for (;;) {
        if (void* Block = std::malloc(Size)) return Block;
        std::new_handler Handler = std::get_new_handler();
        if (!Handler) throw std::bad_alloc();
        Handler();
    }
}

void Release(void* Block) noexcept {
    if (Block) std::free(Block);
}

void* TryAllocate(std::size_t Size) noexcept {
    try {
        return Allocate(Size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t Size) { return Allocate(Size); }
void* operator new[](std::size_t Size) { return Allocate(Size); }
void operator delete(void* Block) noexcept { Release(Block); }
void operator delete[](void* Block) noexcept { Release(Block); }
void operator delete(void* Block, std::size_t) noexcept { Release(Block); }
void operator delete[](void* Block, std::size_t) noexcept { Release(Block); }
// The forms that answer null (std::stable_sort's buffer uses them) must come
// from the same heap as the delete above.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return TryAllocate(Size); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return TryAllocate(Size); }
void operator delete(void* Block, const std::nothrow_t&) noexcept { Release(Block); }
void operator delete[](void* Block, const std::nothrow_t&) noexcept { Release(Block); }
