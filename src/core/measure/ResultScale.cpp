/*
 * Turns pixel counts into the user's units along one of two paths. When Plain() yields a unit
 * index, the counts go straight to the calculation for that unit; otherwise the calculation runs
 * in inches and its results are multiplied by a length or an area factor. Finding the smallest
 * figure for a given area runs the same conversion backwards by trial.
 */
#include "core/measure/ResultScale.h"

#include <algorithm>
#include <cmath>

namespace arealyx {

std::optional<int> ResultScale::Plain() const
{
    if (units) return PlainUnitIndex(*units);
    return unitIndex;
}

double ResultScale::LengthPerInch() const
{
    return units ? units->LengthPerInch() : LengthUnitPerInch(LengthUnitOfIndex(unitIndex));
}

double ResultScale::AreaPerSquareInch() const
{
    // Units that are set bring their own area factor. Without them it is the length factor
    // squared, so 2.54 gives 6.4516.
    if (units) return units->AreaPerSquareInch();
    const double l = LengthPerInch();
    return l * l;
}

MeasureResults ResultScale::Totals(const FillScan& scan) const
{
    if (const std::optional<int> plain = Plain()) return ComputeResults(scan, *plain, dpiX, dpiY);
    MeasureResults r = ComputeResults(scan, kUnitInches, dpiX, dpiY);
    const double length = LengthPerInch();
    r.AreaValue *= AreaPerSquareInch();
    r.PerimeterValue *= length;
    r.HeightValue *= length;
    r.WidthValue *= length;
    return r;
}

FigureResults ResultScale::FigureOf(const Figure& figure) const
{
    if (const std::optional<int> plain = Plain())
        return ComputeFigureResults(figure, *plain, dpiX, dpiY);
    // Each value has to be scaled by its own kind of factor, and a length or area added to
    // FigureResults needs its line below. Values without a unit are left as they are.
    FigureResults v = ComputeFigureResults(figure, kUnitInches, dpiX, dpiY);
    const double l = LengthPerInch();
    const double a = AreaPerSquareInch();
    v.AreaValue *= a;
    v.HoleAreaValue *= a;
    v.PerimeterValue *= l;
    v.HeightValue *= l;
    v.WidthValue *= l;
    v.CentroidXValue *= l;
    v.CentroidYValue *= l;
    v.FeretMaxValue *= l;
    v.FeretMinValue *= l;
    v.MajorAxisValue *= l;
    v.MinorAxisValue *= l;
    v.EquivalentDiameterValue *= l;
    v.ConvexAreaValue *= a;
    return v;
}

double ResultScale::ContourPerimeter(const FigureAnalysis& analysis) const
{
    if (const std::optional<int> plain = Plain())
        return ContourPerimeterValue(analysis, *plain, dpiX);
    return ContourPerimeterValue(analysis, kUnitInches, dpiX) * LengthPerInch();
}

PolygonSize ResultScale::FromInches(PolygonSize size) const
{
    const double l = LengthPerInch();
    size.area *= AreaPerSquareInch();
    size.perimeter *= l;
    size.width *= l;
    size.height *= l;
    return size;
}

double ResultScale::PixelArea() const
{
    // A figure of one pixel goes through FigureOf, so this agrees with the areas reported for real
    // figures.
    Figure one;
    one.PixelCount = 1;
    return FigureOf(one).AreaValue;
}

std::int64_t ResultScale::MinimumFigurePixels(double area) const
{
    const double perPixel = PixelArea();
    // Also catches zero, negative and not-a-number areas. For an unknown unit perPixel is 0, so a
    // positive area passes on, the division gives infinity and the result is 1e15 pixels.
    if (!(area > perPixel)) return 1;
    Figure f;
    // Larger than any picture: nothing is that big, and the search below stays short.
    f.PixelCount = std::int64_t(std::min(std::ceil(area / perPixel), 1e15));
    auto areaOf = [&](std::int64_t n) {
        f.PixelCount = n;
        return FigureOf(f).AreaValue;
    };
    // The division is only a first guess that rounding can put slightly off, so it is stepped
    // down, then up, against FigureOf. At 0.25 per pixel an area of 1.1 starts at 5; 4 pixels make
    // only 1.0, so 5 stays.
    std::int64_t n = f.PixelCount;
    while (n > 1 && areaOf(n - 1) >= area)
        --n;
    while (n < std::int64_t(1e15) && areaOf(n) < area)
        ++n;
    return n;
}

QString ResultScale::LengthLabel() const
{
    return units ? units->LengthLabel() : LengthUnitName(LengthUnitOfIndex(unitIndex));
}

QString ResultScale::AreaLabel() const
{
    return units ? units->AreaLabel() : LengthLabel() + QChar(0x00B2);
}

} // namespace arealyx
