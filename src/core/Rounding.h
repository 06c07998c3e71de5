#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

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

// The finest resolution a file may state: a pixel of 25.4 nm, finer than light can draw.
inline constexpr double kMaxPlausibleDpi = 1'000'000;

// A resolution a file states, in dots per inch as a real number, rounded for the fields; nullopt
// where it cannot be a picture's (not a number, below one dot per inch once rounded, or above
// kMaxPlausibleDpi), so every reader treats it as absent instead of wrapping it.
inline std::optional<int> PlausibleDpi(double dotsPerInch)
{
    if (!(dotsPerInch >= 0.5 && dotsPerInch <= kMaxPlausibleDpi)) return std::nullopt;
    const int dpi = RoundInt(dotsPerInch);
    if (dpi < 1) return std::nullopt;
    return dpi;
}

} // namespace arealyx
