/*
 * Works out the ruler's scale and what a track bar position sets.
 */
#include "core/measure/Calibration.h"

namespace arealyx {

double RulerScale(int resolution, int zoomPercent, double screenPixelsPerInch)
{
    // Negated so that NaN gives 0 as well.
    if (!(screenPixelsPerInch > 0)) return 0;
    return static_cast<double>(resolution) * zoomPercent / screenPixelsPerInch;
}

CalibrationEffect TrackBarCalibration(int position)
{
    const QString text = QString::number(position);
    return {position, position, text, text};
}

} // namespace arealyx
