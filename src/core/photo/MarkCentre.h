#pragma once

#include "core/photo/PhotoPixels.h"

#include <QImage>
#include <QPointF>
#include <array>
#include <optional>

namespace arealyx {

struct MarkCentres {
    std::array<QPointF, 4> centres; // photo pixels, pixel centres at .5
    std::array<double, 4> radii{};  // of the disc of the mark's own ink, photo pixels
};

// The four marks' centres to a fraction of a pixel: each pixel near a mark weighs by how far its
// level lies from the paper's around the mark towards the mark's own, so blurred and antialiased
// edges count by halves on both sides. A circle seen at an angle has its centre off the ellipse's
// centre; the centroids are therefore taken on the rectangle's plane, through the homography of
// the first estimate, and mapped back. From the second pass on, the mark is cut into sixteen
// equal sectors round its centre on the plane; the sectors whose ink agrees with one circle are
// the mark's own, and one that does not (a leaf lying against the mark adds ink, glare takes it)
// counts as its opposite sector turned half round, so neither pulls the centre far. The radius is
// the middle sector's; the last pass counts only the mark's disc and a pixel of its rim. nullopt
// when a mark has no contrast against its paper.
std::optional<MarkCentres> RefineMarkCentres(const QImage& photo,
                                             const std::array<MarkWindow, 4>& windows,
                                             double widthOverHeight);

} // namespace arealyx
