#include "core/photo/ReferenceMarks.h"

#include "core/i18n/ShownTexts.h"
#include "core/photo/Blobs.h"
#include "core/photo/Homography.h"
#include "core/photo/MarkCentre.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace arealyx {

namespace {

constexpr double kPi = std::numbers::pi;
// The rectangle unprojected: its corner angle and its sides' ratio against W / H, as far off as a
// lens's distortion and a principal point off the photo's middle leave them.
constexpr double kMaxAngleError = 12 * kPi / 180;
// Beyond this tilt of the sheet from square-on the far side is too coarse to measure on.
constexpr double kMaxTilt = 60 * kPi / 180;
// Four things that fit only seen more steeply than this are no marks: a mark would not look round.
constexpr double kMaxSeenTilt = 70 * kPi / 180;
// Of the marks' areas each divided by the rectangle's own scale where it lies: glare or blur may
// take a part of one, no more.
constexpr double kMaxSizeRatio = 2.5;
// Beyond this they are not marks of different sizes but other things that happen to lie there.
constexpr double kOtherThings = 8;
// A reference mark's radius beside the rectangle's shorter side: larger round things four of a
// kind (seeds, a pattern's dots) are not a reference.
constexpr double kMaxMarkShare = 0.12;
// Another mark of the rectangle's marks' size (on the plane) when its area is within this factor.
constexpr double kLikeMark = 1.67;
// Another rectangle fits as well when its cost is within this of the best.
constexpr double kAmbiguousCost = 0.06;
constexpr int kMaxCandidates = 40;
// The narrowest ellipse a round mark makes, its minor axis over its major: a circle seen at up to
// about 65 degrees (beyond 60 it is refused as too steep). Narrower ones down to kFlatMark are
// looked at only to say the view was steep.
constexpr double kRoundMark = 0.4;
constexpr double kFlatMark = 0.2;
constexpr double kLooksRound = 0.65;
// A mark's ellipse taken back to the plane is a circle to within this ratio of its axes (the
// moments of a few reduced pixels and of the eroded core are that rough).
constexpr double kRoundOnPlane = 0.7;

struct Candidate {
    Blob blob;
    double area = 0; // of the moment ellipse, reduced pixels
};

// The blob's ellipse as a quadratic form, its angle's cosine and sine worked out once.
struct EllipseTest {
    QPointF centre;
    double c = 1, s = 0, major = 1, minor = 1;
    EllipseTest(const Blob& b, double majorAxis, double minorAxis)
        : centre(b.centre), c(std::cos(b.angle)), s(std::sin(b.angle)), major(majorAxis),
          minor(minorAxis)
    {
    }
    // The point's (squared) distance from the centre in units of the ellipse grown by scale.
    double Reach(double x, double y) const
    {
        const double dx = x - centre.x(), dy = y - centre.y();
        const double u = (dx * c + dy * s) / major, v = (-dx * s + dy * c) / minor;
        return u * u + v * v;
    }
};

// Round, filled, and clear of other ink around it.
bool LooksLikeMark(const ReducedPhoto& r, const Blob& b, const std::vector<const MaskRun*>& runs,
                   double narrowest)
{
    if (b.touchesEdge || b.minor < 3 || b.minor / b.major < narrowest) return false;
    // The core is the mark shrunk by the erosion: compare it with the ellipse shrunk alike.
    const double coreMajor = b.major - b.depth, coreMinor = b.minor - b.depth;
    if (coreMinor < 2) return false;
    const double grow = 1 + 1.0 / coreMinor;
    const EllipseTest core(b, coreMajor * grow, coreMinor * grow);
    double inside = 0, outside = 0;
    for (const MaskRun* run : runs)
        for (int x = run->x1; x <= run->x2; ++x)
            (core.Reach(x + 0.5, run->y + 0.5) <= 1 ? inside : outside) += 1;
    const double coreArea = kPi * coreMajor * coreMinor;
    if (outside > 0.06 * (inside + outside) + 2) return false;
    if (inside < 0.8 * coreArea || inside > 1.25 * coreArea) return false;
    // A ring around the mark: mostly paper (a leaf or a stroke may touch it on one side).
    const QRect box = b.bounds.adjusted(-int(b.major), -int(b.major), int(b.major), int(b.major))
                          .intersected(QRect(0, 0, r.ink.width, r.ink.height));
    const EllipseTest mark(b, b.major, b.minor);
    double ring = 0, inkInRing = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const double reach = mark.Reach(x + 0.5, y + 0.5);
            if (reach > 1.9 * 1.9 || reach <= 1.3 * 1.3) continue;
            ring += 1;
            inkInRing += r.ink.Test(x, y);
        }
    return ring > 0 && inkInRing <= 0.35 * ring;
}

double Cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// How far a quadrilateral of four candidates got towards being the reference: the first test it
// failed.
enum class Stage { NoRectangle, SizesDiffer, TooLarge, TooSteep, Fits };

struct Quad {
    std::array<int, 4> marks{}; // candidate indices: top left, top right, bottom right, bottom left
    Stage stage = Stage::NoRectangle;
    double cost = 0;
    double meanArea = 0;    // of the marks in the photo, reduced pixels
    double planeArea = 0;   // of the marks on the unit square's plane, their mean
    Homography fromSquare;  // the unit square to the photo, around its principal point
    double determinant = 0; // of fromSquare's matrix
    double sizeRatio = 0;   // of the largest mark's area on the plane over the smallest's
};

// The four corners of a convex quadrilateral in the photo's reading order (top left first, the
// side nearer to horizontal first), or nothing when they do not make a convex one.
std::optional<std::array<QPointF, 4>> ReadingOrder(std::array<QPointF, 4> p,
                                                   std::array<int, 4>* order)
{
    QPointF centroid;
    for (const QPointF& q : p)
        centroid += q / 4.0;
    std::array<int, 4> idx{0, 1, 2, 3};
    std::sort(idx.begin(), idx.end(), [&](int a, int b) {
        return std::atan2(p[std::size_t(a)].y() - centroid.y(),
                          p[std::size_t(a)].x() - centroid.x()) <
               std::atan2(p[std::size_t(b)].y() - centroid.y(),
                          p[std::size_t(b)].x() - centroid.x());
    });
    auto at = [&](int k) { return p[std::size_t(idx[std::size_t((k + 4) % 4)])]; };
    // Sorted by angle in the picture's (y down) frame: clockwise as seen. Convex when every turn
    // goes the same way.
    for (int k = 0; k < 4; ++k)
        if (Cross(at(k - 1), at(k), at(k + 1)) <= 0) return std::nullopt;
    // The first side is the more horizontal pair's top one, run left to right.
    auto horizontalness = [&](int k) {
        const QPointF d = at(k + 1) - at(k);
        return std::abs(d.x()) / (std::abs(d.x()) + std::abs(d.y()) + 1e-12);
    };
    int start =
        horizontalness(0) + horizontalness(2) >= horizontalness(1) + horizontalness(3) ? 0 : 1;
    if ((at(start + 2).y() + at(start + 3).y()) < (at(start).y() + at(start + 1).y())) start += 2;
    std::array<QPointF, 4> ordered;
    for (int k = 0; k < 4; ++k) {
        ordered[std::size_t(k)] = at(start + k);
        if (order) (*order)[std::size_t(k)] = idx[std::size_t((start + k) % 4)];
    }
    return ordered;
}

