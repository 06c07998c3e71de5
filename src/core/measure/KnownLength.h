#pragma once

#include <QPoint>
#include <QString>

namespace arealyx {

// A line drawn over the picture between two points whose real distance is known, in picture
// pixels, with the resolution fields as they stood when it was drawn.
struct ScaleLine {
    QPoint start;
    QPoint end;
    int dpiX = 0;
    int dpiY = 0;
};

// The real distance, in the unit of UnitIndex (0 cm, 1 mm, 2 in, 3 m, 4 km, 5 ft, 6 yd, 7 mi),
// on a drawing at the scale 1:mapScale: the line on the paper is length / mapScale long.
struct KnownLength {
    double length = 0;
    int unitIndex = 0;
    double mapScale = 1;
};

// Which resolution field a known length sets.
enum class ScaleAxis { Both, Horizontal, Vertical };

enum class ScaleProblem { None, NoLine, LengthNotPositive, TooShortAcross, OutOfRange };

struct KnownLengthScale {
    ScaleProblem problem = ScaleProblem::None;
    ScaleAxis axis = ScaleAxis::Both;
    double pixels = 0;       // the line's length in picture pixels
    double exactDpi = 0;     // the resolution the length gives
    int dpi = 0;             // rounded to the nearest integer, halves to even: what the field gets
    double errorPercent = 0; // (dpi - exactDpi) / exactDpi, in percent
};

// The line's length at its resolution, in the unit of unitIndex; 0 while a field is 0 or below.
double LineLengthIn(const ScaleLine& line, int unitIndex);

// The resolution that makes the line `known` long. With equal fields (or fields not both
// positive) both get the line's length in pixels divided by the length in inches. Of positive
// fields that differ only the one of the axis the line mostly follows changes (the horizontal on
// a tie), solved so that the whole line, its other component measured at the unchanged field, is
// `known` long.
KnownLengthScale ScaleFromKnownLength(const ScaleLine& line, const KnownLength& known);

// The user's message for a problem, in the language of langCode (English when unrecognised).
QString ScaleProblemText(ScaleProblem problem, const QString& langCode);

} // namespace arealyx
