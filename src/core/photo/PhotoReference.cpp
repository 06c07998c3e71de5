/*
 * Turns the reference's stated size into inches and uses it to straighten an opened photo. The
 * reference is found first, then the straightened picture and its outline are computed, and the
 * pixels and resolution are replaced at the end.
 */
#include "core/photo/PhotoReference.h"

#include "core/Units.h"
#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"
#include "core/photo/ReferenceMarks.h"
#include "core/photo/ReferenceSquare.h"
#include "core/photo/Straighten.h"

#include <QLineF>

namespace arealyx {

namespace {

// Units to one inch, so dividing by it gives inches: 17 cm / 2.54 is about 6.69. An unknown index
// counts as inches.
double PerInch(int unitIndex)
{
    const auto unit = UnitFromIndex(unitIndex);
    return unit ? unit->perInch : 1;
}

} // namespace

double PhotoReference::WidthInches() const
{
    return width / PerInch(unitIndex);
}

double PhotoReference::HeightInches() const
{
    // A square has one side, held in width; its height field is not read.
    return (kind == Kind::Square ? width : height) / PerInch(unitIndex);
}

QString PhotoReference::SizeText() const
{
    const auto unit = UnitFromIndex(unitIndex);
    const QString label = unit ? QString::fromUtf8(unit->label) : QString();
    if (kind == Kind::Square) return QStringLiteral("%1 %2").arg(width).arg(label);
    return QStringLiteral("%1 \u00D7 %2 %3").arg(width).arg(height).arg(label);
}

ReferenceOutline StraightenOpened(OpenedPicture& opened, const PhotoReference& reference)
{
    const QString eng = QStringLiteral("eng");
    StraightenedPhoto straightened;
    ReferenceOutline outline;
    if (reference.kind == PhotoReference::Kind::Marks) {
        // Finding the marks needs only the ratio of the sides; their lengths in inches matter for
        // the straightening below.
        const FoundMarks marks = FindReferenceMarks(
            opened.picture.pixels, reference.WidthInches() / reference.HeightInches());
        // Both refusals throw before anything in opened is written.
        if (!marks.found) throw UserError(MarksNotFoundText(marks, reference.SizeText(), eng));
        straightened = StraightenFromMarks(opened.picture.pixels, marks.centres, marks.radii,
                                           reference.WidthInches(), reference.HeightInches());
        opened.resolution.source = ResolutionSource::ReferenceMarks;
        for (std::size_t i = 0; i < marks.centres.size(); ++i) {
            const QPointF centre = straightened.fromPhoto.Map(marks.centres[i]);
            // The map's scale can vary across the photo, so the radius is measured by mapping a
            // rim point too: the one a radius to the right of the centre.
            const QPointF rim =
                straightened.fromPhoto.Map(marks.centres[i] + QPointF(marks.radii[i], 0));
            outline.marks.push_back({centre, QLineF(centre, rim).length()});
        }
    } else {
        const FoundSquare square = FindReferenceSquare(opened.picture.pixels);
        if (!square.found) throw UserError(MessageText(ShownText::SquareNotFoundMessage, eng));
        straightened =
            StraightenFromSquare(opened.picture.pixels, square.corners, reference.WidthInches());
        opened.resolution.source = ResolutionSource::ReferenceSquare;
        for (const QPointF& corner : square.corners)
            outline.square.push_back(straightened.fromPhoto.Map(corner));
    }
    opened.picture.pixels = std::move(straightened.pixels);
    opened.picture.format = PixelFormat{};
    // The straightened picture has one scale for both axes, so all four values are the same.
    opened.resolution.dpiX = opened.resolution.dpiY = straightened.dpi;
    opened.resolution.fileDpiX = opened.resolution.fileDpiY = straightened.dpi;
    return outline;
}

} // namespace arealyx
