#pragma once

#include <QString>

namespace arealyx {

// The calibration track bar: its range, page, ticks, and the position the "100" button restores.
inline constexpr int kTrackBarMinimum = 1;
inline constexpr int kTrackBarMaximum = 1000;
inline constexpr int kTrackBarPageSize = 5;
inline constexpr int kTrackBarTickInterval = 50;
inline constexpr int kTrackBarResetPosition = 100;

// The ruler scale (a percentage) for a resolution at a zoom factor: round(resolution x zoom) + 4,
// halves to even, kept within int. The ruler ignores a scale of 0 or below.
int RulerScale(int resolution, double zoomFactor);

// What moving the track bar to a position sets: both resolutions, the track bar's tool tip and
// the "100" button's caption (the new horizontal resolution).
struct CalibrationEffect {
    int resolutionX = 0;
    int resolutionY = 0;
    QString trackBarHint;
    QString pctBtnCaption;
    friend bool operator==(const CalibrationEffect&, const CalibrationEffect&) = default;
};

CalibrationEffect TrackBarCalibration(int position);

} // namespace arealyx
