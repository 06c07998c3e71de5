#pragma once

#include "core/photo/Homography.h"

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSize>
#include <array>

namespace arealyx {

// The photo seen square-on at a true scale.
struct StraightenedPhoto {
    QImage pixels;        // RGB32
    int dpi = 0;          // the same both ways
    Homography fromPhoto; // photo pixel coordinates to the straightened picture's
};

// The resolution that keeps the photo's detail: the one at which the reference's longer side has
// as many pixels as its longer image in the photo has, to whole dpi (halves to even). Finer would
// invent detail, coarser would throw it away where the photo is sharpest. Throws UserError when
// that is outside 1 to 1 000 000 dpi (a size mistyped).
int KeptDetailDpi(const std::array<QPointF, 4>& corners, double widthInches, double heightInches);

// Resamples `photo` through `toPhoto` (picture coordinates to photo coordinates, pixel edges at
// whole numbers) into a picture of `size`, bilinearly; what falls outside the photo repeats the
// photo's nearest edge pixel, so paper running off the photo stays paper.
QImage Resample(const QImage& photo, const Homography& toPhoto, QSize size);

// Four marks (top left, top right, bottom right, bottom left in the photo) at the corners of a
// widthInches x heightInches rectangle: only the inside of the rectangle is kept, the marks'
// centres landing on the picture's corners, exactly the rectangle's sides apart at the returned
// resolution. The parts of the marks inside the rectangle are painted as the paper around them,
// so the marks are never found as figures. Throws UserError when the rectangle cannot be
// straightened (its corners on one line, or a picture too large to hold).
StraightenedPhoto StraightenFromMarks(const QImage& photo, const std::array<QPointF, 4>& centres,
                                      const std::array<double, 4>& radii, double widthInches,
                                      double heightInches);

// A square of sideInches whose corners are `corners` (in the photo's reading order) gives the
// plane: the whole photo is straightened, and the square itself painted as the paper around it,
// so it is never found as a figure. Throws UserError when the photo's corners lie beyond the
// horizon of the square's plane, or the picture would be too large to hold.
StraightenedPhoto StraightenFromSquare(const QImage& photo, const std::array<QPointF, 4>& corners,
                                       double sideInches);

} // namespace arealyx
