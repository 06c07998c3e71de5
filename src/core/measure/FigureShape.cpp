#include "core/measure/FigureShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace arealyx {

namespace {

// An angle of a line (either way along it) in degrees, 0 to 180.
double LineDegrees(double radians)
{
    double degrees = radians * 180 / std::numbers::pi;
    while (degrees < 0)
        degrees += 180;
    while (degrees >= 180)
        degrees -= 180;
    return degrees;
}

} // namespace

PixelMoments::Ellipse PixelMoments::EquivalentEllipse(double dpiX, double dpiY) const
{
    if (count_ <= 0) return {};
    const double mx = sumX_ / count_;
    const double my = sumY_ / count_;
    // In inches, with y turned upwards as the picture is seen.
    const double xx = (sumXX_ / count_ - mx * mx + 1.0 / 12) / (dpiX * dpiX);
    const double yy = (sumYY_ / count_ - my * my + 1.0 / 12) / (dpiY * dpiY);
    const double xy = -(sumXY_ / count_ - mx * my) / (dpiX * dpiY);
    const double half = (xx - yy) / 2;
    const double spread = std::sqrt(half * half + xy * xy);
    const double mean = (xx + yy) / 2;
    // A uniform ellipse of semi-axis a has the variance a^2 / 4 along it.
    Ellipse e;
    e.major = 4 * std::sqrt(std::max(mean + spread, 0.0));
    e.minor = 4 * std::sqrt(std::max(mean - spread, 0.0));
    e.orientation = LineDegrees(std::atan2(2 * xy, xx - yy) / 2);
    return e;
}

// Half the spacing of the lattice lines that run along the pixel vector v (in half pixels), in
// inches: on average the true edge lies that far beyond the outermost pixel centres on a line
// of that direction, on each side.
namespace {

double HalfLineSpacing(std::int64_t vx, std::int64_t vy, double dpiX, double dpiY)
{
    const std::int64_t g = std::gcd(vx, vy);
    if (g == 0) return 0;
    const double x = double(vx / g) / dpiX;
    const double y = double(vy / g) / dpiY;
    return 0.5 / (dpiX * dpiY) / std::hypot(x, y);
}

} // namespace

