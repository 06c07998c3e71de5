#include "core/photo/MarkCentre.h"

#include "core/Rgb32.h"
#include "core/photo/Homography.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace arealyx {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSectors = 16;
// A sector agrees with the circle when its radius is within this share of the middle one.
constexpr double kSectorTolerance = 0.05;
// The first pass takes the centroid; the next ones fit the circle to the sectors.
constexpr int kPasses = 12;
// A centre that moved less than this in a pass (photo pixels) has settled.
constexpr double kSettled = 0.002;
// The pixels looked at reach this far past the rough ellipse: a mark partly washed out by glare
// is seen smaller and off its centre.
constexpr double kWindowScale = 1.3;
// A blurred edge's dark spread beyond the mark's radius, in photo pixels.
constexpr double kRimPixels = 1;

struct Weighted {
    QPointF p;
    double w;
};

// The mark's pixels with their weights, or nothing when the mark does not stand out.
std::optional<std::vector<Weighted>> MarkPixels(const QImage& photo, const MarkWindow& m)
{
    const auto levels = MarkInkWindow(photo, m);
    if (!levels) return std::nullopt;
    // Blur spreads the edge over a few pixels; they belong to the mark by halves.
    const double margin = 2;
    std::vector<Weighted> out;
    const QRect& box = levels->box;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (!InsideEllipse(m, p, kWindowScale, margin)) continue;
            const double w = levels->Share(row[x]);
            if (w > 0) out.push_back({p, w});
        }
    }
    return out;
}

// Which sectors of the mark hold the circle's own ink (plane areas around the centre as far as
// known): each sector's area gives the radius of a circular sector as large, and the radii of a
// circle seen from a point off its centre by e run as R + e cos(angle - direction). The sectors
// that agree with the most others are the mark's; where a leaf adds ink or glare takes it, they
// do not agree.
std::optional<std::array<bool, kSectors>>
SectorsOfTheCircle(const std::array<double, kSectors>& areas, double planePerPixel)
{
    std::array<double, kSectors> r{}, cs{}, sn{};
    for (int s = 0; s < kSectors; ++s) {
        r[s] = std::sqrt(kSectors * areas[s] / kPi);
        const double mid = (s + 0.5) * 2 * kPi / kSectors - kPi;
        cs[s] = std::cos(mid);
        sn[s] = std::sin(mid);
    }
    // Least squares of R + x cos + y sin over the chosen sectors.
    auto fit = [&](const std::array<bool, kSectors>& use) -> std::optional<std::array<double, 3>> {
        double a[3][3] = {}, b[3] = {};
        for (int s = 0; s < kSectors; ++s) {
            if (!use[s]) continue;
            const double row[3] = {1, cs[s], sn[s]};
            for (int i = 0; i < 3; ++i) {
                b[i] += row[i] * r[s];
                for (int j = 0; j < 3; ++j)
                    a[i][j] += row[i] * row[j];
            }
        }
        const double d = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                         a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        if (std::abs(d) < 1e-9) return std::nullopt;
        std::array<double, 3> x{};
        for (int c = 0; c < 3; ++c) {
            double m[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    m[i][j] = j == c ? b[i] : a[i][j];
            x[std::size_t(c)] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                                 m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
                                d;
        }
        return x;
    };
    std::array<double, kSectors> sorted = r;
    std::nth_element(sorted.begin(), sorted.begin() + kSectors / 2, sorted.end());
    const double tolerance = kSectorTolerance * sorted[kSectors / 2] + 0.5 * planePerPixel;
    std::array<bool, kSectors> best{};
    int bestCount = 0;
    double bestError = 0;
    for (int i = 0; i < kSectors; ++i)
        for (int j = i + 1; j < kSectors; ++j)
            for (int l = j + 1; l < kSectors; ++l) {
                std::array<bool, kSectors> three{};
                three[i] = three[j] = three[l] = true;
                const auto x = fit(three);
                if (!x) continue;
                std::array<bool, kSectors> agree{};
                int count = 0;
                double error = 0;
                for (int s = 0; s < kSectors; ++s) {
                    const double e = r[s] - ((*x)[0] + (*x)[1] * cs[s] + (*x)[2] * sn[s]);
                    if (std::abs(e) <= tolerance) {
                        agree[s] = true;
                        ++count;
                        error += e * e;
                    }
                }
                if (count > bestCount || (count == bestCount && error < bestError)) {
                    best = agree;
                    bestCount = count;
                    bestError = error;
                }
            }
    if (bestCount < kSectors / 2) return std::nullopt;
    return best;
}

} // namespace

