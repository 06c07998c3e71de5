#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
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

// Whether the point lies inside the polygon (even-odd rule; a point on a side may go either way).
bool PolygonContains(const QList<QPointF>& vertices, QPointF point);

// One region of a set of polygons: an outer polygon less the cut-outs that lie in it.
struct PolygonRegion {
    int polygon = -1;   // index of the outer polygon
    QList<int> cutOuts; // indexes of the cut-outs subtracted from it
    PolygonSize size;   // area less the cut-outs'; perimeter with the cut-outs' sides, which
                        // bound the region too; width and height the outer polygon's
};

struct PolygonRegions {
    QList<PolygonRegion> regions; // one per polygon that is not a cut-out, in their order
    QList<int> unplaced;          // cut-outs that lie in no polygon: subtracted from nothing
};

// A cut-out belongs to the smallest polygon that is not a cut-out and holds all its vertices.
PolygonRegions MeasurePolygons(const QList<PlacedPolygon>& polygons, int dpiX, int dpiY);

// The corner of the ink nearest to `at` within `radius` pixels: a point of the pixel grid where
// one or three of the four pixels around it are ink (luma under inkThreshold), that is the outer
// or inner corner of a stroke. nullopt when there is none that close. Lets a vertex land exactly
// on a drawn corner.
std::optional<QPoint> SnapToInkCorner(const QImage& pixels, QPointF at, double radius,
                                      int inkThreshold = 128);

} // namespace arealyx
