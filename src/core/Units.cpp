/*
 * Converts inches on paper or screen into lengths and areas in named units, and reads and writes
 * drawing scales. Constant tables hold each factor relative to one inch or square inch; lookups
 * scan them by enum or name, while a UnitIndex is used directly as a position. ResultUnits applies
 * the map scale once to lengths and twice to areas. Unknown names and unusable scales come back as
 * nullopt.
 */
#include "core/Units.h"

#include <QRegularExpression>
#include <cmath>

namespace arealyx {

namespace {

constexpr double kCentimetresPerInch = 2.54;

// The row order is the meaning of UnitIndex and must match kIndexUnits below, because
// UnitFromIndex and LengthUnitOfIndex both index by position.
constexpr MeasureUnit kUnits[kUnitCount] = {
    {"cm", "cm", RulerUnit::ruCenti, kCentimetresPerInch},
    {"mm", "mm", RulerUnit::ruMilli, kCentimetresPerInch * 10},
    {"inch", "in", RulerUnit::ruInch, 1.0},
    {"m", "m", RulerUnit::ruMeter, kCentimetresPerInch / 100},
    {"km", "km", RulerUnit::ruKilo, kCentimetresPerInch / 100000},
    {"ft", "ft", RulerUnit::ruFoot, 1.0 / 12},
    {"yd", "yd", RulerUnit::ruYard, 1.0 / 36},
    {"mi", "mi", RulerUnit::ruMile, 1.0 / 63360},
};

} // namespace

double RulerUnitPerInch(RulerUnit unit)
{
    for (const MeasureUnit& row : kUnits)
        if (row.rulerUnit == unit) return row.perInch;
    // A unit without a row counts as inches.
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
    // Written as negated comparisons so that NaN also gives 0, and neither division below can meet
    // a zero.
    if (!(rulerScale > 0) || !(screenPixelsPerInch > 0)) return 0;
    // At 200 percent and 96 pixels per inch, 96 pixels are half an inch, or 1.27 cm.
    return pixels * 100 / rulerScale / screenPixelsPerInch * RulerUnitPerInch(unit);
}

namespace {

struct LengthRow {
    LengthUnit unit;
    const char* name;
    double perInch;
};

// Found by unit or name, not by position, but the first row matters: RowOf falls back to it.
constexpr LengthRow kLengths[] = {
    {LengthUnit::Centimetre, "cm", kCentimetresPerInch},
    {LengthUnit::Millimetre, "mm", kCentimetresPerInch * 10},
    {LengthUnit::Inch, "in", 1.0},
    {LengthUnit::Metre, "m", kCentimetresPerInch / 100},
    {LengthUnit::Kilometre, "km", kCentimetresPerInch / 100000},
    {LengthUnit::Foot, "ft", 1.0 / 12},
    {LengthUnit::Yard, "yd", 1.0 / 36},
    {LengthUnit::Mile, "mi", 1.0 / 63360},
};

struct AreaRow {
    AreaUnit unit;
    const char* name;
    const char* label; // UTF-8
    double perSquareInch;
};

constexpr double kSquareCmPerSquareInch = kCentimetresPerInch * kCentimetresPerInch;

// An acre is 43 560 square feet, a hectare 10 000 square metres.
constexpr AreaRow kAreas[] = {
    {AreaUnit::Squared, "squared", "", 0},
    {AreaUnit::SquareMillimetre, "mm2", "mm\u00B2", kSquareCmPerSquareInch * 100},
    {AreaUnit::SquareCentimetre, "cm2", "cm\u00B2", kSquareCmPerSquareInch},
    {AreaUnit::SquareMetre, "m2", "m\u00B2", kSquareCmPerSquareInch / 1e4},
    {AreaUnit::SquareKilometre, "km2", "km\u00B2", kSquareCmPerSquareInch / 1e10},
    {AreaUnit::Hectare, "ha", "ha", kSquareCmPerSquareInch / 1e8},
    {AreaUnit::SquareInch, "in2", "in\u00B2", 1.0},
    {AreaUnit::SquareFoot, "ft2", "ft\u00B2", 1.0 / 144},
    {AreaUnit::SquareYard, "yd2", "yd\u00B2", 1.0 / 1296},
    {AreaUnit::Acre, "acre", "acre", 1.0 / (43560.0 * 144)},
    {AreaUnit::SquareMile, "mi2", "mi\u00B2", 1.0 / (63360.0 * 63360.0)},
};

// Returns a reference into the static table, so it stays valid; a unit without a row reads as
// centimetres.
const LengthRow& RowOf(LengthUnit unit)
{
    for (const LengthRow& row : kLengths)
        if (row.unit == unit) return row;
    return kLengths[0];
}

// The fallback here is the Squared row, whose factor is 0 and whose label is empty, so callers
// must handle Squared themselves as ResultUnits does.
const AreaRow& RowOf(AreaUnit unit)
{
    for (const AreaRow& row : kAreas)
        if (row.unit == unit) return row;
    return kAreas[0];
}

} // namespace

QString LengthUnitName(LengthUnit unit)
{
    return QString::fromLatin1(RowOf(unit).name);
}

std::optional<LengthUnit> LengthUnitNamed(const QString& name)
{
    // The match is exact and case-sensitive: "mm" is found, "MM" is not.
    for (const LengthRow& row : kLengths)
        if (name == QLatin1String(row.name)) return row.unit;
    return std::nullopt;
}

QStringList LengthUnitNames()
{
    QStringList names;
    for (const LengthRow& row : kLengths)
        names << QString::fromLatin1(row.name);
    return names;
}

double LengthUnitPerInch(LengthUnit unit)
{
    return RowOf(unit).perInch;
}

QString AreaUnitName(AreaUnit unit)
{
    return QString::fromLatin1(RowOf(unit).name);
}

std::optional<AreaUnit> AreaUnitNamed(const QString& name)
{
    for (const AreaRow& row : kAreas)
        if (name == QLatin1String(row.name)) return row.unit;
    return std::nullopt;
}

QStringList AreaUnitNames()
{
    QStringList names;
    for (const AreaRow& row : kAreas)
        names << QString::fromLatin1(row.name);
    return names;
}

double AreaUnitPerSquareInch(AreaUnit unit)
{
    return RowOf(unit).perSquareInch;
}

bool IsMapScale(double n)
{
    return n >= kMinMapScale && n <= kMaxMapScale;
}

std::optional<double> ParseMapScale(const QString& text)
{
    // Text without a separator stays one part, and empty text becomes one empty part that fails as
    // a number below.
    const QStringList parts = text.trimmed().split(QRegularExpression(QStringLiteral("[:/]")));
    if (parts.size() > 2) return std::nullopt;
    double value[2] = {1, 1};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool numeric = false;
        value[i] = parts[i].trimmed().toDouble(&numeric);
        if (!numeric || !std::isfinite(value[i]) || !(value[i] > 0)) return std::nullopt;
    }
    // "2:1" gives 1 / 2 = 0.5, while a lone "100" is already N. The bounds are checked on the
    // quotient, since two valid numbers can still divide to something out of range.
    const double n = parts.size() == 2 ? value[1] / value[0] : value[0];
    if (!IsMapScale(n)) return std::nullopt;
    return n;
}

