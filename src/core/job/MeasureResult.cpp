/*
 * Measures one picture into a MeasureJobResult in the resolution and units the caller has already
 * set on it. MeasurePicture takes that scale first, counts the fill, analyses the figures when
 * asked, then judges the specks from both. The label and figure helpers read the same scale again,
 * so changing it after measuring would leave the stored numbers in the old units. FindOptionsFor
 * uses such a scale to turn an area into pixels.
 */
#include "core/job/MeasureResult.h"

#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"

namespace arealyx {

void CheckUsableResolution(int dpiX, int dpiY)
{
    if (IsUsableResolution(dpiX, dpiY)) return;
    // Without a text the message is empty, and the error still shows both numbers.
    const QString message =
        LocalizedText(ShownText::ResolutionNotPositiveMessage, QStringLiteral("eng"))
            .value_or(QString());
    throw UserError(QStringLiteral("%1 (%2 \u00D7 %3 dpi)").arg(message).arg(dpiX).arg(dpiY));
}

QString LengthLabelOf(const MeasureJobResult& r)
{
    return r.Scale().LengthLabel();
}

QString AreaLabelOf(const MeasureJobResult& r)
{
    return r.Scale().AreaLabel();
}

FigureResults FigureResultsOf(const MeasureJobResult& r, const Figure& figure)
{
    return r.Scale().FigureOf(figure);
}

std::optional<double> SpecksLeftOut(const QImage& pixels, Color fillColor, const FillScan& scan,
                                    const FigureAnalysis* figures)
{
    if (scan.ClosedInPixelCount < kSpeckWarningCount) return std::nullopt;
    // Declared outside the branch because `figures` may point into it until the return.
    std::optional<FigureAnalysis> totals;
    if (figures == nullptr) {
        // Specks do not depend on the resolution; any usable one will do.
        totals = AnalyzeFigures(pixels, fillColor, 1, 1, FigureDetail::TotalsOnly);
        figures = &*totals;
    }
    if (!LeavesOutSpecks(*figures)) return std::nullopt;
    return SpeckShare(*figures);
}

void MeasurePicture(const QImage& pixels, const MeasureRequest& request, MeasureJobResult& r)
{
    const ResultScale scale = r.Scale();
    CheckUsableResolution(scale.dpiX, scale.dpiY);
    // Runs left from an earlier use of the result would otherwise stay when no edges are
    // requested.
    r.edgeRuns.clear();
    r.measurement.scan =
        ScanFillPixels(pixels, request.fillColor, request.edges ? &r.edgeRuns : nullptr);
    r.measurement.results = scale.Totals(r.measurement.scan);
    r.figuresAnalyzed = request.analyzeFigures;
    // A colour with bits above the low 24 matches no pixel: the figures are none, as the count is.
    r.figures = request.analyzeFigures ? AnalyzeFigures(pixels, request.fillColor, scale.dpiX,
                                                        scale.dpiY, request.detail)
                                       : FigureAnalysis();
    // Last, because it reads the scan and the figures stored above.
    r.specksLeftOut = request.judgeSpecks
                          ? SpecksLeftOut(pixels, request.fillColor, r.measurement.scan,
                                          request.analyzeFigures ? &r.figures : nullptr)
                          : std::nullopt;
}

FindOptions FindOptionsFor(const FindAnswers& answers, const ResultScale& scale)
{
    FindOptions options;
    options.kind = answers.kind;
    options.threshold = answers.threshold;
    options.objects = answers.objects;
    options.excludeEdge = answers.excludeEdge;
    options.split = answers.split;
    options.dpiX = scale.dpiX;
    options.dpiY = scale.dpiY;
    // An answer of 0 still counts as given; only an absent one takes the default.
    SetMinimumFigure(options,
                     answers.minimumArea ? scale.MinimumFigurePixels(*answers.minimumArea)
                                         : DefaultMinimumFigurePixels(scale.dpiX, scale.dpiY),
                     scale.dpiX, scale.dpiY);
    return options;
}

} // namespace arealyx
