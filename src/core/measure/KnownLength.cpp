/*
 * Converts between a line in picture pixels, a resolution and a real length. LineLengthIn turns
 * pixels and dpi into a length, and ScaleFromKnownLength turns a known length back into the dpi or
 * sets a problem that ScaleProblemText puts into words. Both pass through inches by way of
 * PerInch, and nothing is kept between calls.
 */
#include "core/measure/KnownLength.h"

#include "core/Rounding.h"
#include "core/Units.h"
#include "core/i18n/ShownTexts.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace arealyx {

namespace {

// An unrecognised index falls back to unit 0. The entry for 0 has to exist, as the fallback is
// dereferenced on each call.
double PerInch(int unitIndex)
{
    return UnitFromIndex(unitIndex).value_or(*UnitFromIndex(0)).perInch;
}

} // namespace

double LineLengthIn(const ScaleLine& line, int unitIndex)
{
    if (line.dpiX <= 0 || line.dpiY <= 0) return 0;
    const double dx = double(line.end.x() - line.start.x()) / line.dpiX;
    const double dy = double(line.end.y() - line.start.y()) / line.dpiY;
    return std::hypot(dx, dy) * PerInch(unitIndex);
}

KnownLengthScale ScaleFromKnownLength(const ScaleLine& line, const KnownLength& known)
{
    KnownLengthScale scale;
    const int dx = std::abs(line.end.x() - line.start.x());
    const int dy = std::abs(line.end.y() - line.start.y());
    scale.pixels = std::hypot(double(dx), double(dy));
    if (dx == 0 && dy == 0) {
        scale.problem = ScaleProblem::NoLine;
        return scale;
    }
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(known.length > 0)) {
        scale.problem = ScaleProblem::LengthNotPositive;
        return scale;
    }
    const double paper = IsMapScale(known.mapScale) ? known.length / known.mapScale : known.length;
    const double inches = paper / PerInch(known.unitIndex);
    if (line.dpiX > 0 && line.dpiY > 0 && line.dpiX != line.dpiY) {
        scale.axis = dx >= dy ? ScaleAxis::Horizontal : ScaleAxis::Vertical;
        const bool horizontal = scale.axis == ScaleAxis::Horizontal;
        // At 100 x 200 dpi with dx 400, dy 300 and 2.5 inches known: across is 300 / 200 = 1.5,
        // along is 6.25 - 2.25 = 4, and the horizontal field becomes 400 / 2 = 200.
        const double across = double(horizontal ? dy : dx) / (horizontal ? line.dpiY : line.dpiX);
        const double along = inches * inches - across * across;
        if (!(along > 0)) {
            scale.problem = ScaleProblem::TooShortAcross;
            return scale;
        }
        scale.exactDpi = (horizontal ? dx : dy) / std::sqrt(along);
    } else {
        scale.exactDpi = scale.pixels / inches;
    }
    // Comes before RoundInt so that the rounded value fits an int.
    if (!std::isfinite(scale.exactDpi) || scale.exactDpi >= double(INT_MAX)) {
        scale.problem = ScaleProblem::OutOfRange;
        return scale;
    }
    scale.dpi = RoundInt(scale.exactDpi);
    // A resolution of 0.5 or less rounds to 0 and is refused here.
    if (scale.dpi < 1) {
        scale.problem = ScaleProblem::OutOfRange;
        return scale;
    }
    scale.errorPercent = (scale.dpi - scale.exactDpi) / scale.exactDpi * 100;
    return scale;
}

QString ScaleProblemText(ScaleProblem problem, const QString& langCode)
{
    switch (problem) {
    case ScaleProblem::None:
        break;
    case ScaleProblem::NoLine:
        return MessageText(ShownText::SetScaleNoLine, langCode);
    case ScaleProblem::LengthNotPositive:
        return MessageText(ShownText::SetScaleLengthNotPositive, langCode);
    case ScaleProblem::TooShortAcross:
        return MessageText(ShownText::SetScaleTooShortAcross, langCode);
    case ScaleProblem::OutOfRange:
        return MessageText(ShownText::SetScaleOutOfRange, langCode);
    }
    return QString();
}

} // namespace arealyx
