#include "core/Units.h"

namespace arealyx {

namespace {

constexpr double kCentimetresPerInch = 2.54;

constexpr MeasureUnit kUnits[kUnitCount] = {
    {"cm", "cm", RulerUnit::ruCenti, kCentimetresPerInch},
    {"mm", "mm", RulerUnit::ruMilli, kCentimetresPerInch * 10},
    {"inch", "in", RulerUnit::ruInch, 1.0},
};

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

double RulerLength(double pixels, double rulerScale, double screenPixelsPerInch, RulerUnit unit)
{
    if (!(rulerScale > 0) || !(screenPixelsPerInch > 0)) return 0;
    return pixels * 100 / rulerScale / screenPixelsPerInch * RulerUnitPerInch(unit);
}

} // namespace arealyx
