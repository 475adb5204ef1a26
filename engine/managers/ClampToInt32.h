// Screen positions are worked out in 64 bits from int settings and unsigned
// measures that may come damaged from a save; what reaches a primitive is
// held to the int range instead of wrapping.
#pragma once
#include <cstdint>
#include <limits>

namespace nsTovrelLib {

inline int32_t ClampToInt32(int64_t Value) {
    if (Value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (Value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(Value);
}

// Division that rounds towards minus infinity, for halves of differences
// that may be negative.
inline int64_t FloorDiv(int64_t Value, int64_t Divisor) {
    const int64_t Quotient = Value / Divisor;
    return (Value % Divisor != 0 && ((Value < 0) != (Divisor < 0))) ? Quotient - 1 : Quotient;
}

}  // namespace nsTovrelLib
