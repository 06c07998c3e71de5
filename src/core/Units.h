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

// The ruler's offset for a scroll position of scrollPosition screen pixels at a ruler scale of
// rulerScale percent: the scrolled distance in the ruler's unit, to one decimal.
double RulerOffset(double scrollPosition, double rulerScale, RulerUnit unit);

} // namespace arealyx
