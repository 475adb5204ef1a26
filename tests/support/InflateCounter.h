// What zlib inflates in a test program, counted: the program's own inflate
// stands before zlib's for every library that calls it (libpng, SDL_image),
// adds the bytes each call makes and hands the call on to zlib.
#pragma once
#include <cstdint>

namespace tovrel_test {

// Bytes inflated so far in this process.
uint64_t InflatedBytes();

// Bytes inflated while Run runs.
template <class Action>
uint64_t BytesInflatedBy(Action&& Run) {
    const uint64_t Before = InflatedBytes();
    Run();
    return InflatedBytes() - Before;
}

}  // namespace tovrel_test