// Four points in reading order and their marks' areas judged as a picture of the rectangle
// through a camera whose principal point is the photo's middle (`centre`) and whose focal length
// (unknown) lies between a third and six times the photo's diagonal. The unit square's map to
// the points, K^-1 times it, has as its first two columns the rectangle's sides in space: their
// angle and lengths' ratio are the rectangle's, for the focal length that suits them best.
Quad Judge(const std::array<QPointF, 4>& points, const std::array<double, 4>& areas,
           const std::array<const Blob*, 4>& shapes, QPointF centre, double diagonal,
           double widthOverHeight, double angleLimit, double aspectLimit, double seenTilt)
{
    Quad q;
    std::array<QPointF, 4> around;
    for (std::size_t k = 0; k < 4; ++k)
        around[k] = points[k] - centre;
    const std::array<QPointF, 4> unit = {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1),
                                         QPointF(0, 1)};
    const auto h = HomographyFromPoints(unit, around);
    if (!h) return q;
    const auto& m = h->m;
    const double dotXY = m[0] * m[1] + m[3] * m[4], dotZ = m[6] * m[7];
    const double n1XY = m[0] * m[0] + m[3] * m[3], n1Z = m[6] * m[6];
    const double n2XY = m[1] * m[1] + m[4] * m[4], n2Z = m[7] * m[7];
    double best = 1e300, bestAngle = 0, bestAspect = 0, bestFocal = 0;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        const double focal = diagonal * 0.4 * std::pow(6.0, double(i) / kSteps);
        const double s = 1 / (focal * focal);
        const double dot = s * dotXY + dotZ, n1 = s * n1XY + n1Z, n2 = s * n2XY + n2Z;
        const double angle = std::asin(std::clamp(std::abs(dot) / std::sqrt(n1 * n2), 0.0, 1.0));
        const double aspect = std::abs(0.5 * std::log(n1 / n2) - std::log(widthOverHeight));
        if (angle + aspect < best) {
            best = angle + aspect;
            bestAngle = angle;
            bestAspect = aspect;
            bestFocal = focal;
        }
    }
    if (bestAngle > angleLimit || bestAspect > aspectLimit) return q;
    // The plane's normal: the cross product of its sides in space, the focal length along z.
    const double ax = m[0], ay = m[3], az = bestFocal * m[6];
    const double bx = m[1], by = m[4], bz = bestFocal * m[7];
    const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double tilt = std::acos(std::min(1.0, std::abs(nz) / std::hypot(nx, ny, nz)));
    // So steep a view that no mark would be seen round: four things that happen to fit.
    if (tilt > seenTilt) return q;
    // Each mark's ellipse taken back to the plane through the map's slope where it lies: a disc
    // comes back round, a leaf or a seed that only looks round from here does not.
    for (std::size_t k = 0; k < 4; ++k) {
        if (!shapes[k]) continue;
        const double w = h->Depth(unit[k]);
        const double x = around[k].x(), y = around[k].y();
        // The slope per unit of width and of height on the plane (the height being 1).
        const double a = (m[0] - x * m[6]) / w / widthOverHeight, b = (m[1] - x * m[7]) / w;
        const double c = (m[3] - y * m[6]) / w / widthOverHeight, d = (m[4] - y * m[7]) / w;
        const double det = a * d - b * c;
        if (det == 0) return q;
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        const Blob& blob = *shapes[k];
        const double cs = std::cos(blob.angle), sn = std::sin(blob.angle);
        const double l1 = blob.major * blob.major, l2 = blob.minor * blob.minor;
        const double sxx = l1 * cs * cs + l2 * sn * sn, syy = l1 * sn * sn + l2 * cs * cs;
        const double sxy = (l1 - l2) * cs * sn;
        // A^-1 S A^-T.
        const double pxx = ia * (ia * sxx + ib * sxy) + ib * (ia * sxy + ib * syy);
        const double pyy = ic * (ic * sxx + id * sxy) + id * (ic * sxy + id * syy);
        const double pxy = ic * (ia * sxx + ib * sxy) + id * (ia * sxy + ib * syy);
        const double half = (pxx + pyy) / 2;
        const double spread = std::sqrt((pxx - pyy) * (pxx - pyy) / 4 + pxy * pxy);
        if (!(half > spread) || std::sqrt((half - spread) / (half + spread)) < kRoundOnPlane)
            return q;
    }
    q.fromSquare = *h;
    q.determinant = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                    m[2] * (m[3] * m[7] - m[4] * m[6]);
    // Each mark's area over the photo's area per unit of the plane where it lies: the same for
    // marks printed alike, however near or far.
    double small = 1e300, large = 0, plane = 0, mean = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const double depth = h->Depth(unit[k]);
        const double a = areas[k] * std::abs(depth * depth * depth / q.determinant);
        small = std::min(small, a);
        large = std::max(large, a);
        plane += a / 4;
        mean += areas[k] / 4;
    }
    q.meanArea = mean;
    q.planeArea = plane;
    q.sizeRatio = large / small;
    q.cost = best + 0.25 * std::log(large / small);
    q.stage = Stage::SizesDiffer;
    if (!(large <= kMaxSizeRatio * small)) return q;
    q.stage = Stage::TooLarge;
    // The marks' radius on the plane, the rectangle's height being 1.
    const double radius = std::sqrt(plane * widthOverHeight / kPi);
    if (radius > kMaxMarkShare * std::min(widthOverHeight, 1.0)) return q;
    q.stage = Stage::TooSteep;
    if (tilt > kMaxTilt) return q;
    q.stage = Stage::Fits;
    return q;
}

// Where another candidate lies on the unit square's plane, and whether it is a mark like the
// quadrilateral's own (its area on the plane within kLikeMark of theirs).
struct OnPlane {
    QPointF at;
    bool like = false;
};

