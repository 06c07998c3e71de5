#include "core/photo/PickedReference.h"

#include "core/Rgb32.h"
#include "core/photo/ReferenceSquare.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace arealyx {

namespace {

double Cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

bool Convex(const std::array<QPointF, 4>& q)
{
    int positive = 0, negative = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const double turn = Cross(q[k], q[(k + 1) % 4], q[(k + 2) % 4]);
        positive += turn > 0;
        negative += turn < 0;
    }
    return positive == 4 || negative == 4;
}

// The spot grown from `seed` over pixels darker than `threshold` inside `box`, as its moment
// ellipse; nullopt when it reaches the box's edge (it may go on beyond).
std::optional<MarkWindow> SpotIn(const QImage& photo, const QRect& box, QPoint seed,
                                 double threshold)
{
    std::vector<std::uint8_t> seen(std::size_t(box.width()) * box.height(), 0);
    const auto index = [&box](QPoint p) {
        return std::size_t(p.y() - box.top()) * box.width() + (p.x() - box.left());
    };
    std::vector<QPoint> stack{seed};
    seen[index(seed)] = 1;
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        if (p.x() == box.left() || p.x() == box.right() || p.y() == box.top() ||
            p.y() == box.bottom())
            return std::nullopt;
        const double x = p.x() + 0.5, y = p.y() + 0.5;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            if (seen[index(q)]) continue;
            seen[index(q)] = 1;
            const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(q.y()));
            if (Luma(row[q.x()]) < threshold) stack.push_back(q);
        }
    }
    // A spot that fills much of the box leaves too little paper to judge the levels by.
    if (n > 0.25 * box.width() * box.height()) return std::nullopt;
    const double mx = sx / n, my = sy / n;
    const double xx = sxx / n - mx * mx, yy = syy / n - my * my, xy = sxy / n - mx * my;
    const double mean = (xx + yy) / 2, spread = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
    MarkWindow m;
    m.centre = QPointF(mx, my);
    // A disc of radius r has the moment r^2 / 4 along every axis.
    m.major = 2 * std::sqrt(std::max(mean + spread, 0.25));
    m.minor = 2 * std::sqrt(std::max(mean - spread, 0.25));
    m.angle = 0.5 * std::atan2(2 * xy, xx - yy);
    return m;
}

// The ink-weighted centroid over the spot and its blurred edge, as the marks found are measured.
std::optional<QPointF> WeightedCentre(const QImage& photo, const MarkWindow& m)
{
    const auto levels = MarkInkWindow(photo, m);
    if (!levels) return std::nullopt;
    double sw = 0;
    QPointF sp;
    const QRect& box = levels->box;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (!InsideEllipse(m, p, 1, 2)) continue;
            const double w = levels->Share(row[x]);
            sw += w;
            sp += w * p;
        }
    }
    if (!(sw > 0)) return std::nullopt;
    return sp / sw;
}

} // namespace

