#include "core/Units.h"

#include "core/Rounding.h"

namespace arealyx {

namespace {

constexpr double kCentimetresPerInch = 2.54;

constexpr MeasureUnit kUnits[kUnitCount] = {
    {"cm", "cm", RulerUnit::ruCenti, kCentimetresPerInch},
    {"mm", "mm", RulerUnit::ruMilli, kCentimetresPerInch * 10},
    {"inch", "in", RulerUnit::ruInch, 1.0},
};

// The screen is taken to have this many centimetres per pixel.
constexpr double kCentimetresPerScreenPixel = 0.0264;

} // namespace

double RulerUnitPerInch(RulerUnit unit)
{
    switch (unit) {
    case RulerUnit::ruCenti:
        return kCentimetresPerInch;
    case RulerUnit::ruMilli:
        return kCentimetresPerInch * 10;
    case RulerUnit::ruInch:
        return 1.0;
    }
    return 1.0;
}

std::optional<MeasureUnit> UnitFromIndex(int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= kUnitCount) return std::nullopt;
    return kUnits[unitIndex];
}

QStringList UnitListItems()
{
    QStringList items;
    for (const MeasureUnit& unit : kUnits)
        items.append(QString::fromLatin1(unit.listItem));
    return items;
}

double RulerOffset(double scrollPosition, double rulerScale, RulerUnit unit)
{
    // The view keeps the scale at 4 % or more; anything else would divide by nothing.
    if (!(rulerScale > 0)) return 0;
    const double centimetres = scrollPosition * kCentimetresPerScreenPixel / rulerScale * 100;
    switch (unit) {
    case RulerUnit::ruCenti:
        return static_cast<double>(RoundHalfEven(centimetres * 10)) / 10;
    case RulerUnit::ruMilli:
        return static_cast<double>(RoundHalfEven(centimetres * 100)) / 10;
    case RulerUnit::ruInch:
        return static_cast<double>(RoundHalfEven(centimetres * 10 / kCentimetresPerInch)) / 10;
    }
    return 0;
}

} // namespace arealyx
