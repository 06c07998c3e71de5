#include "core/measure/Polygon.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <vector>

namespace arealyx {

double ShoelaceArea(const QList<QPointF>& vertices)
{
    const qsizetype n = vertices.size();
    if (n < 3) return 0;
    // Relative to the first vertex, so large coordinates lose no digits to cancellation.
    const QPointF origin = vertices.first();
    double twice = 0;
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const QPointF a = vertices[i] - origin;
        const QPointF b = vertices[i + 1] - origin;
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

PolygonSize MeasurePolygon(const QList<QPointF>& vertices, int dpiX, int dpiY)
{
    PolygonSize size;
    if (vertices.size() < 3 || dpiX <= 0 || dpiY <= 0) return size;
    const double dx = dpiX;
    const double dy = dpiY;
    size.area = ShoelaceArea(vertices) / (dx * dy);
    double left = vertices.first().x(), right = left;
    double top = vertices.first().y(), bottom = top;
    for (qsizetype i = 0; i < vertices.size(); ++i) {
        const QPointF& a = vertices[i];
        const QPointF& b = vertices[(i + 1) % vertices.size()];
        size.perimeter += std::hypot((b.x() - a.x()) / dx, (b.y() - a.y()) / dy);
        left = std::min(left, a.x());
        right = std::max(right, a.x());
        top = std::min(top, a.y());
        bottom = std::max(bottom, a.y());
    }
    size.width = (right - left) / dx;
    size.height = (bottom - top) / dy;
    return size;
}

bool PolygonContains(const QList<QPointF>& vertices, QPointF point)
{
    bool inside = false;
    const qsizetype n = vertices.size();
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = vertices[i];
        const QPointF& b = vertices[j];
        if ((a.y() > point.y()) != (b.y() > point.y()) &&
            point.x() < (b.x() - a.x()) * (point.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

namespace {

bool HoldsAll(const QList<QPointF>& outer, const QList<QPointF>& inner)
{
    return std::all_of(inner.begin(), inner.end(),
                       [&](const QPointF& p) { return PolygonContains(outer, p); });
}

} // namespace

PolygonRegions MeasurePolygons(const QList<PlacedPolygon>& polygons, int dpiX, int dpiY)
{
    PolygonRegions out;
    QList<int> regionOf(polygons.size(), -1);
    for (qsizetype i = 0; i < polygons.size(); ++i) {
        if (polygons[i].cutOut) continue;
        PolygonRegion region;
        region.polygon = int(i);
        region.size = MeasurePolygon(polygons[i].vertices, dpiX, dpiY);
        regionOf[i] = int(out.regions.size());
        out.regions.append(region);
    }
    for (qsizetype i = 0; i < polygons.size(); ++i) {
        if (!polygons[i].cutOut) continue;
        int owner = -1;
        double ownerArea = 0;
        for (const PolygonRegion& region : out.regions) {
            const QList<QPointF>& outer = polygons[region.polygon].vertices;
            const double area = ShoelaceArea(outer);
            if (HoldsAll(outer, polygons[i].vertices) && (owner < 0 || area < ownerArea)) {
                owner = region.polygon;
                ownerArea = area;
            }
        }
        if (owner < 0) {
            out.unplaced.append(int(i));
            continue;
        }
        PolygonRegion& region = out.regions[regionOf[owner]];
        const PolygonSize cut = MeasurePolygon(polygons[i].vertices, dpiX, dpiY);
        region.cutOuts.append(int(i));
        region.size.area -= cut.area;
        region.size.perimeter += cut.perimeter;
    }
    return out;
}

std::optional<QPoint> SnapToInkCorner(const QImage& pixels, QPointF at, double radius,
                                      int inkThreshold)
{
    if (pixels.isNull() || !(radius >= 0)) return std::nullopt;
    const QImage image =
        pixels.format() == QImage::Format_RGB32 || pixels.format() == QImage::Format_ARGB32
            ? pixels
            : pixels.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Grid points are pixel corners: point (x, y) touches pixels x-1..x and y-1..y.
    const int x0 = std::max(0, int(std::floor(at.x() - radius)));
    const int x1 = std::min(w, int(std::ceil(at.x() + radius)));
    const int y0 = std::max(0, int(std::floor(at.y() - radius)));
    const int y1 = std::min(h, int(std::ceil(at.y() + radius)));
    if (x0 > x1 || y0 > y1) return std::nullopt;
    const auto ink = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false; // the outside is paper
        const QRgb c = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
        return qGray(c) < inkThreshold;
    };
    std::optional<QPoint> best;
    double bestDistance = radius * radius;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = (x - at.x()) * (x - at.x()) + (y - at.y()) * (y - at.y());
            if (d > bestDistance || (best && d == bestDistance)) continue;
            const int count = ink(x - 1, y - 1) + ink(x, y - 1) + ink(x - 1, y) + ink(x, y);
            if (count != 1 && count != 3) continue;
            best = QPoint(x, y);
            bestDistance = d;
        }
    return best;
}

} // namespace arealyx
