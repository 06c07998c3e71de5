#pragma once

#include <QString>

namespace arealyx {

// The calibration track bar: its range, page, ticks, and the position the "100" button restores.
inline constexpr int kTrackBarMinimum = 1;
inline constexpr int kTrackBarMaximum = 1000;
inline constexpr int kTrackBarPageSize = 5;
inline constexpr int kTrackBarTickInterval = 50;
inline constexpr int kTrackBarResetPosition = 100;

// The ruler scale (a percentage) at which a ruler reads the picture's own lengths: an inch of the
// picture is resolution x zoom displayed pixels and a ruler inch at scale 100 is one screen inch,
// so the scale is resolution x zoomPercent / screenPixelsPerInch. Before the first picture (zoom
// 0) or with a resolution of 0 or below it is 0 or below, which the ruler ignores.
double RulerScale(int resolution, int zoomPercent, double screenPixelsPerInch);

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
