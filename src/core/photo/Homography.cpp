/*
 * Finds the projective map that takes four points to four others, and inverts such maps.
 * HomographyFromPoints solves for the map between the two normalised sets, then joins three maps:
 * the normalising of from, the solution, and the inverse of the normalising of to. Both public
 * functions end in Scaled and give nullopt where no usable map exists.
 */
#include "core/photo/Homography.h"

#include <cmath>
#include <utility>

namespace arealyx {

namespace {

// The similarity moving the points' centroid to 0 and their mean distance to sqrt 2.
Homography Normalising(const std::array<QPointF, 4>& p)
{
    QPointF c;
    for (const QPointF& q : p)
        c += q / 4.0;
    double mean = 0;
    for (const QPointF& q : p)
        mean += std::hypot(q.x() - c.x(), q.y() - c.y()) / 4.0;
    // Four equal points have no spread; a scale of 1 avoids dividing by 0, and the solve refuses
    // them later.
    const double s = mean > 0 ? std::sqrt(2.0) / mean : 1.0;
    Homography t;
    t.m = {s, 0, -s * c.x(), 0, s, -s * c.y(), 0, 0, 1};
    return t;
}

// The product applies b first, then a.
Homography Multiply(const Homography& a, const Homography& b)
{
    Homography r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a.m[std::size_t(3 * i + k)] * b.m[std::size_t(3 * k + j)];
            r.m[std::size_t(3 * i + j)] = sum;
        }
    return r;
}

// A common factor does not change the map, so it is free to choose. When m[8] is almost 0,
// dividing by it would blow up the rest, and the largest entry is used instead; m[8] is then not
// 1.
std::optional<Homography> Scaled(Homography h)
{
    double largest = 0;
    for (double v : h.m)
        largest = std::max(largest, std::abs(v));
    if (!(largest > 0) || !std::isfinite(largest)) return std::nullopt;
    const double d = std::abs(h.m[8]) > 1e-12 * largest ? h.m[8] : largest;
    for (double& v : h.m)
        v /= d;
    return h;
}

} // namespace

std::optional<Homography> HomographyFromPoints(const std::array<QPointF, 4>& from,
                                               const std::array<QPointF, 4>& to)
{
    const Homography nf = Normalising(from);
    const Homography nt = Normalising(to);
    // Two rows per pair for h0..h7 with h8 = 1, solved by Gaussian elimination with pivoting.
    double a[8][9];
    for (int i = 0; i < 4; ++i) {
        const QPointF p = nf.Map(from[std::size_t(i)]);
        const QPointF q = nt.Map(to[std::size_t(i)]);
        const double x = p.x(), y = p.y(), u = q.x(), v = q.y();
        // From u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1), multiplied out so that it is linear in
        // h; the last entry is the right-hand side.
        const double r0[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double r1[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        std::copy(r0, r0 + 9, a[2 * i]);
        std::copy(r1, r1 + 9, a[2 * i + 1]);
    }
    for (int col = 0; col < 8; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 8; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col])) pivot = row;
        // A fixed limit works here because normalising has brought the coordinates to about 1.
        if (std::abs(a[pivot][col]) < 1e-9) return std::nullopt;
        if (pivot != col)
            for (int k = 0; k < 9; ++k)
                std::swap(a[pivot][k], a[col][k]);
        // Clears the column above the pivot as well as below, so each unknown is later one
        // division.
        for (int row = 0; row < 8; ++row) {
            if (row == col) continue;
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < 9; ++k)
                a[row][k] -= f * a[col][k];
        }
    }
    Homography h;
    for (int i = 0; i < 8; ++i)
        h.m[std::size_t(i)] = a[i][8] / a[i][i];
    h.m[8] = 1;
    // Three points of one set on a line give a map that folds the plane: no use.
    const auto& m = h.m;
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    // The negated form refuses NaN too.
    if (!(std::abs(det) > 1e-9)) return std::nullopt;
    const auto back = Inverse(nt);
    if (!back) return std::nullopt;
    return Scaled(Multiply(*back, Multiply(h, nf)));
}

std::optional<Homography> Inverse(const Homography& h)
{
    const auto& m = h.m;
    Homography r;
    // The adjugate, not divided by the determinant: that is a common factor, which Scaled settles.
    r.m = {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
           m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
           m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    // Expands along the first row, reusing the cofactors in the first column of r.
    const double det = m[0] * r.m[0] + m[1] * r.m[3] + m[2] * r.m[6];
    if (!std::isfinite(det) || std::abs(det) < 1e-300) return std::nullopt;
    return Scaled(r);
}

} // namespace arealyx
