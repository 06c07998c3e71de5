#pragma once

#include "core/Units.h"
#include "core/measure/Figures.h"
#include "core/measure/Measurement.h"
#include "core/measure/Polygon.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace arealyx {

// The units a result's numbers are in and the resolution its pixels were counted at: every
// conversion from pixels to the user's units goes through here, in the window and the batch
// alike. cm, mm and in at 1:1 are computed exactly as the calculation of old did; any other choice
// is reached from inches by one factor for lengths and one for areas.
struct ResultScale {
    int dpiX = 0;
    int dpiY = 0;
    int unitIndex = kUnitCentimetres; // cm, mm or in; any other value gives zeros
    // Real-world units and the drawing's scale; when set they replace unitIndex.
    std::optional<ResultUnits> units;

    // What the calculation counted, as area, perimeter, height and width.
    MeasureResults Totals(const FillScan& scan) const;
    // One figure's numbers.
    FigureResults FigureOf(const Figure& figure) const;
    // The length of every figure's outlines, holes included.
    double ContourPerimeter(const FigureAnalysis& analysis) const;
    // A polygon's size, measured in inches on the paper.
    PolygonSize FromInches(PolygonSize inches) const;
    // The fewest pixels a figure of at least `area` (in the area unit) has, by the same arithmetic
    // as FigureOf; at least 1.
    std::int64_t MinimumFigurePixels(double area) const;
    // One square pixel's area in the area unit (0 for an unknown unit).
    double PixelArea() const;

    QString LengthLabel() const;
    QString AreaLabel() const;

private:
    // The unit index of old when the numbers are computed exactly as it did; nullopt otherwise.
    std::optional<int> Plain() const;
    double LengthPerInch() const;
    double AreaPerSquareInch() const;
};

} // namespace arealyx
