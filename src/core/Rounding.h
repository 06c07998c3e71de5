#pragma once

#include <cmath>
#include <cstdint>

namespace arealyx {

// Nearest integer, exact halves to the even neighbour (7500 ppm is 190 dpi, not 191).
inline std::int64_t RoundHalfEven(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value));
}

// The same rounding for values that fit the program's 32-bit fields.
inline int RoundInt(double value)
{
    return static_cast<int>(RoundHalfEven(value));
}

} // namespace arealyx
