#include "core/photo/PhotoReference.h"

#include "core/Units.h"
#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"
#include "core/photo/ReferenceMarks.h"
#include "core/photo/ReferenceSquare.h"
#include "core/photo/Straighten.h"

namespace arealyx {

namespace {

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
    return (kind == Kind::Square ? width : height) / PerInch(unitIndex);
}

QString PhotoReference::SizeText() const
{
    const auto unit = UnitFromIndex(unitIndex);
    const QString label = unit ? QString::fromUtf8(unit->label) : QString();
    if (kind == Kind::Square) return QStringLiteral("%1 %2").arg(width).arg(label);
    return QStringLiteral("%1 \u00D7 %2 %3").arg(width).arg(height).arg(label);
}

void StraightenOpened(OpenedPicture& opened, const PhotoReference& reference)
{
    const QString eng = QStringLiteral("eng");
    StraightenedPhoto straightened;
    if (reference.kind == PhotoReference::Kind::Marks) {
        const FoundMarks marks = FindReferenceMarks(
            opened.picture.pixels, reference.WidthInches() / reference.HeightInches());
        if (!marks.found) throw UserError(MarksNotFoundText(marks, reference.SizeText(), eng));
        straightened = StraightenFromMarks(opened.picture.pixels, marks.centres, marks.radii,
                                           reference.WidthInches(), reference.HeightInches());
        opened.resolution.source = ResolutionSource::ReferenceMarks;
    } else {
        const FoundSquare square = FindReferenceSquare(opened.picture.pixels);
        if (!square.found) throw UserError(MessageText(ShownText::SquareNotFoundMessage, eng));
        straightened =
            StraightenFromSquare(opened.picture.pixels, square.corners, reference.WidthInches());
        opened.resolution.source = ResolutionSource::ReferenceSquare;
    }
    opened.picture.pixels = std::move(straightened.pixels);
    opened.picture.format = PixelFormat{};
    opened.resolution.dpiX = opened.resolution.dpiY = straightened.dpi;
    opened.resolution.fileDpiX = opened.resolution.fileDpiY = straightened.dpi;
}

} // namespace arealyx
