#pragma once

#include <QImage>
#include <QPointF>
#include <array>

namespace arealyx {

// A square's corners in photo pixels (pixel centres at .5), top left, top right, bottom right,
// bottom left as the photo shows them.
struct FoundSquare {
    bool found = false;
    std::array<QPointF, 4> corners;
};

// Finds the largest square of the photo darker than the paper (black, or clearly red or blue):
// a region whose outline is four straight sides meeting near right angles (as a square seen at up
// to 30 degrees of tilt shows), not touching the photo's edge. Each side is a straight line fitted
// to its edge points, found at full resolution where the level crosses half-way between the
// square's and the paper's; the corners are where the lines meet.
FoundSquare FindReferenceSquare(const QImage& photo);

} // namespace arealyx