QString MapScaleText(double n)
{
    // Fifteen digits keep every scale within the bounds out of exponent form at the large end: 1e9
    // is written 1000000000.
    if (n < 1) return QString::number(1 / n, 'g', 15) + QStringLiteral(":1");
    return QStringLiteral("1:") + QString::number(n, 'g', 15);
}

double ResultUnits::AreaPerSquareInch() const
{
    // Squared has no factor in the area table, so it is built from the length unit. For
    // centimetres at 1:100, a square inch on paper is 6.4516 x 100 x 100 = 64516 square
    // centimetres.
    const double paper = area == AreaUnit::Squared
                             ? LengthUnitPerInch(length) * LengthUnitPerInch(length)
                             : AreaUnitPerSquareInch(area);
    return paper * mapScale * mapScale;
}

QString ResultUnits::AreaLabel() const
{
    if (area == AreaUnit::Squared) return LengthLabel() + QChar(0x00B2);
    // Area labels can hold a superscript two in UTF-8, which fromLatin1 would split into two
    // characters.
    return QString::fromUtf8(RowOf(area).label);
}

namespace {

// UnitIndex 0 to 7 in the order of the options window's list.
constexpr LengthUnit kIndexUnits[kUnitCount] = {
    LengthUnit::Centimetre, LengthUnit::Millimetre, LengthUnit::Inch, LengthUnit::Metre,
    LengthUnit::Kilometre,  LengthUnit::Foot,       LengthUnit::Yard, LengthUnit::Mile,
};

} // namespace

LengthUnit LengthUnitOfIndex(int unitIndex)
{
    // Unlike UnitFromIndex, an index out of range still yields a unit.
    if (unitIndex < 0 || unitIndex >= kUnitCount) return LengthUnit::Centimetre;
    return kIndexUnits[unitIndex];
}

std::optional<int> PlainUnitIndex(const ResultUnits& units)
{
    // Only Squared qualifies: centimetres with SquareCentimetre give nullopt although the factors
    // agree. The scale must be exactly 1.
    if (units.area != AreaUnit::Squared || units.mapScale != 1) return std::nullopt;
    // Stops after cm, mm and in, the first three entries of kIndexUnits.
    for (int index = 0; index < 3; ++index)
        if (kIndexUnits[index] == units.length) return index;
    return std::nullopt;
}

} // namespace arealyx
