#pragma once

#include <QRgb>
#include <cstdint>

namespace arealyx {

// The program's colours are 0x00BBGGRR integers (red in the low byte), as the settings file stores
// them.
using Color = std::int32_t;

inline constexpr Color kWhite = 0x00FFFFFF;
inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kLime = 0x0000FF00;

// The only place where the two layouts meet; the high byte of a colour is dropped.
inline QRgb ColorToRgb(Color color)
{
    const auto c = static_cast<std::uint32_t>(color);
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

inline Color RgbToColor(QRgb rgb)
{
    return static_cast<Color>(static_cast<std::uint32_t>(qRed(rgb)) |
                              (static_cast<std::uint32_t>(qGreen(rgb)) << 8) |
                              (static_cast<std::uint32_t>(qBlue(rgb)) << 16));
}

} // namespace arealyx
