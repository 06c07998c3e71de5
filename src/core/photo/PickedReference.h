#pragma once

#include "core/photo/MarkCentre.h"

#include <QImage>
#include <QPointF>
#include <array>
#include <optional>

namespace arealyx {

// The reference as the user points it out on the photo when it was not found, or to correct it.

// The dark spot under a click (photo pixels, centres at .5), as far as a few pixels off its
// edge: its moment ellipse, centred on its ink-weighted centroid. nullopt when the click is on
// paper or on ink that runs on far beyond a mark.
std::optional<MarkWindow> MarkUnderClick(const QImage& photo, QPointF click);

// Four windows in any order put into the photo's reading order (top left, top right, bottom
// right, bottom left, the first side the one nearer to horizontal); nullopt when their centres
// do not make a convex quadrilateral.
std::optional<std::array<MarkWindow, 4>> InReadingOrder(const std::array<MarkWindow, 4>& windows);

// The corners of the square that holds the click, in reading order; nullopt when none does.
std::optional<std::array<QPointF, 4>> SquareUnderClick(const QImage& photo, QPointF click);

} // namespace arealyx