std::optional<MarkWindow> MarkUnderClick(const QImage& input, QPointF click)
{
    if (input.isNull()) return std::nullopt;
    const QImage photo = InRgb32(input, Argb32::TakeAsIs);
    const QPoint at(int(std::floor(click.x())), int(std::floor(click.y())));
    if (!photo.rect().contains(at)) return std::nullopt;
    // The darkest pixel near the click starts the spot, so a click a little off still finds it.
    constexpr int kNear = 8;
    QPoint seed = at;
    double ink = 256;
    const QRect near =
        QRect(at - QPoint(kNear, kNear), at + QPoint(kNear, kNear)).intersected(photo.rect());
    for (int y = near.top(); y <= near.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = near.left(); x <= near.right(); ++x)
            if ((x - at.x()) * (x - at.x()) + (y - at.y()) * (y - at.y()) <= kNear * kNear &&
                Luma(row[x]) < ink) {
                ink = Luma(row[x]);
                seed = QPoint(x, y);
            }
    }
    // The box grows until it holds enough paper around the spot to judge the levels by: a click
    // in the middle of a large mark starts with a box wholly inside it.
    const int largest = std::max(photo.width(), photo.height()) / 4;
    for (int half = 24; half <= std::max(24, largest); half *= 2) {
        const QRect box =
            QRect(seed - QPoint(half, half), seed + QPoint(half, half)).intersected(photo.rect());
        std::vector<double> levels;
        levels.reserve(std::size_t(box.width()) * box.height() / 4 + 1);
        for (int y = box.top(); y <= box.bottom(); y += 2) {
            const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
            for (int x = box.left(); x <= box.right(); x += 2)
                levels.push_back(Luma(row[x]));
        }
        const auto paperAt = levels.begin() + std::ptrdiff_t(levels.size() * 8 / 10);
        std::nth_element(levels.begin(), paperAt, levels.end());
        const double paper = *paperAt;
        const bool whole = box == photo.rect();
        if (paper - ink < 30) {
            // Paper under the click, or ink all round so far: a larger box tells which.
            if (whole) return std::nullopt;
            continue;
        }
        const auto spot = SpotIn(photo, box, seed, (paper + ink) / 2);
        if (!spot) {
            if (whole) return std::nullopt;
            continue;
        }
        if (spot->minor < 0.25 * spot->major) return std::nullopt; // a stroke, not a mark
        MarkWindow mark = *spot;
        const auto centre = WeightedCentre(photo, mark);
        if (!centre) return std::nullopt;
        mark.centre = *centre;
        return mark;
    }
    return std::nullopt;
}

std::optional<std::array<MarkWindow, 4>> InReadingOrder(const std::array<MarkWindow, 4>& windows)
{
    QPointF mean;
    for (const MarkWindow& w : windows)
        mean += w.centre / 4;
    std::array<MarkWindow, 4> sorted = windows;
    // With y down, a rising angle turns clockwise as the photo shows it.
    std::sort(sorted.begin(), sorted.end(), [&mean](const MarkWindow& a, const MarkWindow& b) {
        return std::atan2(a.centre.y() - mean.y(), a.centre.x() - mean.x()) <
               std::atan2(b.centre.y() - mean.y(), b.centre.x() - mean.x());
    });
    const std::array<QPointF, 4> points = {sorted[0].centre, sorted[1].centre, sorted[2].centre,
                                           sorted[3].centre};
    if (!Convex(points)) return std::nullopt;
    // The top side runs left to right: of the four sides, the one pointing most to the right.
    std::size_t first = 0;
    double best = -2;
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF side = points[(k + 1) % 4] - points[k];
        const double length = std::hypot(side.x(), side.y());
        if (length > 0 && side.x() / length > best) {
            best = side.x() / length;
            first = k;
        }
    }
    std::array<MarkWindow, 4> ordered;
    for (std::size_t k = 0; k < 4; ++k)
        ordered[k] = sorted[(first + k) % 4];
    return ordered;
}

std::optional<std::array<QPointF, 4>> SquareUnderClick(const QImage& photo, QPointF click)
{
    if (photo.isNull() || !QRectF(photo.rect()).contains(click)) return std::nullopt;
    // The smallest part of the photo around the click that holds the whole square: there it is
    // the largest square, whatever larger one lies elsewhere.
    for (int half = 32;; half *= 2) {
        const QRect box =
            QRect(click.toPoint() - QPoint(half, half), click.toPoint() + QPoint(half, half))
                .intersected(photo.rect());
        const FoundSquare square = FindReferenceSquare(photo.copy(box));
        if (square.found) {
            std::array<QPointF, 4> corners;
            for (std::size_t k = 0; k < 4; ++k)
                corners[k] = square.corners[k] + QPointF(box.topLeft());
            bool inside = true;
            for (std::size_t k = 0; k < 4; ++k)
                inside = inside && Cross(corners[k], corners[(k + 1) % 4], click) > 0;
            if (inside) return corners;
        }
        if (box == photo.rect()) return std::nullopt;
    }
}

} // namespace arealyx
