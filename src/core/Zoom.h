#pragma once

namespace arealyx {

// The zoom tool's level steps: 10, 20, 40, ..., 220 %. The step constants are held, compared and
// added in x87 extended precision and the result stored as a double, which is what decides the
// borderline levels (the factor after 180 % lies just under 2, so one more step reaches 220 %).

// One step in: below 0.2 to 0.2, below 2 by 0.2 more, otherwise unchanged.
double ZoomIn(double zoomFactor);

// One step out: above 0.4 by 0.2 less, above 0.2 to 0.1, otherwise unchanged.
double ZoomOut(double zoomFactor);

} // namespace arealyx