OnPlane PlaceOf(const Quad& q, const Homography& toSquare, const Candidate& c, QPointF centre)
{
    OnPlane o;
    const QPointF p = c.blob.centre - centre;
    if (toSquare.Depth(p) == 0) return o;
    o.at = toSquare.Map(p);
    const double depth = q.fromSquare.Depth(o.at);
    const double a = c.area * std::abs(depth * depth * depth / q.determinant);
    o.like = a >= q.planeArea / kLikeMark && a <= q.planeArea * kLikeMark;
    return o;
}

// Whether three candidates make three corners of the rectangle, a fourth at the corner
// completing them to a parallelogram (as near as a photo's perspective lets it be known).
bool ThreeCorners(const std::vector<Candidate>& c, QPointF centre, double diagonal,
                  double widthOverHeight, double aspectLimit)
{
    const int n = int(c.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int d = b + 1; d < n; ++d) {
                const std::array<int, 3> three{a, b, d};
                for (int corner = 0; corner < 3; ++corner) {
                    const Candidate& o = c[std::size_t(three[std::size_t(corner)])];
                    const Candidate& p = c[std::size_t(three[std::size_t((corner + 1) % 3)])];
                    const Candidate& q = c[std::size_t(three[std::size_t((corner + 2) % 3)])];
                    const double mean = (o.area + p.area + q.area) / 3;
                    std::array<QPointF, 4> points = {o.blob.centre, p.blob.centre,
                                                     p.blob.centre + q.blob.centre - o.blob.centre,
                                                     q.blob.centre};
                    std::array<double, 4> areas = {o.area, p.area, mean, q.area};
                    std::array<const Blob*, 4> shapes = {&o.blob, &p.blob, nullptr, &q.blob};
                    std::array<int, 4> order{};
                    const auto ordered = ReadingOrder(points, &order);
                    if (!ordered) continue;
                    std::array<double, 4> sorted{};
                    for (std::size_t k = 0; k < 4; ++k)
                        sorted[k] = areas[std::size_t(order[k])];
                    std::array<const Blob*, 4> sortedShapes{};
                    for (std::size_t k = 0; k < 4; ++k)
                        sortedShapes[k] = shapes[std::size_t(order[k])];
                    // The fourth corner is a guess from an affine view: judged more loosely.
                    const Quad fit =
                        Judge(*ordered, sorted, sortedShapes, centre, diagonal, widthOverHeight,
                              2 * kMaxAngleError, 1.5 * aspectLimit, kMaxSeenTilt);
                    if (fit.stage < Stage::TooSteep) continue;
                    // A fourth mark is there, only not where the rectangle asked for has its
                    // corner, or of another size.
                    bool fourth = false;
                    for (int e = 0; e < n && !fourth; ++e) {
                        if (e == a || e == b || e == d) continue;
                        std::array<QPointF, 4> four = {o.blob.centre, p.blob.centre,
                                                       c[std::size_t(e)].blob.centre,
                                                       q.blob.centre};
                        std::array<int, 4> at{};
                        const auto round = ReadingOrder(four, &at);
                        if (!round) continue;
                        const std::array<const Candidate*, 4> marks = {&o, &p, &c[std::size_t(e)],
                                                                       &q};
                        std::array<double, 4> fourAreas{};
                        std::array<const Blob*, 4> fourShapes{};
                        for (std::size_t k = 0; k < 4; ++k) {
                            fourAreas[k] = marks[std::size_t(at[k])]->area;
                            fourShapes[k] = &marks[std::size_t(at[k])]->blob;
                        }
                        const Quad other =
                            Judge(*round, fourAreas, fourShapes, centre, diagonal, widthOverHeight,
                                  2 * kMaxAngleError, 2 * aspectLimit, kPi / 2);
                        fourth =
                            other.stage >= Stage::SizesDiffer && other.sizeRatio <= kOtherThings;
                    }
                    if (!fourth) return true;
                }
            }
    return false;
}

struct Search {
    std::vector<Quad> fits;
    Stage deepest = Stage::NoRectangle;
    bool pattern = false;
};

