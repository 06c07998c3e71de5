#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

namespace arealyx {

// A polygon placed on the picture: its vertices in picture pixel coordinates (0,0 the top left
// corner of the top left pixel), closed from the last vertex back to the first. It is measured
// from its vertices, not from pixels, so its area and sides are exact.
struct PlacedPolygon {
    QList<QPointF> vertices;
    bool cutOut = false; // subtracted from the polygon it lies in (a room minus a column)
};

// Area, perimeter and the bounding box's width and height, in inches on the paper.
struct PolygonSize {
    double area = 0;
    double perimeter = 0;
    double width = 0;
    double height = 0;
};

// The shoelace area in square pixels, whichever way round the vertices go (a side that crosses
// another counts the parts by their winding, as the formula does).
double ShoelaceArea(const QList<QPointF>& vertices);

// The polygon at dpiX x dpiY: the area is the shoelace area over dpiX x dpiY, each straight side
// is measured with its horizontal part at dpiX and its vertical part at dpiY. Zeros for fewer
// than three vertices or a resolution not above 0.
PolygonSize MeasurePolygon(const QList<QPointF>& vertices, int dpiX, int dpiY);

// Where a point lies against a polygon: inside, on one of its sides (within a tolerance far below
// any click or typed vertex), or outside (even-odd rule).
enum class PointPlace { Inside, OnOutline, Outside };
PointPlace LocatePoint(const QList<QPointF>& vertices, QPointF point);

// Whether the point lies inside the polygon or on its outline: a side counts alike on every side.
bool PolygonContains(const QList<QPointF>& vertices, QPointF point);

// Whether the outline crosses or touches itself (two sides that are not neighbours meet, or a side
// folds back over the one before it): it then encloses no single region, and its shoelace area
// is the difference of its loops. Repeated vertices in a row count as one.
bool CrossesItself(const QList<QPointF>& vertices);

// Whether inner lies wholly in outer, outlines on each other allowed. Both outlines simple.
bool PolygonHolds(const QList<QPointF>& outer, const QList<QPointF>& inner);

// Whether the insides of two simple polygons share some area (outlines that only touch do not).
bool PolygonsOverlap(const QList<QPointF>& a, const QList<QPointF>& b);

// One region of a set of polygons: an outer polygon less the cut-outs that lie in it.
struct PolygonRegion {
    int polygon = -1;   // index of the outer polygon
    QList<int> cutOuts; // indexes of the cut-outs subtracted from it
    PolygonSize size;   // area less the cut-outs'; perimeter with the cut-outs' sides, which
                        // bound the region too; width and height the outer polygon's
};

// Why a polygon is left out of the measurement.
enum class PolygonFault {
    CrossesItself,     // its outline crosses or touches itself
    OutsideEveryOther, // a cut-out that lies in no polygon and overlaps none
    CrossesSide,       // a cut-out that lies in no polygon wholly but crosses one's side
    OverlapsCutOut,    // a cut-out whose inside shares area with an earlier cut-out's
};

struct PolygonRefusal {
    int polygon = -1; // index of the polygon refused
    PolygonFault fault = PolygonFault::CrossesItself;
    int other = -1; // the polygon whose side it crosses, or the cut-out it overlaps
};

struct PolygonRegions {
    QList<PolygonRegion> regions;  // one per polygon that is not a cut-out, in their order
    QList<PolygonRefusal> refused; // polygons measured as nothing, in their order
};

// A cut-out belongs to the smallest polygon that is not a cut-out and holds it wholly, its
// outline on the polygon's allowed. Polygons that cross themselves, cut-outs in no polygon and
// cut-outs overlapping an earlier one are refused: none of them has an area that means anything.
PolygonRegions MeasurePolygons(const QList<PlacedPolygon>& polygons, int dpiX, int dpiY);

// The refusal in a sentence, each polygon called by name(index): "Cut-out 3 overlaps cut-out 2,
// so ...". English, for the command line and the measuring job.
QString PolygonRefusalText(const PolygonRefusal& refusal,
                           const std::function<QString(int index)>& name);

// The corner of the ink nearest to `at` within `radius` pixels: a point of the pixel grid where
// one or three of the four pixels around it are ink (luma under inkThreshold), that is the outer
// or inner corner of a stroke. nullopt when there is none that close. Lets a vertex land exactly
// on a drawn corner.
std::optional<QPoint> SnapToInkCorner(const QImage& pixels, QPointF at, double radius,
                                      int inkThreshold = 128);

} // namespace arealyx
