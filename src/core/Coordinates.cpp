/*
 * Divides positions, cursor offsets and pen widths by the zoom factor, which must not be zero, and
 * rounds to whole image pixels: 30 displayed at zoom 2 gives 15.
 */
#include "core/Coordinates.h"

#include "core/Rounding.h"

namespace arealyx {

QPoint PointerToPixel(QPoint displayed, double zoomFactor)
{
    return {RoundInt(displayed.x() / zoomFactor), RoundInt(displayed.y() / zoomFactor)};
}

int TipOffset(double zoomFactor)
{
    return RoundInt(9 / zoomFactor);
}

QPoint FillSeedOffset(double zoomFactor)
{
    return {RoundInt(2 / zoomFactor), RoundInt(15 / zoomFactor)};
}

int PenWidthOnImage(int penWidth, double zoomFactor)
{
    return RoundInt(penWidth / zoomFactor);
}

} // namespace arealyx