// Every four of the candidates judged as the rectangle's corners.
Search SearchQuads(const std::vector<Candidate>& candidates, QPointF centre, double diagonal,
                   double widthOverHeight, double aspectLimit, double seenTilt)
{
    Search found;
    const int n = int(candidates.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d) {
                    const std::array<int, 4> four{a, b, c, d};
                    std::array<QPointF, 4> points;
                    for (std::size_t k = 0; k < 4; ++k)
                        points[k] = candidates[std::size_t(four[k])].blob.centre;
                    std::array<int, 4> order{};
                    const auto ordered = ReadingOrder(points, &order);
                    if (!ordered) continue;
                    std::array<double, 4> areas{};
                    std::array<const Blob*, 4> shapes{};
                    for (std::size_t k = 0; k < 4; ++k) {
                        const Candidate& mark =
                            candidates[std::size_t(four[std::size_t(order[k])])];
                        areas[k] = mark.area;
                        shapes[k] = &mark.blob;
                    }
                    Quad q = Judge(*ordered, areas, shapes, centre, diagonal, widthOverHeight,
                                   kMaxAngleError, aspectLimit, seenTilt);
                    for (std::size_t k = 0; k < 4; ++k)
                        q.marks[k] = four[std::size_t(order[k])];
                    if (q.stage == Stage::SizesDiffer && q.sizeRatio > kOtherThings)
                        q.stage = Stage::NoRectangle;
                    found.deepest = std::max(found.deepest, q.stage);
                    if (q.stage != Stage::Fits) continue;
                    // A part of a regular pattern: a mark like these where the rectangle repeated
                    // would have a corner, or more than one inside it. One inside is a dot
                    // about, and only costs.
                    const auto toSquare = Inverse(q.fromSquare);
                    if (!toSquare) continue;
                    int inside = 0;
                    bool repeated = false;
                    for (int e = 0; e < n && !repeated; ++e) {
                        if (e == a || e == b || e == c || e == d) continue;
                        const OnPlane o = PlaceOf(q, *toSquare, candidates[std::size_t(e)], centre);
                        if (!o.like) continue;
                        const double u = o.at.x(), v = o.at.y();
                        if (u > 0 && u < 1 && v > 0 && v < 1) ++inside;
                        const double iu = std::round(u), iv = std::round(v);
                        const bool corner = (iu == 0 || iu == 1) && (iv == 0 || iv == 1);
                        repeated = !corner && std::abs(u - iu) < 0.12 && std::abs(v - iv) < 0.12 &&
                                   iu >= -1 && iu <= 2 && iv >= -1 && iv <= 2;
                    }
                    if (repeated || inside > 1) {
                        found.pattern = true;
                        continue;
                    }
                    q.cost += 0.05 * inside;
                    found.fits.push_back(q);
                }
    return found;
}

} // namespace

