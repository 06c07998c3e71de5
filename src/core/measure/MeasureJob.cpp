#include "core/measure/MeasureJob.h"

#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/Filters.h"

#include <cmath>

namespace arealyx {

void PosterizeOnOpening(Picture& picture, int autoPosterize)
{
    if (autoPosterize == 1) ApplyPosterizeRule(picture);
}

OpenedPicture OpenWorkingPicture(const QString& path, int autoPosterize)
{
    OpenedPicture opened = OpenPictureFile(path);
    PosterizeOnOpening(opened.picture, autoPosterize);
    return opened;
}

QRect FillLeftClick(QImage& pixels, QPoint seed, FillType type, Color fillColor, Color penColor)
{
    return FloodFill(pixels, seed, fillColor, type, penColor);
}

namespace {

void CheckResolution(int dpiX, int dpiY)
{
    if (IsUsableResolution(dpiX, dpiY)) return;
    const QString message =
        LocalizedText(ShownText::ResolutionNotPositiveMessage, QStringLiteral("eng"))
            .value_or(QString());
    throw UserError(QStringLiteral("%1 (%2 \u00D7 %3 dpi)").arg(message).arg(dpiX).arg(dpiY));
}

} // namespace

Measurement MeasureFillPixels(const QImage& pixels, Color fillColor, int unitIndex, int dpiX,
                              int dpiY)
{
    CheckResolution(dpiX, dpiY);
    Measurement m;
    m.scan = ScanFillPixels(pixels, fillColor);
    m.results = ComputeResults(m.scan, unitIndex, dpiX, dpiY);
    return m;
}

std::int64_t MinimumFigurePixels(double area, int unitIndex, int dpiX, int dpiY)
{
    Figure one;
    one.PixelCount = 1;
    const double perPixel = ComputeFigureResults(one, unitIndex, dpiX, dpiY).AreaValue;
    if (!(area > perPixel)) return 1;
    Figure f;
    // Larger than any picture: nothing is that big, and the search below stays short.
    f.PixelCount = std::int64_t(std::min(std::ceil(area / perPixel), 1e15));
    auto areaOf = [&](std::int64_t n) {
        f.PixelCount = n;
        return ComputeFigureResults(f, unitIndex, dpiX, dpiY).AreaValue;
    };
    std::int64_t n = f.PixelCount;
    while (n > 1 && areaOf(n - 1) >= area)
        --n;
    while (n < std::int64_t(1e15) && areaOf(n) < area)
        ++n;
    return n;
}

std::optional<double> SpecksLeftOut(const QImage& pixels, Color fillColor, const FillScan& scan,
                                    const FigureAnalysis* figures)
{
    if (scan.ClosedInPixelCount < kSpeckWarningCount) return std::nullopt;
    std::optional<FigureAnalysis> totals;
    if (figures == nullptr) {
        // Specks do not depend on the resolution; any usable one will do.
        totals = AnalyzeFigures(pixels, fillColor, 1, 1, FigureDetail::TotalsOnly);
        figures = &*totals;
    }
    if (!LeavesOutSpecks(*figures)) return std::nullopt;
    return SpeckShare(*figures);
}

MeasureJobResult DescribeOpened(const OpenedPicture& opened)
{
    MeasureJobResult r;
    r.width = opened.picture.width();
    r.height = opened.picture.height();
    r.bitsPerPixel = opened.picture.format.bitsPerPixel;
    r.source = opened.source;
    r.fileDpiX = opened.fileDpiX;
    r.fileDpiY = opened.fileDpiY;
    r.dpiX = opened.dpiX;
    r.dpiY = opened.dpiY;
    r.resolutionWarning =
        IsDoubtfulResolution(opened.source, opened.dpiX, opened.dpiY, opened.picture.pixels.size());
    return r;
}

MeasureJobResult RunMeasureJob(const QString& path, const MeasureJob& job)
{
    OpenedPicture opened = OpenPictureFile(path);
    if (job.reference) StraightenOpened(opened, *job.reference);
    MeasureJobResult r = DescribeOpened(opened);
    PosterizeOnOpening(opened.picture, job.autoPosterize);
    r.dpiX = job.dpiX.value_or(opened.dpiX);
    r.dpiY = job.dpiY.value_or(opened.dpiY);
    if (job.dpiX || job.dpiY) r.resolutionWarning = false;
    if (job.scaleLine) {
        for (const QPoint& end : {job.scaleLine->start, job.scaleLine->end})
            if (!opened.picture.pixels.rect().contains(end))
                throw UserError(QStringLiteral("The scale line's end %1,%2 lies outside the "
                                               "picture of %3 \u00D7 %4 pixels.")
                                    .arg(end.x())
                                    .arg(end.y())
                                    .arg(r.width)
                                    .arg(r.height));
        const KnownLengthScale scale = ScaleFromKnownLength(
            {job.scaleLine->start, job.scaleLine->end, r.dpiX, r.dpiY}, job.scaleLine->known);
        if (scale.problem != ScaleProblem::None)
            throw UserError(ScaleProblemText(scale.problem, QStringLiteral("eng")));
        if (scale.axis != ScaleAxis::Vertical) r.dpiX = scale.dpi;
        if (scale.axis != ScaleAxis::Horizontal) r.dpiY = scale.dpi;
        r.resolutionWarning = false;
    }
    r.unitIndex = job.unitIndex;
    // Refused before any work, so a failed file leaves no half-done saved picture behind.
    CheckResolution(r.dpiX, r.dpiY);
    for (const QPoint& seed : job.seeds) {
        if (!opened.picture.pixels.rect().contains(seed))
            throw UserError(QStringLiteral("The seed %1,%2 lies outside the picture of %3 \u00D7 "
                                           "%4 pixels.")
                                .arg(seed.x())
                                .arg(seed.y())
                                .arg(r.width)
                                .arg(r.height));
    }

    if (job.blackWhite) BlackWhite(opened.picture);
    if (job.find) {
        FindOptions options;
        options.kind = *job.find;
        options.threshold = job.threshold;
        options.excludeEdge = job.excludeEdge;
        options.minimumPixels =
            job.minimumArea ? MinimumFigurePixels(*job.minimumArea, job.unitIndex, r.dpiX, r.dpiY)
                            : DefaultMinimumFigurePixels(r.dpiX, r.dpiY);
        // Holes of the speck size are noise; a smaller minimum asked for keeps them too.
        options.minimumHolePixels =
            std::min(options.minimumPixels, DefaultMinimumFigurePixels(r.dpiX, r.dpiY));
        FoundFigures found = FindFigures(opened.picture.pixels, options);
        PaintFoundFigures(opened.picture.pixels, found, job.fillColor);
        found.spans = {};
        r.found = std::move(found);
    }
    for (const QPoint& seed : job.seeds)
        FillLeftClick(opened.picture.pixels, seed, job.fillType, job.fillColor, job.penColor);
    // Save writes the file's own resolution, whatever the fields say.
    if (!job.saveFilledAs.isEmpty())
        SavePictureFile(opened.picture, job.saveFilledAs, opened.fileDpiX, opened.fileDpiY);
    r.measurement =
        MeasureFillPixels(opened.picture.pixels, job.fillColor, job.unitIndex, r.dpiX, r.dpiY);
    if (job.analyzeFigures) {
        r.figures =
            AnalyzeFigures(opened.picture.pixels, job.fillColor, r.dpiX, r.dpiY,
                           job.everyFigure ? FigureDetail::EveryFigure : FigureDetail::TotalsOnly);
        r.figuresAnalyzed = true;
    }
    r.specksLeftOut = SpecksLeftOut(opened.picture.pixels, job.fillColor, r.measurement.scan,
                                    r.figuresAnalyzed ? &r.figures : nullptr);
    return r;
}

} // namespace arealyx