HullShape OutlineHull::Measure(int top, std::span<const std::pair<int, int>> rows, double dpiX,
                               double dpiY)
{
    HullShape shape;
    // The pixels' own squares hold every pixel, so the area is never above the convex area.
    BuildHull(top, rows, true);
    std::int64_t squaresArea = 0;
    for (std::size_t i = 1; i + 1 < hull_.size(); ++i)
        squaresArea += std::abs(Cross(hull_[0], hull_[i], hull_[i + 1]));
    // A fan from the first vertex; half pixels squared are quarters.
    shape.convexArea = double(squaresArea) / 8 / (dpiX * dpiY);

    // The calipers hold the pixel centres; each width then gains what the lattice leaves out
    // between the outermost centres and the true edge: a pixel across a straight upright edge,
    // next to nothing along a round one, whose outermost centres crowd the edge.
    BuildHull(top, rows, false);
    const std::size_t h = hull_.size();
    const auto inches = [&](const Point& p) {
        return std::pair{double(p.x) / (2 * dpiX), -double(p.y) / (2 * dpiY)};
    };
    double longest = -1;
    double narrowest = -1;
    std::pair<double, double> longestStep{1, 0};
    // A caliper length between two centres, and the gap beyond each along it: the lattice
    // lines across it run along (-b dpiX^2, a dpiY^2) for a step (a, b) in pixels.
    const std::int64_t squareX = std::llround(dpiX * dpiX);
    const std::int64_t squareY = std::llround(dpiY * dpiY);
    const std::int64_t common = std::gcd(squareX, squareY);
    const auto consider = [&](std::size_t a, std::size_t b) {
        const auto [ax, ay] = inches(hull_[a]);
        const auto [bx, by] = inches(hull_[b]);
        const std::int64_t vx = hull_[b].x - hull_[a].x;
        const std::int64_t vy = hull_[b].y - hull_[a].y;
        const double length =
            std::hypot(bx - ax, by - ay) +
            2 * HalfLineSpacing(-vy * (squareX / common), vx * (squareY / common), dpiX, dpiY);
        if (length > longest) {
            longest = length;
            longestStep = {bx - ax, by - ay};
        }
    };
    if (h == 1) {
        // One pixel, or one lattice point: a pixel each way.
        shape.feretMax = std::max(1 / dpiX, 1 / dpiY);
        shape.feretAngle = dpiX <= dpiY ? 0 : 90;
        shape.feretMin = std::min(1 / dpiX, 1 / dpiY);
        return shape;
    }
    // Which vertex is farthest from an edge does not change with the scale of the axes: found
    // on the exact half-pixel points, measured in inches.
    const auto area2 = [&](std::size_t i, std::size_t j, std::size_t k) {
        return std::abs(Cross(hull_[i], hull_[j], hull_[k]));
    };
    std::size_t j = 1;
    for (std::size_t i = 0; i < h; ++i) {
        const std::size_t next = (i + 1) % h;
        while (area2(i, next, (j + 1) % h) > area2(i, next, j))
            j = (j + 1) % h;
        consider(i, j);
        consider(next, j);
        consider(i, (j + 1) % h); // the other diagonal when the far side is parallel
        const auto [ax, ay] = inches(hull_[i]);
        const auto [bx, by] = inches(hull_[next]);
        const auto [fx, fy] = inches(hull_[j]);
        const double width =
            std::abs((bx - ax) * (fy - ay) - (by - ay) * (fx - ax)) / std::hypot(bx - ax, by - ay) +
            2 * HalfLineSpacing(hull_[next].x - hull_[i].x, hull_[next].y - hull_[i].y, dpiX, dpiY);
        if (narrowest < 0 || width < narrowest) narrowest = width;
    }
    shape.feretMax = longest;
    shape.feretAngle = LineDegrees(std::atan2(longestStep.second, longestStep.first));
    shape.feretMin = narrowest;
    return shape;
}

void OutlineHull::BuildHull(int top, std::span<const std::pair<int, int>> rows, bool squares)
{
    // Level by level downwards in half pixels, already in the order the monotone chain wants:
    // the squares' corners between two rows, half a pixel beyond the wider of their ends; or
    // the centres of each row's ends.
    points_.clear();
    const std::int64_t n = std::int64_t(rows.size());
    const auto put = [this](std::int64_t left, std::int64_t right, std::int64_t y) {
        points_.push_back({left, y});
        if (right != left) points_.push_back({right, y});
    };
    for (std::int64_t k = 0; k <= n; ++k) {
        const std::int64_t y = 2 * (top + k);
        if (!squares) {
            if (k < n) put(2 * rows[k].first, 2 * rows[k].second, y);
            continue;
        }
        std::int64_t left = k < n ? rows[k].first : rows[k - 1].first;
        std::int64_t right = k < n ? rows[k].second : rows[k - 1].second;
        if (k > 0 && k < n) {
            left = std::min<std::int64_t>(left, rows[k - 1].first);
            right = std::max<std::int64_t>(right, rows[k - 1].second);
        }
        put(2 * left - 1, 2 * right + 1, y - 1);
    }

    // Andrew's monotone chain over points sorted by y, then x.
    hull_.clear();
    if (points_.size() == 1) {
        hull_ = points_;
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t floor = hull_.size();
        const auto step = [&](const Point& p) {
            while (hull_.size() >= floor + 2 &&
                   Cross(hull_[hull_.size() - 2], hull_.back(), p) <= 0)
                hull_.pop_back();
            hull_.push_back(p);
        };
        if (pass == 0)
            std::for_each(points_.begin(), points_.end(), step);
        else
            std::for_each(points_.rbegin(), points_.rend(), step);
        hull_.pop_back(); // each chain's last point starts the other
    }
}

} // namespace arealyx
