#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace arealyx {

// The units the rulers can show.
enum class RulerUnit { ruCenti, ruMilli, ruInch };

// How many of the ruler's unit make an inch.
double RulerUnitPerInch(RulerUnit unit);

// A measurement unit, the meaning of UnitIndex 0, 1 and 2.
struct MeasureUnit {
    const char* listItem; // the item of the options window's unit list
    const char* label;    // the unit label of the result fields
    RulerUnit rulerUnit;
    double perInch; // how many of the unit make an inch
};

inline constexpr int kUnitCount = 3;

// nullopt for any UnitIndex outside 0..2: no unit, nothing to apply.
std::optional<MeasureUnit> UnitFromIndex(int unitIndex);

// The options window's unit list, in the order of UnitIndex.
QStringList UnitListItems();

// The length, in the ruler's unit, of `pixels` screen pixels on a ruler at a scale of `rulerScale`
// percent: pixels x 100 / scale / screenPixelsPerInch inches. 0 without a positive scale or
// screen resolution. The ruler's numbering, its offset and the pointer read-out all use it, so
// they agree.
double RulerLength(double pixels, double rulerScale, double screenPixelsPerInch, RulerUnit unit);

} // namespace arealyx
