#pragma once

#include "core/Color.h"
#include "core/detect/Threshold.h"

#include <QImage>
#include <QRect>
#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace arealyx {

enum class FigureKind {
    // Line drawings, plans, maps: every region of paper enclosed by ink. A region that reaches
    // the picture's edge, or leaks out through a gap, is not enclosed.
    Enclosed,
    // Leaves, cut-outs, filled shapes: every object darker or more coloured than the paper,
    // with its holes left as holes.
    Objects,
};

// The smallest figure found when none is asked for: 1 mm² at the picture's resolution (dust and
// specks are smaller); at least one pixel.
inline constexpr double kDefaultMinimumFigureMm2 = 1.0;
std::int64_t DefaultMinimumFigurePixels(int dpiX, int dpiY);

struct FindOptions {
    FigureKind kind = FigureKind::Objects;
    std::optional<int> threshold; // luma 0 to 255 instead of the automatic threshold
    // Objects darker or lighter than the paper; unset, ObjectToneOf decides. Enclosed regions are
    // always paper closed in by darker ink.
    std::optional<ObjectTone> objects;
    std::int64_t minimumPixels = 1;
    std::int64_t minimumHolePixels = 1; // smaller holes in objects are noise and get filled
    bool excludeEdge = false;           // leave out objects touching the picture's edge
    // Objects: touching objects counted apart, split at their necks (see SplitObjects.h).
    bool split = false;
    // The picture's resolution, for distances when pixels are not square; 0 for square.
    int dpiX = 0;
    int dpiY = 0;
    // Set from another thread to stop the find early: it throws FindStopped. Null: never checked.
    const std::atomic<bool>* cancel = nullptr;
    // When given, the share done so far in percent, for a progress bar on another thread.
    std::atomic<int>* progress = nullptr;
};

// Thrown by FindFigures when its cancel flag was set: nothing was found, nothing changed.
class FindStopped : public std::exception {
public:
    const char* what() const noexcept override { return "find figures cancelled"; }
};

// A run of pixels of a found figure: row y, columns x1 to x2 inclusive.
struct FoundSpan {
    int y;
    int x1;
    int x2;
};

// The smallest figure asked for, and the holes filled as noise: those of dust size, or only those
// under the smallest figure when that is smaller. The window and the command line size alike.
void SetMinimumFigure(FindOptions& options, std::int64_t minimumPixels, int dpiX, int dpiY);

struct FoundFigures {
    FigureKind kind = FigureKind::Objects;
    InkThreshold threshold;       // the one used, with the objects' tone: shown to the user
    int count = 0;                // figures found
    int touchingEdge = 0;         // of them, those touching the picture's edge
    int leftOutAtEdge = 0;        // objects at the edge left out on request
    int leftOutForSize = 0;       // figures under the smallest size, left out
    std::vector<FoundSpan> spans; // every pixel to paint, row by row
    QRect bounds;                 // of the spans; empty when nothing was found
    // The lines that divide split objects, row by row: painted in no figure, and never in the
    // fill colour, so the pieces stay apart in the pixels too.
    std::vector<FoundSpan> dividers;
};

// Finds the figures of the picture without changing it.
// Enclosed: the paper regions (4-connected, as the fill tool's regions) that do not touch the
// picture's edge, of at least minimumPixels. On a picture of two colours the
// spans are exactly the pixels a left click of the fill tool inside each region paints.
// Objects: the ink regions (4-connected) of at least minimumPixels, with holes of their own kept:
// a hole whose rim is broken by a gap of a pixel or two still counts, a notch wider than that or
// open to the edge is not a hole, and holes smaller than minimumHolePixels (noise) are filled.
// With split, each object found is split at its necks into pieces of at least minimumPixels.
// Throws FindStopped once options.cancel is set.
FoundFigures FindFigures(const QImage& pixels, const FindOptions& options);

// Paints the found figures with `fill`; returns the rectangle of the pixels that changed, empty
// when every one had the fill colour already. A dividing line keeps its pixels' own colour,
// unless that is the fill colour: those get the fill colour's complement. Everything else stays.
QRect PaintFoundFigures(QImage& pixels, const FoundFigures& found, Color fill);

} // namespace arealyx
