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
// Under a tilt of 30 degrees and a lens's perspective a right angle stays within this of 90.
constexpr double kMaxCornerError = 40 * kPi / 180;
constexpr double kMaxAspectError = 1.6; // the sides' ratio against W / H, either way
constexpr double kMaxSizeRatio = 3.0;   // of the largest mark's area over the smallest's
constexpr int kMaxCandidates = 40;

struct Candidate {
    Blob blob;
    double area = 0; // of the moment ellipse, reduced pixels
};

// Round, filled, and clear of other ink around it.
bool LooksLikeMark(const ReducedPhoto& r, const Blob& b, const std::vector<const MaskRun*>& runs)
{
    // A circle seen at up to about 45 degrees: a narrower ellipse is no mark.
    if (b.touchesEdge || b.minor < 3 || b.minor / b.major < 0.65) return false;
    // The core is the mark shrunk by the erosion: compare it with the ellipse shrunk alike.
    Blob core = b;
    core.major -= b.depth;
    core.minor -= b.depth;
    if (core.minor < 2) return false;
    double inside = 0, outside = 0;
    for (const MaskRun* run : runs)
        for (int x = run->x1; x <= run->x2; ++x)
            (InsideEllipse(core, QPointF(x + 0.5, run->y + 0.5), 1 + 1.0 / core.minor) ? inside
                                                                                       : outside) +=
                1;
    const double coreArea = kPi * core.major * core.minor;
    if (outside > 0.06 * (inside + outside) + 2) return false;
    if (inside < 0.8 * coreArea || inside > 1.25 * coreArea) return false;
    // A ring around the mark: mostly paper (a leaf or a stroke may touch it on one side).
    const QRect box = b.bounds.adjusted(-int(b.major), -int(b.major), int(b.major), int(b.major))
                          .intersected(QRect(0, 0, r.ink.width, r.ink.height));
    double ring = 0, inkInRing = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (!InsideEllipse(b, p, 1.9) || InsideEllipse(b, p, 1.3)) continue;
            ring += 1;
            inkInRing += r.ink.Test(x, y);
        }
    return ring > 0 && inkInRing <= 0.35 * ring;
}

double Cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

double Length(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

struct Quad {
    std::array<int, 4> marks{}; // candidate indices: top left, top right, bottom right, bottom left
    double cost = 0;
    double meanArea = 0;
};

// The four candidates as a quadrilateral in the photo's reading order, or nothing when they do not
// make a plausible picture of the rectangle.
std::optional<Quad> AsQuad(const std::vector<Candidate>& c, std::array<int, 4> idx,
                           double widthOverHeight)
{
    double small = 1e300, large = 0, mean = 0;
    for (int i : idx) {
        small = std::min(small, c[std::size_t(i)].area);
        large = std::max(large, c[std::size_t(i)].area);
        mean += c[std::size_t(i)].area / 4;
    }
    if (large > kMaxSizeRatio * small) return std::nullopt;
    auto at = [&](int i) { return c[std::size_t(i)].blob.centre; };
    QPointF centroid;
    for (int i : idx)
        centroid += at(i) / 4.0;
    std::sort(idx.begin(), idx.end(), [&](int a, int b) {
        return std::atan2(at(a).y() - centroid.y(), at(a).x() - centroid.x()) <
               std::atan2(at(b).y() - centroid.y(), at(b).x() - centroid.x());
    });
    // Sorted by angle in the picture's (y down) frame: clockwise as seen. Convex when every turn
    // goes the same way.
    double angleCost = 0;
    for (int k = 0; k < 4; ++k) {
        const QPointF prev = at(idx[std::size_t((k + 3) % 4)]);
        const QPointF here = at(idx[std::size_t(k)]);
        const QPointF next = at(idx[std::size_t((k + 1) % 4)]);
        if (Cross(prev, here, next) <= 0) return std::nullopt;
        const QPointF u = prev - here, v = next - here;
        const double angle = std::acos(std::clamp(
            QPointF::dotProduct(u, v) / (Length(prev, here) * Length(next, here)), -1.0, 1.0));
        if (std::abs(angle - kPi / 2) > kMaxCornerError) return std::nullopt;
        angleCost += std::abs(angle - kPi / 2);
    }
    // The first side is the more horizontal pair's top one, run left to right.
    auto horizontalness = [&](int k) {
        const QPointF d = at(idx[std::size_t((k + 1) % 4)]) - at(idx[std::size_t(k)]);
        return std::abs(d.x()) / (std::abs(d.x()) + std::abs(d.y()) + 1e-12);
    };
    int start =
        horizontalness(0) + horizontalness(2) >= horizontalness(1) + horizontalness(3) ? 0 : 1;
    const auto midY = [&](int k) {
        return (at(idx[std::size_t(k % 4)]).y() + at(idx[std::size_t((k + 1) % 4)]).y()) / 2;
    };
    if (midY(start + 2) < midY(start)) start += 2;
    Quad q;
    for (int k = 0; k < 4; ++k)
        q.marks[std::size_t(k)] = idx[std::size_t((start + k) % 4)];
    const auto p = [&](int k) { return at(q.marks[std::size_t(k)]); };
    const double w = Length(p(0), p(1)) + Length(p(3), p(2));
    const double h = Length(p(0), p(3)) + Length(p(1), p(2));
    const double aspectError = std::abs(std::log(w / h / widthOverHeight));
    if (aspectError > std::log(kMaxAspectError)) return std::nullopt;
    q.cost = angleCost + aspectError + 0.5 * std::log(large / small);
    q.meanArea = mean;
    return q;
}

bool StrictlyInside(const Quad& q, const std::vector<Candidate>& c, QPointF p)
{
    for (int k = 0; k < 4; ++k)
        if (Cross(c[std::size_t(q.marks[std::size_t(k)])].blob.centre,
                  c[std::size_t(q.marks[std::size_t((k + 1) % 4)])].blob.centre, p) <= 0)
            return false;
    return true;
}

} // namespace

