/*
 * Finds the largest dark, roughly square patch on lighter paper in a photo and gives its corners
 * to a fraction of a pixel. Rough corners come from the region outlines of a reduced, eroded copy;
 * they are then moved out and scaled up so that each side can be measured again in the full photo.
 * A line is fitted to each side and neighbouring lines are intersected. The corner order,
 * clockwise as seen, is shared by all the steps: the angle test demands it and side k runs from
 * corner k to the next.
 */
#include "core/photo/ReferenceSquare.h"

#include "core/Rgb32.h"
#include "core/photo/Blobs.h"
#include "core/photo/PhotoPixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace arealyx {

namespace {

constexpr double kPi = std::numbers::pi;
// Corners from 55 to 125 degrees pass, which leaves room for a square seen at a slant.
constexpr double kMaxCornerError = 35 * kPi / 180;

double Cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

double Length(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Bilinear luma at a point in pixel-centre coordinates (.5 at a pixel's middle).
double LumaAt(const QImage& photo, QPointF p)
{
    // Pixel centres lie at .5, so x = 3.0 becomes 2.5 and mixes columns 2 and 3 equally. Points
    // outside the photo are clamped and read its border, so callers may sample past the edge.
    const double x = std::clamp(p.x() - 0.5, 0.0, photo.width() - 1.001);
    const double y = std::clamp(p.y() - 0.5, 0.0, photo.height() - 1.001);
    const int ix = int(x), iy = int(y);
    const int jx = std::min(ix + 1, photo.width() - 1), jy = std::min(iy + 1, photo.height() - 1);
    const double fx = x - ix, fy = y - iy;
    const auto* r0 = reinterpret_cast<const QRgb*>(photo.constScanLine(iy));
    const auto* r1 = reinterpret_cast<const QRgb*>(photo.constScanLine(jy));
    return (1 - fy) * ((1 - fx) * Luma(r0[ix]) + fx * Luma(r0[jx])) +
           fy * ((1 - fx) * Luma(r1[ix]) + fx * Luma(r1[jx]));
}

// The four corners of a region's outline: the farthest point from the centre, the farthest from
// that, and the farthest on either side of the line between them; in clockwise (as seen) order.
std::optional<std::array<QPointF, 4>> OutlineCorners(const std::vector<QPointF>& outline,
                                                     QPointF centre)
{
    if (outline.size() < 8) return std::nullopt;
    auto farthest = [&](auto score) {
        return *std::max_element(outline.begin(), outline.end(),
                                 [&](QPointF a, QPointF b) { return score(a) < score(b); });
    };
    const QPointF a = farthest([&](QPointF p) { return Length(p, centre); });
    const QPointF c = farthest([&](QPointF p) { return Length(p, a); });
    // For a = (0,0) and c = (10,10), the point (0,10) gives +100 and becomes b, while (10,0) gives
    // -100 and becomes d.
    const QPointF b = farthest([&](QPointF p) { return Cross(a, c, p); });
    const QPointF d = farthest([&](QPointF p) { return -Cross(a, c, p); });
    // Both sides of the diagonal need a point of their own; a region lying all on one side has no
    // four corners.
    if (Cross(a, c, b) <= 0 || Cross(a, c, d) >= 0) return std::nullopt;
    // With y down, a, b, c, d turning positively is clockwise as seen.
    return std::array<QPointF, 4>{a, d, c, b};
}

double PolygonArea(const std::array<QPointF, 4>& q)
{
    double twice = 0;
    for (std::size_t k = 0; k < 4; ++k)
        twice += q[k].x() * q[(k + 1) % 4].y() - q[(k + 1) % 4].x() * q[k].y();
    return std::abs(twice) / 2;
}

bool RightAngled(const std::array<QPointF, 4>& q)
{
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF prev = q[(k + 3) % 4], here = q[k], next = q[(k + 1) % 4];
        // This also rejects coincident neighbours, so neither length in the division below is
        // zero.
        if (Cross(prev, here, next) <= 0) return false; // convex, clockwise as seen
        const QPointF u = prev - here, v = next - here;
        const double angle = std::acos(std::clamp(
            QPointF::dotProduct(u, v) / (Length(prev, here) * Length(next, here)), -1.0, 1.0));
        if (std::abs(angle - kPi / 2) > kMaxCornerError) return false;
    }
    return true;
}

struct Line {
    QPointF point, direction;
};

// A straight line through the edge points of one side, each found along the side's normal where
// the level crosses half-way between inside and paper.
std::optional<Line> FitSide(const QImage& photo, QPointF from, QPointF to, QPointF centre,
                            double inside, double paper, double reach)
{
    const double length = Length(from, to);
    const QPointF along = (to - from) / length;
    QPointF normal(-along.y(), along.x());
    // The normal must point away from the centre, because the scan below looks for a step from
    // dark to light going outwards.
    if (QPointF::dotProduct(normal, (from + to) / 2 - centre) < 0) normal = -normal;
    const double half = (inside + paper) / 2;
    std::vector<QPointF> edge;
    // About one sample for every two pixels of side, and at least 8: a side of 100 pixels gets 50.
    const int samples = std::max(8, int(length / 2));
    for (int i = 0; i < samples; ++i) {
        // Stay off the corners, where the two sides' blur meets.
        const double t = 0.15 + 0.7 * (i + 0.5) / samples;
        const QPointF base = from + (to - from) * t;
        double previous = LumaAt(photo, base - normal * reach);
        for (double s = -reach + 0.5; s <= reach; s += 0.5) {
            const double level = LumaAt(photo, base + normal * s);
            if (previous < half && level >= half) {
                // Interpolates between two steps half a pixel apart: with half = 120, previous =
                // 100 and level = 140, f is 0.5 and the edge lies at s - 0.25. The condition above
                // keeps the divisor positive.
                const double f = (half - previous) / (level - previous);
                edge.push_back(base + normal * (s - 0.5 + 0.5 * f));
                break;
            }
            previous = level;
        }
    }
    // A side whose edge shows at fewer than half of its samples is refused rather than fitted to a
    // few points.
    if (edge.size() < std::size_t(samples) / 2) return std::nullopt;
    QPointF mean;
    for (const QPointF& p : edge)
        mean += p / double(edge.size());
    double xx = 0, yy = 0, xy = 0;
    for (const QPointF& p : edge) {
        const QPointF d = p - mean;
        xx += d.x() * d.x();
        yy += d.y() * d.y();
        xy += d.x() * d.y();
    }
    // The main axis of the points' scatter, which minimises distances across the line and so works
    // for upright sides too: xx = 0, yy = 10, xy = 0 gives 90 degrees.
    const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
    return Line{mean, QPointF(std::cos(angle), std::sin(angle))};
}

std::optional<QPointF> Meet(const Line& a, const Line& b)
{
    const double det = a.direction.x() * b.direction.y() - a.direction.y() * b.direction.x();
    // Both directions are unit vectors, so det is the sine of the angle between them; near zero
    // the lines are almost parallel and their crossing is meaningless.
    if (std::abs(det) < 1e-6) return std::nullopt;
    const QPointF d = b.point - a.point;
    const double t = (d.x() * b.direction.y() - d.y() * b.direction.x()) / det;
    return a.point + a.direction * t;
}

double MedianLuma(const QImage& photo, const std::vector<QPointF>& points)
{
    std::vector<double> v;
    for (const QPointF& p : points)
        v.push_back(LumaAt(photo, p));
    return Median(std::move(v));
}

} // namespace

FoundSquare FindReferenceSquare(const QImage& input)
{
    FoundSquare result;
    if (input.isNull()) return result;
    // LumaAt reads scan lines as 32-bit pixels, so the conversion has to come before any sampling.
    const QImage photo = InRgb32(input, Argb32::TakeAsIs);
    const ReducedPhoto r = ReducePhoto(photo);
    const ErodedRegions& level = r.levels.front();
    std::vector<std::vector<QPointF>> outlines(level.regions.regions.size());
    for (const MaskRun& run : level.regions.runs) {
        auto& o = outlines[std::size_t(run.region)];
        // Only the ends of each run are kept, as the pixels' outer edges: a run from 3 to 5 gives
        // x = 3 and x = 6.
        o.push_back(QPointF(run.x1, run.y + 0.5));
        o.push_back(QPointF(run.x2 + 1, run.y + 0.5));
    }
    double bestArea = 0;
    for (const Blob& b : level.blobs) {
        if (b.touchesEdge || b.minor < 4 || b.minor / b.major < 0.5) continue;
        const auto rough = OutlineCorners(outlines[std::size_t(b.region)], b.centre);
        if (!rough || !RightAngled(*rough)) continue;
        // A square fills the quadrilateral of its corners; a disc fills only 2/pi of it.
        const double area = PolygonArea(*rough);
        // The term in b.major grows with size while the area grows with its square, so small blobs
        // get relatively more slack.
        if (b.pixels < 0.88 * area || b.pixels > 1.12 * area + 4 * b.major) continue;
        const double f = r.factor;
        // The core was eroded: its corners move out by the erosion along the diagonal.
        std::array<QPointF, 4> corners;
        for (std::size_t k = 0; k < 4; ++k) {
            // With depth 2 and a corner 20 from the centre, the factor is 1 + 2.83 / 20, which
            // puts the corner at 22.83 before scaling by f.
            const QPointF out = (*rough)[k] - b.centre;
            corners[k] = (b.centre +
                          out * (1 + level.depth * std::sqrt(2.0) / std::hypot(out.x(), out.y()))) *
                         f;
        }
        const QPointF centre = b.centre * f;
        std::vector<QPointF> in, around;
        for (const QPointF& c : corners) {
            in.push_back(centre + (c - centre) * 0.5);
            around.push_back(centre + (c - centre) * 1.5);
            around.push_back(centre + (c - centre) * 1.3);
        }
        in.push_back(centre);
        // Medians let a few samples fall on other ink or a glint without shifting the level.
        const double inside = MedianLuma(photo, in), paper = MedianLuma(photo, around);
        // Besides demanding contrast, this keeps the half-way level strictly between inside and
        // paper, as FitSide needs.
        if (paper - inside < 20) continue;
        // The rough corners are only as fine as the reduced pixels, so the search widens with f:
        // for f = 4 it covers 13 photo pixels either way.
        const double reach = 2.5 * f + 3;
        std::array<Line, 4> sides;
        bool fitted = true;
        for (std::size_t k = 0; k < 4 && fitted; ++k) {
            const auto line =
                FitSide(photo, corners[k], corners[(k + 1) % 4], centre, inside, paper, reach);
            if (line)
                sides[k] = *line;
            else
                fitted = false;
        }
        if (!fitted) continue;
        std::array<QPointF, 4> refined;
        for (std::size_t k = 0; k < 4 && fitted; ++k) {
            // Side k - 1 ends and side k starts at corner k, so corner 0 is where sides 3 and 0
            // meet.
            const auto corner = Meet(sides[(k + 3) % 4], sides[k]);
            if (corner)
                refined[k] = *corner;
            else
                fitted = false;
        }
        // The angles are tested again because the fitted lines may have moved the corners. Of
        // equal areas, the first candidate stays.
        if (!fitted || !RightAngled(refined) || area * f * f <= bestArea) continue;
        bestArea = area * f * f;
        // Reading order: the top left corner first, the side nearer to horizontal first.
        std::size_t start = 0;
        for (std::size_t k = 1; k < 4; ++k)
            if (refined[k].x() + refined[k].y() < refined[start].x() + refined[start].y())
                start = k;
        // Rotating the start keeps the clockwise order: top left, top right, bottom right, bottom
        // left. A later, larger candidate overwrites all four.
        for (std::size_t k = 0; k < 4; ++k)
            result.corners[k] = refined[(start + k) % 4];
        result.found = true;
    }
    return result;
}

} // namespace arealyx
