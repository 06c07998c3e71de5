#include "core/measure/Calibration.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace arealyx {

int RulerScale(int resolution, double zoomFactor)
{
    const std::int64_t scale = RoundHalfEven(resolution * zoomFactor) + 4;
    return static_cast<int>(std::clamp<std::int64_t>(scale, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

CalibrationEffect TrackBarCalibration(int position)
{
    const QString text = QString::number(position);
    return {position, position, text, text};
}

} // namespace arealyx
