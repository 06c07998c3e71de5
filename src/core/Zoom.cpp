#include "core/Zoom.h"

namespace arealyx {

namespace {

// Extended precision on purpose: the borderline levels depend on it (see the header).
constexpr long double kZoomStep = 0.2L;
constexpr long double kZoomOutFloor = 0.4L;
constexpr long double kZoomInCeiling = 2.0L;
constexpr double kSmallestZoom = 0.1;

} // namespace

double ZoomIn(double zoomFactor)
{
    const long double factor = zoomFactor;
    if (factor < kZoomStep) return static_cast<double>(kZoomStep);
    if (factor < kZoomInCeiling) return static_cast<double>(factor + kZoomStep);
    return zoomFactor;
}

double ZoomOut(double zoomFactor)
{
    const long double factor = zoomFactor;
    if (factor > kZoomOutFloor) return static_cast<double>(factor - kZoomStep);
    if (factor > kZoomStep) return kSmallestZoom;
    return zoomFactor;
}

} // namespace arealyx
