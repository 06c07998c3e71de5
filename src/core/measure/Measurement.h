#pragma once

#include "core/Color.h"
#include "core/Units.h"
#include "core/draw/FigureEdges.h"

#include <QImage>
#include <cstdint>

namespace arealyx {

// What one pass over the picture finds about the pixels of the fill colour.
struct FillScan {
    std::int64_t FillPixelCount = 0; // pixels of exactly the fill colour
    std::int64_t EdgePixelCount = 0; // those with a 4-neighbour of another colour
    int TopRow = 0;                  // bounding box of the fill pixels; all 0 when there is none
    int BottomRow = 0;
    int LeftCol = 0;
    int RightCol = 0;
    // Pixels of another colour whose four neighbours are all fill pixels: the specks a fill by
    // colour leaves out of a noisy scan show up here first.
    std::int64_t ClosedInPixelCount = 0;
};

// The results in the chosen unit.
struct MeasureResults {
    double AreaValue = 0;
    double PerimeterValue = 0;
    double HeightValue = 0;
    double WidthValue = 0;
};

// Measurement units, as the unit setting stores them.
inline constexpr int kUnitCentimetres = 0;
inline constexpr int kUnitMillimetres = 1;
inline constexpr int kUnitInches = 2;

// Counts the pixels of `fillColor` (compared on all 32 bits of the colour, so a colour with any
// bit above the low 24 matches nothing), their edge pixels and their bounding box. A neighbour
// outside the picture counts as white. A picture that is not 32-bit RGB is read through a
// converted copy.
// `edgeRuns`, when given, gets the edge pixels as runs row by row (a neighbour outside the picture
// counting as white here too).
FillScan ScanFillPixels(const QImage& pixels, Color fillColor,
                        std::vector<PixelRun>* edgeRuns = nullptr);

// The measurement divides by both resolutions: zero or a negative value cannot give a result.
inline bool IsUsableResolution(int dpiX, int dpiY)
{
    return dpiX > 0 && dpiY > 0;
}

// Area, perimeter, height and width for `unitIndex` at dpiX x dpiY dots per inch. The
// perimeter counts edge pixels at the horizontal resolution; height and width are distances
// between the centres of the outermost fill pixels. A unit other than the three gives zeros.
// Throws std::invalid_argument when !IsUsableResolution(dpiX, dpiY): check first and tell the
// user.
MeasureResults ComputeResults(const FillScan& scan, int unitIndex, int dpiX, int dpiY);

// The same in real-world units: cm, mm or in at 1:1 and squared exactly as ComputeResults does,
// any other choice from inches by one factor for lengths and one for the area.
MeasureResults ComputeResultsIn(const FillScan& scan, const ResultUnits& units, int dpiX, int dpiY);

} // namespace arealyx
