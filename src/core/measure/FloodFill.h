#pragma once

#include "core/Color.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>

namespace arealyx {

enum class FillType {
    Surface, // the 4-connected region of pixels that have exactly the seed's colour
    Border,  // everything 4-connected to the seed without crossing a pixel of the border colour
};

// Paints a region of `pixels` with `fill`, 4-connected (left, right, up, down only, so a
// one-pixel diagonal line is a closed border). Colours compare on their 24 RGB bits.
// Surface ignores `border`. Nothing changes when the seed lies outside the picture, when a
// Border seed has the border colour, or when a Surface seed already has the fill colour.
// Returns the bounding rectangle of the painted pixels (empty when none): everything outside
// it is untouched. A picture that is not 32-bit RGB is converted to Format_RGB32 first, so
// painted pixels always carry exactly the fill colour. `paintedPixels`, when given, gets how many
// pixels were painted.
QRect FloodFill(QImage& pixels, QPoint seed, Color fill, FillType type, Color border = kBlack,
                std::int64_t* paintedPixels = nullptr);

// The border fill's plane of marks on this thread, sized for a w x h picture: one bit per pixel,
// rows of perRow words, all clear. Other scans lend it rather than take a plane of their own;
// they must leave it all clear.
// A left click of the fill tool on image pixel `seed`, in the window and in the batch alike: by
// colour (Surface) the seed's region takes fillColor; by border everything reachable without
// crossing penColor does. Returns the painted rectangle, empty when nothing changed;
// `paintedPixels`, when given, gets their number.
inline QRect FillLeftClick(QImage& pixels, QPoint seed, FillType type, Color fillColor,
                           Color penColor, std::int64_t* paintedPixels = nullptr)
{
    return FloodFill(pixels, seed, fillColor, type, penColor, paintedPixels);
}

std::uint64_t* BorrowFillMarks(int w, int h, qsizetype& perRow);

} // namespace arealyx
