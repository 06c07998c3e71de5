#pragma once

#include <QPoint>

namespace arealyx {

// Pointer positions arrive in displayed (zoomed) pixels; the tools work in image pixels.
// Every conversion uses the zoom factor of the moment of the event.

// The image pixel under the pointer.
QPoint PointerToPixel(QPoint displayed, double zoomFactor);

// Distance from the cursor's hot spot (its top-left corner) to the crosshair centre at (9, 9).
int TipOffset(double zoomFactor);

// Distance from the hot spot to the drip of the bucket cursor at (2, 15): the fill seed.
QPoint FillSeedOffset(double zoomFactor);

// The pen width drawn on the image, so that a stroke looks as wide as the cursor's disc.
int PenWidthOnImage(int penWidth, double zoomFactor);

} // namespace arealyx
