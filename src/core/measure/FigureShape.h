#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace arealyx {

// Sums over a figure's pixels that give its second moments, taken about a pixel of the figure
// (its first one) so that a small figure far from the origin keeps its digits.
class PixelMoments {
public:
    // The pixels l to r of row y, all counted from that first pixel.
    void AddRun(std::int64_t l, std::int64_t r, std::int64_t y)
    {
        const double n = double(r - l + 1);
        const auto squares = [](double k) { return k * (k + 1) * (2 * k + 1) / 6; };
        const double sx = double(l + r) * n / 2;
        count_ += n;
        sumX_ += sx;
        sumY_ += double(y) * n;
        sumXX_ += squares(double(r)) - squares(double(l - 1));
        sumXY_ += double(y) * sx;
        sumYY_ += double(y) * double(y) * n;
    }

    // The ellipse of the same second moments as the pixels (each a unit square, so each adds a
    // twelfth to both variances), at dpiX x dpiY: its full axes in inches and the direction of
    // the major one in degrees, 0 to 180 counter-clockwise from the x axis as seen on screen.
    struct Ellipse {
        double major = 0;
        double minor = 0;
        double orientation = 0;
    };
    Ellipse EquivalentEllipse(double dpiX, double dpiY) const;

private:
    double count_ = 0;
    double sumX_ = 0;
    double sumY_ = 0;
    double sumXX_ = 0;
    double sumXY_ = 0;
    double sumYY_ = 0;
};

// The caliper measures of a figure's outer outline, in inches and square inches; angles as in
// PixelMoments::Ellipse.
struct HullShape {
    double feretMax = 0;   // the longest caliper length
    double feretAngle = 0; // the direction of that length
    double feretMin = 0;   // the narrowest caliper width over all directions
    double convexArea = 0; // never below the figure's pixels with their holes
};

// The convex hull of the midpoints between the figure's pixel centres and the centres of their
// outside neighbours (left, right, above, below), which is the edge between inside and outside
// that the contour walks, measured by rotating calipers; the convex area is the hull of the
// pixels' squares, which holds every pixel. Keeps its lists from one figure to the next.
class OutlineHull {
public:
    // `rows` holds the first and last column of the figure in each row from `top` down, one
    // entry per row; the hull of those ends is the hull of the whole figure, holes and all.
    HullShape Measure(int top, std::span<const std::pair<int, int>> rows, double dpiX, double dpiY);

private:
    // In half pixels, so every midpoint is whole.
    struct Point {
        std::int64_t x;
        std::int64_t y;
    };
    static std::int64_t Cross(const Point& o, const Point& a, const Point& b)
    {
        return (a.y - o.y) * (b.x - o.x) - (a.x - o.x) * (b.y - o.y);
    }
    // The hull of the pixels' squares, or of their centres, into hull_.
    void BuildHull(int top, std::span<const std::pair<int, int>> rows, bool squares);

    std::vector<Point> points_;
    std::vector<Point> hull_;
};

} // namespace arealyx