FoundMarks FindReferenceMarks(const QImage& photo, double widthOverHeight, double ratioTolerance)
{
    FoundMarks result;
    if (photo.isNull() || !(widthOverHeight > 0) || !(ratioTolerance > 1)) return result;
    const double aspectLimit = std::log(ratioTolerance);
    const ReducedPhoto r = ReducePhoto(photo);

    // Round marks, and marks so flattened only a view too steep to measure on makes them.
    std::vector<Candidate> candidates, flat;
    for (const ErodedRegions& level : r.levels) {
        std::vector<std::vector<const MaskRun*>> runsOf(level.regions.regions.size());
        for (const MaskRun& run : level.regions.runs)
            runsOf[std::size_t(run.region)].push_back(&run);
        for (const Blob& b : level.blobs) {
            // A deeper erosion sees the same mark again: the shallower one's shape is truer.
            const auto near = [&](const Candidate& c) {
                return std::hypot(c.blob.centre.x() - b.centre.x(),
                                  c.blob.centre.y() - b.centre.y()) < c.blob.minor;
            };
            if (std::any_of(candidates.begin(), candidates.end(), near) ||
                std::any_of(flat.begin(), flat.end(), near))
                continue;
            const auto& runs = runsOf[std::size_t(b.region)];
            if (LooksLikeMark(r, b, runs, kRoundMark))
                candidates.push_back({b, kPi * b.major * b.minor});
            else if (b.minor < kRoundMark * b.major && LooksLikeMark(r, b, runs, kFlatMark))
                flat.push_back({b, kPi * b.major * b.minor});
        }
    }
    // The marks a person would call round, for the messages: the more flattened ones count only
    // where the rectangle's perspective makes them round on the plane.
    result.roundMarks =
        int(std::count_if(candidates.begin(), candidates.end(), [](const Candidate& c) {
            return c.blob.minor >= kLooksRound * c.blob.major;
        }));
    auto largestFirst = [](std::vector<Candidate>& list) {
        std::sort(list.begin(), list.end(),
                  [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
        if (list.size() > std::size_t(kMaxCandidates)) list.resize(kMaxCandidates);
    };
    largestFirst(candidates);
    const int n = int(candidates.size());
    const QPointF centre(r.grey.width() / 2.0, r.grey.height() / 2.0);
    const double diagonal = std::hypot(r.grey.width(), r.grey.height());
    const Search search =
        SearchQuads(candidates, centre, diagonal, widthOverHeight, aspectLimit, kMaxSeenTilt);
    const std::vector<Quad>& fits = search.fits;
    const Stage deepest = search.deepest;
    // Dots of writing can make a rectangle too: the reference's marks are the largest that do.
    double largest = 0;
    for (const Quad& q : fits)
        largest = std::max(largest, q.meanArea);
    const Quad* best = nullptr;
    for (const Quad& q : fits)
        if (q.meanArea >= 0.3 * largest && (!best || q.cost < best->cost)) best = &q;
    if (!best) {
        // Flattened marks that make the rectangle seen steeply.
        std::vector<Candidate> all = candidates;
        all.insert(all.end(), flat.begin(), flat.end());
        largestFirst(all);
        const bool steep =
            !flat.empty() && deepest < Stage::TooSteep && !search.pattern &&
            SearchQuads(all, centre, diagonal, widthOverHeight, aspectLimit, kPi / 2).deepest >=
                Stage::TooSteep;
        if (search.pattern)
            result.refusal = MarksRefusal::Pattern;
        else if (deepest == Stage::TooSteep || steep)
            result.refusal = MarksRefusal::TooSteep;
        else if (deepest == Stage::TooLarge)
            result.refusal = MarksRefusal::TooLarge;
        else if (ThreeCorners(candidates, centre, diagonal, widthOverHeight, aspectLimit))
            result.refusal = MarksRefusal::OnlyThree;
        else if (deepest == Stage::SizesDiffer)
            result.refusal = MarksRefusal::SizesDiffer;
        else
            result.refusal =
                n < 4 || result.roundMarks < 4 ? MarksRefusal::TooFew : MarksRefusal::NoRectangle;
        return result;
    }
    for (const Quad& q : fits) {
        if (&q == best || q.meanArea < 0.3 * largest || q.cost >= best->cost + kAmbiguousCost)
            continue;
        result.refusal = MarksRefusal::Ambiguous;
        return result;
    }

    std::array<MarkWindow, 4> windows;
    for (int k = 0; k < 4; ++k) {
        const Blob& b = candidates[std::size_t(best->marks[std::size_t(k)])].blob;
        const double f = r.factor;
        windows[std::size_t(k)] = {QPointF(b.centre.x() * f, b.centre.y() * f), b.major * f,
                                   b.minor * f, b.angle};
    }
    const auto centres = RefineMarkCentres(photo, windows, widthOverHeight);
    if (!centres) {
        result.refusal = MarksRefusal::NoRectangle;
        return result;
    }
    result.found = true;
    result.centres = centres->centres;
    result.radii = centres->radii;
    return result;
}

QString MarksNotFoundText(const FoundMarks& marks, const QString& sizeText, const QString& langCode)
{
    switch (marks.refusal) {
    case MarksRefusal::OnlyThree:
        return MessageText(ShownText::MarksOnlyThreeMessage, langCode).arg(sizeText);
    case MarksRefusal::TooSteep:
        return MessageText(ShownText::MarksTooSteepMessage, langCode).arg(sizeText);
    case MarksRefusal::SizesDiffer:
        return MessageText(ShownText::MarksSizesDifferMessage, langCode).arg(sizeText);
    case MarksRefusal::TooLarge:
        return MessageText(ShownText::MarksTooLargeMessage, langCode).arg(sizeText);
    case MarksRefusal::Pattern:
        return MessageText(ShownText::MarksPatternMessage, langCode).arg(sizeText);
    case MarksRefusal::Ambiguous:
        return MessageText(ShownText::MarksAmbiguousMessage, langCode).arg(sizeText);
    default:
        break;
    }
    if (marks.roundMarks < 4)
        return MessageText(ShownText::MarksTooFewMessage, langCode).arg(marks.roundMarks);
    return MessageText(ShownText::MarksNoRectangleMessage, langCode)
        .arg(marks.roundMarks)
        .arg(sizeText);
}

} // namespace arealyx
