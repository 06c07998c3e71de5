#pragma once

#include "core/detect/MaskRegions.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <vector>

namespace arealyx {

// Erosions before labelling: at the first depth strokes up to 4 reduced pixels wide go; at the
// second a leaf lying against a mark comes apart from it.
inline constexpr int kErosionDepths[] = {2, 8};

// A dark region of the reduced picture with its moments, in reduced pixels.
struct Blob {
    int region = 0;
    int depth = 0; // the erosion its region was labelled at, in reduced pixels
    double pixels = 0;
    QPointF centre;
    double xx = 0, yy = 0, xy = 0; // central second moments per pixel
    QRect bounds;
    bool touchesEdge = false;
    // The moment ellipse: a disc of radius r has semi-axes r and r.
    double major = 0, minor = 0, angle = 0;
};

// The dark regions left after eroding the ink by one depth (alternately by a 3 x 3 square and a
// cross, so a disc stays round).
struct ErodedRegions {
    int depth = 0;
    MaskRegions regions;
    std::vector<Blob> blobs; // moments of the eroded regions, the depth added back to the axes
};

// The photo reduced by a whole factor so its longer side is about 1000 pixels, its ink found
// under the automatic threshold, and the regions at each erosion depth.
struct ReducedPhoto {
    int factor = 1;
    QImage grey; // RGB32 grey levels of the reduced picture
    BitMask ink; // before any erosion
    std::vector<ErodedRegions> levels;
};

ReducedPhoto ReducePhoto(const QImage& photo);

} // namespace arealyx
