#pragma once
#include <cstdint>

namespace nsTovrelLib {

// Widths and heights come from files too: a sum that would wrap stays at the
// largest value, so 4294967295 as a limit still means "no limit".
inline uint32_t SaturatingAdd(uint32_t A, uint32_t B) {
    const uint64_t Sum = uint64_t(A) + B;
    return Sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(Sum);
}

}  // namespace nsTovrelLib
