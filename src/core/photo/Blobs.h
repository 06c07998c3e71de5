#pragma once

#include "core/detect/MaskRegions.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <vector>

namespace arealyx {

// 3 x 3 erosions before labelling: strokes up to 4 reduced pixels wide go.
inline constexpr int kErosion = 2;

// A dark region of the reduced picture with its moments, in reduced pixels.
struct Blob {
    int region = 0;
    double pixels = 0;
    QPointF centre;
    double xx = 0, yy = 0, xy = 0; // central second moments per pixel
    QRect bounds;
    bool touchesEdge = false;
    // The moment ellipse: a disc of radius r has semi-axes r and r.
    double major = 0, minor = 0, angle = 0;
};

// The photo reduced by a whole factor so its longer side is about 1000 pixels, its ink found
// under the automatic threshold, and the dark regions left after an erosion: thin strokes
// (writing, tape edges) vanish and a leaf lying against a mark comes apart from it. The blobs'
// moments are of the eroded regions with the erosion added back to their axes.
struct ReducedPhoto {
    int factor = 1;
    QImage grey;  // RGB32 grey levels of the reduced picture
    BitMask ink;   // before the erosion
    BitMask cores; // after it
    MaskRegions regions;
    std::vector<Blob> blobs;
};

ReducedPhoto ReducePhoto(const QImage& photo);

// Whether point p (reduced pixels) lies inside the blob's moment ellipse grown by `scale`.
bool InsideEllipse(const Blob& b, QPointF p, double scale);

} // namespace arealyx
