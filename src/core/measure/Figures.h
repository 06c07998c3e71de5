#pragma once

#include "core/Color.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <deque>
#include <vector>

namespace arealyx {

// One figure: a 4-connected region of fill-coloured pixels, with what lies inside it.
struct Figure {
    std::int64_t PixelCount = 0;
    // Length of the outer outline plus every hole outline, in horizontal pixels (a vertical step
    // counts dpiX / dpiY of them): the shortest closed path in the one-pixel band between the
    // centres of the boundary pixels inside and outside, plus the half-pixel rim.
    double ContourPerimeter = 0;
    QRect Bounds;         // the figure's pixels, in picture pixels
    double CentroidX = 0; // mean of the pixel centres, from the picture's left edge, in pixels
    double CentroidY = 0; // the same from the top edge
    int HoleCount = 0;    // regions of other colours (8-connected) enclosed by this figure
    // Pixels enclosed by the hole outlines; anything drawn inside a hole counts as hole.
    std::int64_t HoleArea = 0;
    bool TouchesEdge = false; // a pixel in the picture's first or last row or column
    // The shape, in inches and square inches; angles in degrees, 0 to 180 counter-clockwise from
    // the picture's x axis as seen on screen. Left at 0 by a totals-only analysis. The calipers
    // and the convex area take the outer outline (a hole changes none of them); the ellipse takes
    // the figure's own pixels (a hole changes it).
    double FeretMax = 0;   // the longest caliper length across the outline
    double FeretAngle = 0; // its direction
    double FeretMin = 0;   // the narrowest caliper width over all directions
    double MajorAxis = 0;  // the full axes of the ellipse with the pixels' second moments
    double MinorAxis = 0;
    double Orientation = 0; // the direction of the major axis
    double ConvexArea = 0;  // inside the convex hull of the outline
};

// A hole of at most this many pixels is a speck: what a fill by colour leaves out of a noisy scan
// rather than a hole of the drawing.
inline constexpr int kSpeckPixels = 4;

// Every figure of the picture in reading order of their top-left pixels (top to bottom, then
// left to right), and their totals.
struct FigureAnalysis {
    // Empty when only the totals were asked for. A deque grows a block at a time: a vector's
    // doubling would hold the old records and twice as many new ones at once.
    std::deque<Figure> Figures;
    std::int64_t PixelCount = 0;
    double ContourPerimeter = 0;
    int HoleCount = 0;
    std::int64_t HoleArea = 0;
    std::int64_t SpeckCount = 0; // holes of at most kSpeckPixels pixels, and their pixels
    std::int64_t SpeckArea = 0;
};

enum class FigureDetail { EveryFigure, TotalsOnly };

// Finds the figures of `fillColor` (compared on the 24 RGB bits; outside the picture is never
// fill). Memory, whatever the number of figures: one bit per pixel (this thread's marks plane of
// the fill, kept for the next fill), the spans and outline corners of the one figure being
// measured, and with EveryFigure a Figure record for each figure (see FigureAnalysisBytes). A
// picture that is not 32-bit RGB is read through a converted copy. Throws std::invalid_argument
// when either resolution is not above 0.
FigureAnalysis AnalyzeFigures(const QImage& pixels, Color fillColor, int dpiX, int dpiY,
                              FigureDetail detail = FigureDetail::EveryFigure);

// The most the analysis of a picture of `pixels` pixels may hold in its plane and records: one
// bit per pixel, and with EveryFigure sizeof(Figure) and an eighth for the deque's blocks for at
// most one figure in two pixels (a checkerboard), 72 bytes a pixel with the shape's seven numbers.
// The one figure's working lists (its spans, outline corners and row ends) come on top; they stay
// far below a byte a pixel unless that single figure's outline is ragged all over the picture.
std::int64_t FigureAnalysisBytes(std::int64_t pixels, FigureDetail detail);

// Whether the fill left out enough specks to matter: at least kSpeckWarningCount specks that
// hold at least kSpeckWarningShare of the figures' area (their pixels and holes).
inline constexpr int kSpeckWarningCount = 10;
inline constexpr double kSpeckWarningShare = 0.01;
bool LeavesOutSpecks(const FigureAnalysis& analysis);

// The share of the figures' area (pixels and holes) held by specks.
double SpeckShare(const FigureAnalysis& analysis);

// One figure in a measurement unit (see Measurement.h for the unit indices). Height and width
// run between the outer edges of the outermost pixels; the centroid is measured from the
// picture's top-left corner.
struct FigureResults {
    double AreaValue = 0;
    double PerimeterValue = 0;
    double HeightValue = 0;
    double WidthValue = 0;
    double HoleAreaValue = 0;
    double CentroidXValue = 0;
    double CentroidYValue = 0;
    // The shape (see Figure): lengths in the unit, the convex area in the unit squared, angles in
    // degrees; solidity = area / convex area, circularity = 4 pi area / contour perimeter^2 (1
    // for a disk, smaller for any other shape or with holes), aspect ratio = major / minor axis,
    // equivalent diameter = the diameter of the disk of the same area.
    double FeretMaxValue = 0;
    double FeretAngle = 0;
    double FeretMinValue = 0;
    double MajorAxisValue = 0;
    double MinorAxisValue = 0;
    double Orientation = 0;
    double ConvexAreaValue = 0;
    double Solidity = 0;
    double Circularity = 0;
    double AspectRatio = 0;
    double EquivalentDiameterValue = 0;
};

// A unit other than the three gives zeros. Throws std::invalid_argument as AnalyzeFigures does.
FigureResults ComputeFigureResults(const Figure& figure, int unitIndex, int dpiX, int dpiY);

// The total contour perimeter of an analysis in the unit.
double ContourPerimeterValue(const FigureAnalysis& analysis, int unitIndex, int dpiX);

} // namespace arealyx
