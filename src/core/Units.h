#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace arealyx {

// The units the rulers can show: the three of old first, then the real-world ones of plans and
// maps.
enum class RulerUnit { ruCenti, ruMilli, ruInch, ruMeter, ruKilo, ruFoot, ruYard, ruMile };

// How many of the ruler's unit make an inch.
double RulerUnitPerInch(RulerUnit unit);

// A measurement unit, the meaning of UnitIndex 0 to 7 (0 cm, 1 mm, 2 in keep their old meaning).
struct MeasureUnit {
    const char* listItem; // the item of the options window's unit list
    const char* label;    // the unit label of the result fields
    RulerUnit rulerUnit;
    double perInch; // how many of the unit make an inch
};

inline constexpr int kUnitCount = 8;

// nullopt for any UnitIndex outside 0..7: no unit, nothing to apply.
std::optional<MeasureUnit> UnitFromIndex(int unitIndex);

// The options window's unit list, in the order of UnitIndex.
QStringList UnitListItems();

// The length, in the ruler's unit, of `pixels` screen pixels on a ruler at a scale of `rulerScale`
// percent: pixels x 100 / scale / screenPixelsPerInch inches. 0 without a positive scale or
// screen resolution. The ruler's numbering, its offset and the pointer read-out all use it, so
// they agree.
double RulerLength(double pixels, double rulerScale, double screenPixelsPerInch, RulerUnit unit);

// Real-world results: lengths in more units than the three of UnitIndex, an area unit of its own
// and the drawing's scale 1:N, for plans and maps measured at their true size.
enum class LengthUnit { Centimetre, Millimetre, Inch, Metre, Kilometre, Foot, Yard, Mile };
enum class AreaUnit {
    Squared, // the length unit squared
    SquareMillimetre,
    SquareCentimetre,
    SquareMetre,
    SquareKilometre,
    Hectare,
    SquareInch,
    SquareFoot,
    SquareYard,
    Acre,
    SquareMile,
};

// The name a length unit is given and shown by ("m", "ft"); nullopt for an unknown name.
QString LengthUnitName(LengthUnit unit);
std::optional<LengthUnit> LengthUnitNamed(const QString& name);
QStringList LengthUnitNames();
// How many of the unit make an inch.
double LengthUnitPerInch(LengthUnit unit);

// The name an area unit is given by ("m2", "ha", "acre") and its label ("m\u00B2", "ha");
// Squared is named "squared" and has no label of its own.
QString AreaUnitName(AreaUnit unit);
std::optional<AreaUnit> AreaUnitNamed(const QString& name);
QStringList AreaUnitNames();
// How many of the unit make a square inch; 0 for Squared.
double AreaUnitPerSquareInch(AreaUnit unit);

// The drawing scales taken, as the N of 1:N: from 1000000:1 (a detail enlarged a millionfold) to
// 1:1000000000 (the earth on a stamp). Outside them the results would be no real lengths, and
// beyond them they overflow.
inline constexpr double kMinMapScale = 1e-6;
inline constexpr double kMaxMapScale = 1e9;
// Whether n is such a scale; false for NaN.
bool IsMapScale(double n);

// The drawing's scale as its N: "1:100", "1/100" or "100" is 100; "2:1" (A:B, a length of A on
// the drawing is B in the world) is 0.5. nullopt for anything else or a scale out of bounds.
std::optional<double> ParseMapScale(const QString& text);
// "1:100" for N of at least 1, "2:1" below; shown in full.
QString MapScaleText(double n);

// The units results are given in, with the drawing's scale: one length unit on the paper is
// mapScale of them in the world, and an area mapScale squared.
struct ResultUnits {
    LengthUnit length = LengthUnit::Centimetre;
    AreaUnit area = AreaUnit::Squared;
    double mapScale = 1;

    // Real-world length units per inch on the paper.
    double LengthPerInch() const { return LengthUnitPerInch(length) * mapScale; }
    // Real-world area units per square inch on the paper.
    double AreaPerSquareInch() const;
    QString LengthLabel() const { return LengthUnitName(length); }
    // "m\u00B2" for the unit squared, else the area unit's label.
    QString AreaLabel() const;
};

// The length unit of UnitIndex 0 to 7; centimetres for any other value.
LengthUnit LengthUnitOfIndex(int unitIndex);

// The unit that the calculation of old computes in when units are exactly one of its three (cm,
// mm or in, the unit squared, 1:1): UnitIndex 0, 1 or 2; nullopt for any other choice.
std::optional<int> PlainUnitIndex(const ResultUnits& units);

} // namespace arealyx
