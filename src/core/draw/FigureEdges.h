#pragma once

#include "core/Color.h"

#include <QImage>
#include <cstdint>
#include <vector>

namespace arealyx {

// Pixels of row y from column x1 to x2 inclusive.
struct PixelRun {
    int y;
    int x1;
    int x2;
    // A line between split objects in a preview: shown opaque, so it stays visible.
    bool divider = false;
};

// The figures' outline colour: of magenta, red and blue the one farthest from the fill colour.
QRgb OverlayOutlineColour(Color fillColor);

// The fill pixels on an edge of their region (a pixel of another colour or the picture's edge on
// one of their four sides), holes' edges included, as runs sorted by row, and the colour to show
// them in: the outlines a view shows over the picture at any zoom without touching its pixels.
// Found as the outline picture (Overlay.h) finds its edges, with the same bit planes.
struct FigureEdges {
    std::vector<PixelRun> runs;
    QRgb colour = 0;
};
FigureEdges FigureEdgesOf(const QImage& picture, Color fillColor);

// The runs of set bits of one row of a bit plane (bit x of word x / 64 is pixel x), appended as
// row y's runs.
void AppendEdgeRuns(const std::uint64_t* row, int words, int width, int y,
                    std::vector<PixelRun>& runs);

} // namespace arealyx