FoundMarks FindReferenceMarks(const QImage& photo, double widthOverHeight)
{
    FoundMarks result;
    if (photo.isNull() || !(widthOverHeight > 0)) return result;
    const ReducedPhoto r = ReducePhoto(photo);

    std::vector<Candidate> candidates;
    for (const ErodedRegions& level : r.levels) {
        std::vector<std::vector<const MaskRun*>> runsOf(level.regions.regions.size());
        for (const MaskRun& run : level.regions.runs)
            runsOf[std::size_t(run.region)].push_back(&run);
        for (const Blob& b : level.blobs) {
            // A deeper erosion sees the same mark again: the shallower one's shape is truer.
            const bool seen =
                std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
                    return std::hypot(c.blob.centre.x() - b.centre.x(),
                                      c.blob.centre.y() - b.centre.y()) < c.blob.minor;
                });
            if (!seen && LooksLikeMark(r, b, runsOf[std::size_t(b.region)]))
                candidates.push_back({b, kPi * b.major * b.minor});
        }
    }
    result.roundMarks = int(candidates.size());
    if (candidates.size() < 4) return result;
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
    if (candidates.size() > std::size_t(kMaxCandidates)) candidates.resize(kMaxCandidates);

    std::vector<Quad> quads;
    const int n = int(candidates.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d) {
                    auto q = AsQuad(candidates, {a, b, c, d}, widthOverHeight);
                    if (!q) continue;
                    // A mark like these inside means these four are not the corners.
                    bool clear = true;
                    for (int e = 0; e < n && clear; ++e) {
                        const double area = candidates[std::size_t(e)].area;
                        if (e != a && e != b && e != c && e != d && area >= 0.5 * q->meanArea &&
                            area <= 2 * q->meanArea &&
                            StrictlyInside(*q, candidates, candidates[std::size_t(e)].blob.centre))
                            clear = false;
                    }
                    if (clear) quads.push_back(*q);
                }
    if (quads.empty()) return result;
    // Dots of writing can make a rectangle too: the reference's marks are the largest that do.
    double largest = 0;
    for (const Quad& q : quads)
        largest = std::max(largest, q.meanArea);
    const Quad* best = nullptr;
    for (const Quad& q : quads)
        if (q.meanArea >= 0.3 * largest && (!best || q.cost < best->cost)) best = &q;

    std::array<MarkWindow, 4> windows;
    for (int k = 0; k < 4; ++k) {
        const Blob& b = candidates[std::size_t(best->marks[std::size_t(k)])].blob;
        const double f = r.factor;
        windows[std::size_t(k)] = {QPointF(b.centre.x() * f, b.centre.y() * f), b.major * f,
                                   b.minor * f, b.angle};
    }
    const auto centres = RefineMarkCentres(photo, windows, widthOverHeight);
    if (!centres) return result;
    result.found = true;
    result.centres = centres->centres;
    result.radii = centres->radii;
    return result;
}

QString MarksNotFoundText(const FoundMarks& marks, const QString& sizeText, const QString& langCode)
{
    if (marks.roundMarks < 4)
        return MessageText(ShownText::MarksTooFewMessage, langCode).arg(marks.roundMarks);
    return MessageText(ShownText::MarksNoRectangleMessage, langCode)
        .arg(marks.roundMarks)
        .arg(sizeText);
}

} // namespace arealyx
