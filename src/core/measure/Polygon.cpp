/*
 * Measures polygons from their vertices and decides how they lie against each other and against
 * points. The tests for holding and overlapping cut one outline's sides wherever the other outline
 * meets them, then locate the midpoint of each piece, which stands for the whole piece.
 * MeasurePolygons builds on both halves: it flags outlines that cross themselves, opens a region
 * for each remaining outer polygon, and only then subtracts the cut-outs. Each test works out one
 * tolerance from the coordinates and hands it to its helpers, so all comparisons within that test
 * agree. Snapping to a corner stands apart and reads pixels instead of vertices.
 */
#include "core/measure/Polygon.h"

#include "core/Rgb32.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <vector>

namespace arealyx {

// Adds up the signed triangles that fan out from the first vertex, so a dent in the outline
// subtracts itself. For (0,0), (4,0), (4,3), (0,3) the two triangles add 12 and 12, and half of 24
// is the area 12.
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
    // The sum is positive or negative depending on which way round the vertices go.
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
        // Both parts are scaled before the length is taken, because a slanted side has no single
        // factor when the resolutions differ. A side 300 across and 800 down at 100 x 200 dpi is 3
        // by 4 inches, so 5 inches long.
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

namespace {

// Twice the signed area of the triangle o, a, b. It is 0 when the three are in line, and divided
// by the length of o..a it is the distance of b from that line.
double Cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

double Dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// Two points closer than this are one: a billionth of the coordinates, far below any click or
// typed vertex, and well above the rounding of a crossing worked out in doubles.
double Tolerance(const QList<QPointF>& a, const QList<QPointF>& b = {})
{
    // Starting from 1 keeps the tolerance at 1e-9 or more, even for an empty list or an outline
    // close to the origin. A largest coordinate of 5000 gives 5e-6.
    double largest = 1;
    for (const QList<QPointF>* list : {&a, &b})
        for (const QPointF& p : *list)
            largest = std::max({largest, std::abs(p.x()), std::abs(p.y())});
    return largest * 1e-9;
}

// Compares the squared distance from p to the closest point of a..b, found by projecting p and
// clamping to the ends. When a equals b, t stays 0 and this becomes a plain distance test between
// two points, which Distinct relies on.
bool NearSegment(QPointF p, QPointF a, QPointF b, double eps)
{
    const QPointF d = b - a;
    const double length2 = Dot(d, d);
    const double t = length2 > 0 ? std::clamp(Dot(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF gap = p - (a + d * t);
    return Dot(gap, gap) <= eps * eps;
}

// The outline has to be ruled out first, since counting crossings gives no dependable answer for a
// point on a side. After that, each side crossed to the right of the point flips inside. An empty
// list gives Outside.
PointPlace Locate(const QList<QPointF>& vertices, QPointF point, double eps)
{
    const qsizetype n = vertices.size();
    for (qsizetype i = 0, j = n - 1; i < n; j = i++)
        if (NearSegment(point, vertices[j], vertices[i], eps)) return PointPlace::OnOutline;
    bool inside = false;
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = vertices[i];
        const QPointF& b = vertices[j];
        // An end exactly at the point's height counts as not above it, so a vertex on the ray is
        // not counted twice where the outline passes through. A level side fails this first test,
        // which also keeps the divisor from being 0.
        if ((a.y() > point.y()) != (b.y() > point.y()) &&
            point.x() < (b.x() - a.x()) * (point.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside ? PointPlace::Inside : PointPlace::Outside;
}

// Where along p..q (0 at p, 1 at q) the side a..b meets it: a crossing, a touch, or the ends of a
// stretch the two share.
void MeetingsAlong(QPointF p, QPointF q, QPointF a, QPointF b, double eps, std::vector<double>& at)
{
    const QPointF r = q - p;
    const QPointF s = b - a;
    const double length2 = Dot(r, r);
    // A side without length has no direction to measure positions along, so it reports no meeting.
    if (length2 <= 0) return;
    const double denominator = r.x() * s.y() - r.y() * s.x();
    const double lengthR = std::sqrt(length2);
    const double lengthS = std::sqrt(Dot(s, s));
    // The denominator shrinks to 0 as the sides become parallel, and dividing by it would then
    // magnify rounding. With p..q from (0,0) to (10,0) and a..b from (4,-5) to (4,5) it is 100,
    // giving t = 0.4 and u = 0.5, a crossing.
    if (std::abs(denominator) > eps * (lengthR + lengthS)) {
        const QPointF ap = a - p;
        const double t = (ap.x() * s.y() - ap.y() * s.x()) / denominator;
        const double u = (ap.x() * r.y() - ap.y() * r.x()) / denominator;
        // eps is a distance while t and u are fractions of a side, so it is divided by each side's
        // length. This lets a touch at an end count although rounding puts it slightly beyond, and
        // the clamp then brings t back into 0..1.
        const double slackT = eps / lengthR;
        const double slackU = lengthS > 0 ? eps / lengthS : 0;
        if (t >= -slackT && t <= 1 + slackT && u >= -slackU && u <= 1 + slackU)
            at.push_back(std::clamp(t, 0.0, 1.0));
        return;
    }
    // Parallel: only the ends that lie on p..q split it.
    for (const QPointF& end : {a, b})
        if (NearSegment(end, p, q, eps))
            at.push_back(std::clamp(Dot(end - p, r) / length2, 0.0, 1.0));
}

// The side p..q cut where `polygon`'s sides meet it: the midpoints of the pieces, each wholly
// inside, wholly outside or wholly on the polygon's outline.
QList<QPointF> PieceMidpoints(QPointF p, QPointF q, const QList<QPointF>& polygon, double eps)
{
    // Both ends are always cuts, so a side that meets nothing comes back as one piece. A side from
    // (0,0) to (10,0) cut at 0.4 gives the midpoints (2,0) and (7,0).
    std::vector<double> at = {0.0, 1.0};
    for (qsizetype i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        MeetingsAlong(p, q, polygon[j], polygon[i], eps, at);
    std::sort(at.begin(), at.end());
    const double length = std::hypot(q.x() - p.x(), q.y() - p.y());
    QList<QPointF> midpoints;
    // A meeting at a polygon's vertex is reported by both sides that share it, which leaves pieces
    // of almost no length. Their midpoints would say nothing about the real pieces beside them.
    for (std::size_t k = 0; k + 1 < at.size(); ++k)
        if ((at[k + 1] - at[k]) * length > eps)
            midpoints << p + (q - p) * ((at[k] + at[k + 1]) / 2);
    return midpoints;
}

// The vertices without a vertex that repeats the one before it.
QList<QPointF> Distinct(const QList<QPointF>& vertices, double eps)
{
    QList<QPointF> out;
    for (const QPointF& v : vertices)
        if (out.isEmpty() || !NearSegment(v, out.constLast(), out.constLast(), eps)) out << v;
    // The outline closes on itself, so the last vertex is also the one before the first: A, B, C,
    // A becomes A, B, C. One vertex is kept even when all of them coincide.
    while (out.size() > 1 && NearSegment(out.constLast(), out.constFirst(), out.constFirst(), eps))
        out.removeLast();
    return out;
}

bool SegmentsMeet(QPointF p, QPointF q, QPointF a, QPointF b, double eps)
{
    std::vector<double> at;
    MeetingsAlong(p, q, a, b, eps, at);
    return !at.empty();
}

} // namespace

PointPlace LocatePoint(const QList<QPointF>& vertices, QPointF point)
{
    // The point's own coordinates count towards the tolerance, as a far-off point brings larger
    // rounding.
    return Locate(vertices, point, Tolerance(vertices, {point}));
}

bool PolygonContains(const QList<QPointF>& vertices, QPointF point)
{
    return LocatePoint(vertices, point) != PointPlace::Outside;
}

// Compares each pair of sides once. Neighbours share a vertex and would always meet, so they get
// the fold test instead. Repeated vertices must go first, because a side without length would hide
// which sides are really neighbours. Fewer than three distinct vertices count as not crossing.
bool CrossesItself(const QList<QPointF>& vertices)
{
    const double eps = Tolerance(vertices);
    const QList<QPointF> v = Distinct(vertices, eps);
    const qsizetype n = v.size();
    if (n < 3) return false;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = v[i];
        const QPointF b = v[(i + 1) % n];
        // The side after this one shares only its first vertex with it, unless it folds back.
        const QPointF c = v[(i + 2) % n];
        // The first test asks whether c lies on the line through a and b, the second whether the
        // outline turns back towards a. From (0,0) to (10,0) and on to (4,0) the dot product is
        // 60, a fold; on to (15,0) it is -50, a straight continuation.
        if (std::abs(Cross(a, b, c)) <= eps * std::hypot(b.x() - a.x(), b.y() - a.y()) &&
            Dot(c - b, a - b) > 0)
            return true;
        for (qsizetype j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // the last side is the first one's neighbour
            if (SegmentsMeet(a, b, v[j], v[(j + 1) % n], eps)) return true;
        }
    }
    return false;
}

// Checking the vertices alone would not do: where outer has a notch, a side of inner can leave
// through it and return with both ends inside. The midpoints of the pieces catch that. An empty
// inner is held by nothing.
bool PolygonHolds(const QList<QPointF>& outer, const QList<QPointF>& inner)
{
    const double eps = Tolerance(outer, inner);
    for (qsizetype i = 0, j = inner.size() - 1; i < inner.size(); j = i++) {
        if (Locate(outer, inner[i], eps) == PointPlace::Outside) return false;
        for (const QPointF& m : PieceMidpoints(inner[j], inner[i], outer, eps))
            if (Locate(outer, m, eps) == PointPlace::Outside) return false;
    }
    return !inner.isEmpty();
}

bool PolygonsOverlap(const QList<QPointF>& a, const QList<QPointF>& b)
{
    if (a.size() < 3 || b.size() < 3) return false;
    const double eps = Tolerance(a, b);
    // A piece of one outline inside the other means shared area; with none, the two share area
    // only when one outline lies wholly on the other, that is when they are the same polygon.
    bool aOnB = true;
    // Both directions are needed: when b lies wholly within a, no piece of a's outline is inside
    // b, and only the second pass finds the shared area.
    for (const auto& [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        for (qsizetype i = 0, j = one->size() - 1; i < one->size(); j = i++)
            for (const QPointF& m : PieceMidpoints((*one)[j], (*one)[i], *other, eps)) {
                const PointPlace place = Locate(*other, m, eps);
                if (place == PointPlace::Inside) return true;
                // Two squares side by side share one stretch of outline, but the other sides of a
                // lie outside b, so this clears the flag and they do not overlap.
                if (one == &a && place != PointPlace::OnOutline) aOnB = false;
            }
    }
    return aOnB;
}

// All regions exist before the first cut-out is looked at, so a cut-out may come before its outer
// polygon in the list. Refusals are added only in the second loop, which keeps them in the order
// of the polygons.
PolygonRegions MeasurePolygons(const QList<PlacedPolygon>& polygons, int dpiX, int dpiY)
{
    PolygonRegions out;
    QList<bool> crosses(polygons.size(), false);
    for (qsizetype i = 0; i < polygons.size(); ++i)
        crosses[i] = CrossesItself(polygons[i].vertices);
    // Maps a polygon's index to its place in out.regions, -1 for one without a region. An outer
    // polygon, a cut-out and another outer polygon give 0, -1, 1.
    QList<int> regionOf(polygons.size(), -1);
    for (qsizetype i = 0; i < polygons.size(); ++i) {
        if (polygons[i].cutOut || crosses[i]) continue;
        PolygonRegion region;
        region.polygon = int(i);
        region.size = MeasurePolygon(polygons[i].vertices, dpiX, dpiY);
        regionOf[i] = int(out.regions.size());
        out.regions.append(region);
    }
    QList<int> taken; // the cut-outs subtracted so far
    for (qsizetype i = 0; i < polygons.size(); ++i) {
        const QList<QPointF>& cut = polygons[i].vertices;
        if (crosses[i]) {
            out.refused.append({int(i), PolygonFault::CrossesItself});
            continue;
        }
        if (!polygons[i].cutOut) continue;
        int owner = -1;
        double ownerArea = 0;
        int crossed = -1;
        for (const PolygonRegion& region : out.regions) {
            const QList<QPointF>& outer = polygons[region.polygon].vertices;
            // Taken from the vertices and not from region.size, which shrinks as cut-outs are
            // subtracted; the choice of owner would otherwise depend on earlier cut-outs.
            const double area = ShoelaceArea(outer);
            if (PolygonHolds(outer, cut)) {
                // With a 4 x 4 polygon inside a 10 x 10 one, a cut-out held by both goes to the
                // smaller, as 16 is below 100. Of equal areas the first is kept.
                if (owner < 0 || area < ownerArea) {
                    owner = region.polygon;
                    ownerArea = area;
                }
            } else if (crossed < 0 && PolygonsOverlap(outer, cut)) {
                crossed = region.polygon;
            }
        }
        // A crossed polygon matters only when nothing holds the cut-out; one that lies wholly in a
        // polygon is accepted even if it also crosses another.
        if (owner < 0) {
            out.refused.append(
                {int(i), crossed < 0 ? PolygonFault::OutsideEveryOther : PolygonFault::CrossesSide,
                 crossed});
            continue;
        }
        // The area two cut-outs share would be subtracted twice.
        const auto overlapped = std::find_if(taken.begin(), taken.end(), [&](int earlier) {
            return PolygonsOverlap(polygons[earlier].vertices, cut);
        });
        if (overlapped != taken.end()) {
            out.refused.append({int(i), PolygonFault::OverlapsCutOut, *overlapped});
            continue;
        }
        // Only accepted cut-outs are entered, so a refused one does not block a later one that
        // overlaps it.
        taken << int(i);
        PolygonRegion& region = out.regions[regionOf[owner]];
        const PolygonSize size = MeasurePolygon(cut, dpiX, dpiY);
        region.cutOuts.append(int(i));
        // A 2 x 2 inch hole in a 10 x 10 inch square leaves an area of 96 and raises the perimeter
        // from 40 to 48.
        region.size.area -= size.area;
        region.size.perimeter += size.perimeter;
    }
    return out;
}

// Asks for the name of refusal.other only in the two cases where MeasurePolygons sets it to a
// polygon; in the others it is -1.
QString PolygonRefusalText(const PolygonRefusal& refusal,
                           const std::function<QString(int index)>& name)
{
    const QString self = name(refusal.polygon);
    QString text;
    switch (refusal.fault) {
    case PolygonFault::CrossesItself:
        text =
            QStringLiteral("%1 crosses or touches itself, so it encloses no single area").arg(self);
        break;
    case PolygonFault::OutsideEveryOther:
        text = QStringLiteral("%1 lies in no polygon, so it could be subtracted from nothing")
                   .arg(self);
        break;
    case PolygonFault::CrossesSide:
        text = QStringLiteral("%1 crosses the side of %2: a cut-out must lie wholly inside the "
                              "polygon it is cut from")
                   .arg(self, name(refusal.other));
        break;
    case PolygonFault::OverlapsCutOut:
        text = QStringLiteral("%1 overlaps %2, so the area they share would be subtracted twice")
                   .arg(self, name(refusal.other));
        break;
    }
    // The names open the sentences, so a lower-case name gets its capital here.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

std::optional<QPoint> SnapToInkCorner(const QImage& pixels, QPointF at, double radius,
                                      int inkThreshold)
{
    // Written as a negation so that a radius that is not a number is turned away along with
    // negative ones.
    if (pixels.isNull() || !(radius >= 0)) return std::nullopt;
    const QImage image = InRgb32(pixels, Argb32::TakeAsIs);
    const int w = image.width();
    const int h = image.height();
    // Grid points are pixel corners: point (x, y) touches pixels x-1..x and y-1..y.
    const int x0 = std::max(0, int(std::floor(at.x() - radius)));
    // The limit is w and not w - 1, because a row of w pixels has w + 1 corners. The same holds
    // for the rows.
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
            // A corner exactly at the radius is still accepted while none has been found. After
            // that an equal distance loses, so ties go to the upper, then the left corner.
            if (d > bestDistance || (best && d == bestDistance)) continue;
            const int count = ink(x - 1, y - 1) + ink(x, y - 1) + ink(x - 1, y) + ink(x, y);
            // Two ink pixels are a straight edge or a diagonal touch, none or four are plain paper
            // or solid ink. The top left corner of a filled square has one ink pixel around it,
            // the inner bend of an L has three.
            if (count != 1 && count != 3) continue;
            best = QPoint(x, y);
            bestDistance = d;
        }
    return best;
}

} // namespace arealyx
