#pragma once

#include <QChar>
#include <QString>

namespace arealyx {

// The general floating-point format: `significantDigits` significant digits (1 to 17), trailing
// zeros dropped, `decimalPoint` as the separator, "0" for zero. Exponent form, as in 1.5E-7 or
// 1E15, only when the decimal exponent is below -4 or at least `significantDigits`.
// With 15 digits this is the shortest text that reads back as the value, whenever one of at most
// 15 digits exists (0.1 + 0.2 shows as 0.3).
QString FormatGeneral(double value, QChar decimalPoint, int significantDigits = 15);

// A number for a narrow place: FormatGeneral with `significantDigits` digits, except that a
// value too large for them reads as a whole number (1720, not 1.72E3) while it has at most 15
// digits. The result fields show 6 digits, the pointer read-out 3 (its old "%.3g").
QString FormatShort(double value, QChar decimalPoint, int significantDigits);

inline constexpr int kResultFieldDigits = 6;
inline constexpr int kReadoutDigits = 3;

} // namespace arealyx
