/*
 * Turns a double into short text with a chosen decimal point, whatever the C locale. FormatGeneral
 * takes rounded digits and an exponent from std::to_chars, then lays them out again as plain or
 * exponent text. FormatShort calls it first and replaces only exponent forms that read better as
 * whole numbers.
 */
#include "core/NumberFormat.h"

#include "core/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace arealyx {

QString FormatGeneral(double value, QChar decimalPoint, int significantDigits)
{
    const int precision = std::clamp(significantDigits, 1, 17);
    if (value == 0) return QStringLiteral("0");
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    // Correctly rounded digits and the exponent after rounding, independent of the C locale.
    char buffer[64];
    // The sign is put back later, so only the magnitude is converted; precision - 1 counts the
    // digits after the point.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, precision - 1);
    const std::string_view text(buffer, std::size_t(written.ptr - buffer));
    const std::size_t e = text.find('e');
    QString digits(QChar::fromLatin1(text[0]));
    // With one digit there is no point in the text ("5e+00"), so nothing follows to copy.
    if (e > 2) digits += QString::fromLatin1(text.data() + 2, qsizetype(e - 2));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    int exponent = 0;
    const char* expStart = text.data() + e + 1;
    // from_chars accepts a minus sign but not a plus.
    if (*expStart == '+') ++expStart;
    std::from_chars(expStart, text.data() + text.size(), exponent);

    QString out = value < 0 ? QStringLiteral("-") : QString();
    // The exponent already includes rounding: 999.9 at 3 digits becomes 1.00e+03, so it shows as
    // 1E3.
    if (exponent < -4 || exponent >= precision) {
        out += digits[0];
        if (digits.size() > 1) out += decimalPoint + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.0015 has digits 15 and exponent -3, giving two zeros after the point.
        out += QLatin1Char('0') + QString(decimalPoint) + QString(-exponent - 1, QLatin1Char('0')) +
               digits;
    } else if (digits.size() <= exponent + 1) {
        // Dropped zeros before the point must return: 1200 has digits 12 and exponent 3, so two
        // are added.
        out += digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        out += digits.left(exponent + 1) + decimalPoint + digits.mid(exponent + 1);
    }
    return out;
}

QString FormatShort(double value, QChar decimalPoint, int significantDigits)
{
    const int precision = std::clamp(significantDigits, 1, 17);
    const QString general = FormatGeneral(value, decimalPoint, precision);
    // The exponent form of a large value: its digits before the point are all worth reading.
    if (std::isfinite(value) && std::fabs(value) >= 1 && general.contains(QLatin1Char('E')) &&
        std::fabs(value) < 1e15)
        return QString::number(RoundHalfEven(value));
    return general;
}

} // namespace arealyx
