#pragma once

#include <QPointF>
#include <array>
#include <optional>

namespace arealyx {

// A plane-to-plane projective map, row-major, m[8] scaled to 1.
struct Homography {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    QPointF Map(QPointF p) const
    {
        const double w = m[6] * p.x() + m[7] * p.y() + m[8];
        return {(m[0] * p.x() + m[1] * p.y() + m[2]) / w, (m[3] * p.x() + m[4] * p.y() + m[5]) / w};
    }
    // The third coordinate before the division: its sign tells which side of the horizon p is.
    double Depth(QPointF p) const { return m[6] * p.x() + m[7] * p.y() + m[8]; }
};

// The map taking from[i] to to[i]; nullopt when three of either set are (nearly) on one line.
// The points are normalised to their centroid and a mean distance of sqrt 2 first, so the 8 x 8
// solve stays well conditioned for pictures of any size.
std::optional<Homography> HomographyFromPoints(const std::array<QPointF, 4>& from,
                                               const std::array<QPointF, 4>& to);

std::optional<Homography> Inverse(const Homography& h);

} // namespace arealyx
