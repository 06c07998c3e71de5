/*
 * Samples the paper and ink levels around one mark. One pass over a clipped box sorts pixels into
 * core and ring, and their medians become the levels.
 */
#include "core/photo/PhotoPixels.h"

#include <vector>

namespace arealyx {

std::optional<MarkInk> MarkInkWindow(const QImage& photo, const MarkWindow& m)
{
    // The ring ends at 1.8 times the major axis, so this reach holds it at any angle: major 10
    // gives 21.
    const int reach = int(std::ceil(m.major * 1.9)) + 2;
    MarkInk levels;
    levels.box =
        QRect(int(m.centre.x()) - reach, int(m.centre.y()) - reach, 2 * reach + 1, 2 * reach + 1)
            .intersected(photo.rect());
    std::vector<double> ring, core;
    for (int y = levels.box.top(); y <= levels.box.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = levels.box.left(); x <= levels.box.right(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (InsideEllipse(m, p, 0.5, 0))
                core.push_back(Luma(row[x]));
            else if (InsideEllipse(m, p, 1.8, 0) && !InsideEllipse(m, p, 1.4, 0))
                ring.push_back(Luma(row[x]));
        }
    }
    levels.paper = Median(ring);
    levels.ink = Median(core);
    // An empty core has median 0 and would pass for black ink.
    if (ring.empty() || core.empty() || levels.paper - levels.ink < 20) return std::nullopt;
    return levels;
}

} // namespace arealyx