std::optional<MarkCentres> RefineMarkCentres(const QImage& input,
                                             const std::array<MarkWindow, 4>& windows,
                                             double widthOverHeight)
{
    const QImage photo = InRgb32(input, Argb32::TakeAsIs);
    std::array<std::vector<Weighted>, 4> pixels;
    MarkCentres result;
    for (std::size_t k = 0; k < 4; ++k) {
        auto found = MarkPixels(photo, windows[k]);
        if (!found) return std::nullopt;
        pixels[k] = std::move(*found);
        double sw = 0;
        QPointF sp;
        for (const Weighted& q : pixels[k]) {
            sw += q.w;
            sp += q.w * q.p;
        }
        if (!(sw > 0)) return std::nullopt;
        result.centres[k] = sp / sw;
        result.radii[k] = std::sqrt(sw / std::numbers::pi);
    }
    const std::array<QPointF, 4> plane = {QPointF(0, 0), QPointF(widthOverHeight, 0),
                                          QPointF(widthOverHeight, 1), QPointF(0, 1)};
    // How far the mark's blurred rim reaches on the plane, once its radius is known.
    std::array<double, 4> reach{};
    // A mark whose centre has settled takes its last pass early and is left alone after it.
    std::array<bool, 4> last{}, done{};
    for (int pass = 0; pass < kPasses; ++pass) {
        const auto toPlane = HomographyFromPoints(result.centres, plane);
        const auto back = toPlane ? Inverse(*toPlane) : std::nullopt;
        if (!back) return std::nullopt;
        const auto& h = toPlane->m;
        const double det =
            std::abs(h[0] * (h[4] * h[8] - h[5] * h[7]) - h[1] * (h[3] * h[8] - h[5] * h[6]) +
                     h[2] * (h[3] * h[7] - h[4] * h[6]));
        for (std::size_t k = 0; k < 4; ++k) {
            if (done[k]) continue;
            const QPointF centre = toPlane->Map(result.centres[k]);
            // Each pixel covers an area of the plane of det over the cube of its depth.
            double sw = 0;
            QPointF sp;
            std::array<double, kSectors> sectors{}, photoSectors{};
            std::array<QPointF, kSectors> moments{};
            for (const Weighted& q : pixels[k]) {
                const double depth = toPlane->Depth(q.p);
                const double w = q.w / std::abs(depth * depth * depth);
                const QPointF at = toPlane->Map(q.p);
                const QPointF d = at - centre;
                // Past the rim is whatever lies against the mark (a leaf, a stroke): not the mark.
                if (reach[k] > 0 && std::hypot(d.x(), d.y()) > reach[k]) continue;
                sw += w;
                sp += w * at;
                const double turn = std::atan2(d.y(), d.x()) / (2 * kPi) + 0.5;
                const auto s = std::size_t(std::clamp(int(turn * kSectors), 0, kSectors - 1));
                sectors[s] += w * det;
                moments[s] += w * det * at;
                photoSectors[s] += q.w;
            }
            if (!(sw > 0)) return std::nullopt;
            const QPointF c = result.centres[k];
            const QPointF ex = toPlane->Map(c + QPointF(1, 0)) - toPlane->Map(c);
            const QPointF ey = toPlane->Map(c + QPointF(0, 1)) - toPlane->Map(c);
            const double planePerPixel = std::sqrt(std::abs(ex.x() * ey.y() - ex.y() * ey.x()));
            QPointF moved = sp / sw;
            double farthest = 0; // the circle's farthest sector from the centre as it was
            if (pass > 0)
                if (const auto own = SectorsOfTheCircle(sectors, planePerPixel)) {
                    // A sector that is not the mark's counts as its opposite one turned half
                    // round the centre (or, when that is not the mark's either, as a circle's).
                    const double half = kPi / kSectors;
                    const double radius = std::sqrt(kSectors * Median(sectors) / kPi);
                    double aw = 0;
                    QPointF am;
                    for (int s = 0; s < kSectors; ++s) {
                        const int o = (s + kSectors / 2) % kSectors;
                        if ((*own)[s]) {
                            aw += sectors[s];
                            am += moments[s];
                        } else if ((*own)[o]) {
                            aw += sectors[o];
                            am += 2 * centre * sectors[o] - moments[o];
                        } else {
                            const double mid = (s + 0.5) * 2 * half - kPi;
                            const double area = half * radius * radius;
                            aw += area;
                            am += area * (centre + 2 * radius * std::sin(half) / (3 * half) *
                                                       QPointF(std::cos(mid), std::sin(mid)));
                        }
                    }
                    moved = am / aw;
                    for (int s = 0; s < kSectors; ++s)
                        if ((*own)[s])
                            farthest = std::max(farthest, std::sqrt(kSectors * sectors[s] / kPi));
                }
            result.centres[k] = back->Map(moved);
            // Equal sectors of the plane's circle are equal areas of the photo too (so small a
            // mark sees the perspective as affine): the middle sector's ink is the mark's own,
            // where the whole also counts what lies against it on one side or what glare took.
            std::nth_element(photoSectors.begin(), photoSectors.begin() + kSectors / 2,
                             photoSectors.end());
            result.radii[k] = std::sqrt(kSectors * photoSectors[kSectors / 2] / kPi);
            const QPointF shift = moved - centre;
            // Beyond the mark's own sectors' reach (or its radius and how far the centre moved)
            // and its rim lies what is against it.
            const double moves = 2 * std::hypot(shift.x(), shift.y());
            // The last pass, the centre settled, counts only the mark's disc and its rim.
            const double own = result.radii[k] * planePerPixel + moves;
            done[k] = last[k];
            last[k] = pass + 2 >= kPasses ||
                      (pass > 0 && std::hypot(shift.x(), shift.y()) < kSettled * planePerPixel);
            reach[k] = (last[k] ? own : std::max(farthest, own)) + kRimPixels * planePerPixel;
        }
    }
    return result;
}

} // namespace arealyx
