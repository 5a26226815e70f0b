// Amount arithmetic: amounts are stored as 32-bit ints, but sums and capacities are taken in 64 bits and
// brought back into range on write, so no total ever wraps around.
#pragma once

#include <cstdint>
#include <limits>

namespace Quenlo::Bank {

inline int32_t SaturateToInt32(int64_t value) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

inline int32_t SaturatingAdd(int32_t a, int64_t b) { return SaturateToInt32(static_cast<int64_t>(a) + b); }

}  // namespace Quenlo::Bank
