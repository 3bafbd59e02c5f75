#pragma once
// Arithmetic that stays defined whatever the numbers: values from files and the profile
// are outside input, and an overflowing int or an out-of-range float-to-int conversion is
// undefined behaviour, not a wrong number.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Truncates toward zero into the int range; not-a-number reads as 0.
inline std::int32_t clampToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(v), lo, hi));
}

}  // namespace engine
