#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace arealyx {

// The small pixel rules the marks and the square are judged by, in one place.

// Where a mark was seen roughly: its moment ellipse in photo pixels.
struct MarkWindow {
    QPointF centre;
    double major = 0, minor = 0, angle = 0;
};

// A pixel's luma, 0 to 255.
inline double Luma(QRgb p)
{
    return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
}

// The middle value of a copy of `v` (the upper middle of an even count); 0 when empty.
template <typename Values> double Median(Values v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Whether p lies inside the window's ellipse grown by `scale` plus `margin` pixels.
inline bool InsideEllipse(const MarkWindow& m, QPointF p, double scale, double margin)
{
    const double dx = p.x() - m.centre.x(), dy = p.y() - m.centre.y();
    const double c = std::cos(m.angle), s = std::sin(m.angle);
    const double u = (dx * c + dy * s) / (m.major * scale + margin);
    const double v = (-dx * s + dy * c) / (m.minor * scale + margin);
    return u * u + v * v <= 1;
}

// A mark's ink window: the photo pixels around it and the two levels its pixels are weighed
// between, the paper's (the median of a ring 1.4 to 1.8 times the ellipse) and the ink's (the
// median of the ellipse's inner half).
struct MarkInk {
    QRect box;
    double paper = 0, ink = 0;

    // How much of a pixel is the mark's: 0 at the paper's level or lighter, 1 at the ink's or
    // darker, so a blurred edge counts by halves on both sides.
    double Share(QRgb p) const { return std::clamp((paper - Luma(p)) / (paper - ink), 0.0, 1.0); }
};

// nullopt when the mark does not stand out from its paper by 20 levels. `photo` is 32-bit.
std::optional<MarkInk> MarkInkWindow(const QImage& photo, const MarkWindow& m);

} // namespace arealyx
