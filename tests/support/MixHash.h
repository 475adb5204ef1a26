// A cheap 32-bit mix for pixels that look random but are the same every run.
#pragma once
#include <cstdint>

namespace tovrel_test {

inline uint32_t MixHash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

}  // namespace tovrel_test
