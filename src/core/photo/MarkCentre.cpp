#include "core/photo/MarkCentre.h"

#include "core/photo/Homography.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace arealyx {

namespace {

constexpr int kSectors = 16;
// A blurred edge's dark spread beyond the mark's radius, in photo pixels.
constexpr double kRimPixels = 1;

struct Weighted {
    QPointF p;
    double w;
};

double Luma(QRgb p)
{
    return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
}

// Inside the ellipse of the window grown by `scale` plus `margin` pixels.
bool Within(const MarkWindow& m, QPointF p, double scale, double margin)
{
    const double dx = p.x() - m.centre.x(), dy = p.y() - m.centre.y();
    const double c = std::cos(m.angle), s = std::sin(m.angle);
    const double u = (dx * c + dy * s) / (m.major * scale + margin);
    const double v = (-dx * s + dy * c) / (m.minor * scale + margin);
    return u * u + v * v <= 1;
}

double Median(std::vector<double>& v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The mark's pixels with their weights, or nothing when the mark does not stand out.
std::optional<std::vector<Weighted>> MarkPixels(const QImage& photo, const MarkWindow& m)
{
    const int reach = int(std::ceil(m.major * 1.9)) + 2;
    const QRect box =
        QRect(int(m.centre.x()) - reach, int(m.centre.y()) - reach, 2 * reach + 1, 2 * reach + 1)
            .intersected(photo.rect());
    std::vector<double> ring, core;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (Within(m, p, 0.5, 0))
                core.push_back(Luma(row[x]));
            else if (Within(m, p, 1.8, 0) && !Within(m, p, 1.4, 0))
                ring.push_back(Luma(row[x]));
        }
    }
    const double paper = Median(ring), ink = Median(core);
    if (ring.empty() || core.empty() || paper - ink < 20) return std::nullopt;
    // Blur spreads the edge over a few pixels; they belong to the mark by halves.
    const double margin = 2;
    std::vector<Weighted> out;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (!Within(m, p, 1, margin)) continue;
            const double w = std::clamp((paper - Luma(row[x])) / (paper - ink), 0.0, 1.0);
            if (w > 0) out.push_back({p, w});
        }
    }
    return out;
}

} // namespace

std::optional<MarkCentres> RefineMarkCentres(const QImage& input,
                                             const std::array<MarkWindow, 4>& windows,
                                             double widthOverHeight)
{
    const QImage photo =
        input.format() == QImage::Format_RGB32 || input.format() == QImage::Format_ARGB32
            ? input
            : input.convertToFormat(QImage::Format_RGB32);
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
    for (int pass = 0; pass < 3; ++pass) {
        const auto toPlane = HomographyFromPoints(result.centres, plane);
        const auto back = toPlane ? Inverse(*toPlane) : std::nullopt;
        if (!back) return std::nullopt;
        for (std::size_t k = 0; k < 4; ++k) {
            const QPointF centre = toPlane->Map(result.centres[k]);
            // Each pixel covers an area of the plane that shrinks with the cube of its depth.
            double sw = 0;
            QPointF sp;
            std::array<double, kSectors> sectors{};
            for (const Weighted& q : pixels[k]) {
                const double depth = toPlane->Depth(q.p);
                const double w = q.w / std::abs(depth * depth * depth);
                const QPointF at = toPlane->Map(q.p);
                const QPointF d = at - centre;
                // Past the rim is whatever lies against the mark (a leaf, a stroke): not the mark.
                if (reach[k] > 0 && std::hypot(d.x(), d.y()) > reach[k]) continue;
                sw += w;
                sp += w * at;
                const double turn = std::atan2(d.y(), d.x()) / (2 * std::numbers::pi) + 0.5;
                sectors[std::size_t(std::clamp(int(turn * kSectors), 0, kSectors - 1))] += q.w;
            }
            if (!(sw > 0)) return std::nullopt;
            result.centres[k] = back->Map(sp / sw);
            // Equal sectors of the plane's circle are equal areas of the photo too (so small a
            // mark sees the perspective as affine): the middle sector's ink is the mark's own,
            // where the whole also counts what lies against it on one side.
            std::nth_element(sectors.begin(), sectors.begin() + kSectors / 2, sectors.end());
            result.radii[k] = std::sqrt(kSectors * sectors[kSectors / 2] / std::numbers::pi);
            // The radius on the plane, from the photo's by the local scale, and its blur.
            const QPointF c = result.centres[k];
            const QPointF ex = toPlane->Map(c + QPointF(1, 0)) - toPlane->Map(c);
            const QPointF ey = toPlane->Map(c + QPointF(0, 1)) - toPlane->Map(c);
            const double planePerPixel = std::sqrt(std::abs(ex.x() * ey.y() - ex.y() * ey.x()));
            reach[k] = (result.radii[k] + kRimPixels) * planePerPixel;
        }
    }
    return result;
}

} // namespace arealyx
