/*
 * Runs one file from opening to results, and offers the smaller steps of opening, describing and
 * counting on their own. The full run passes one result object along: the description of the
 * opened file fills it first, overrides and a scale line then settle its resolution, and the later
 * measurements read that resolution from it. Requests are checked before pixels are changed, and
 * then come detection, filters, seed fills, saving and counting, all on the same picture. A
 * refusal leaves as a UserError, so no partial result is returned.
 */
#include "core/job/MeasureJob.h"

#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/Filters.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace arealyx {

// The full run does not go through here, because its detection needs the pixels as they were
// before posterizing.
OpenedPicture OpenWorkingPicture(const QString& path, int autoPosterize)
{
    OpenedPicture opened = OpenPictureFile(path);
    PosterizeOnOpening(opened.picture, autoPosterize);
    return opened;
}

namespace {

// Vertices lie on the picture, edges included; every polygon encloses one region and every
// cut-out lies in one polygon, overlapping no other cut-out.
void MeasureJobPolygons(const QList<PlacedPolygon>& polygons, QSize picture, MeasureJobResult& r)
{
    // A QRectF's right and bottom are the full width and height, unlike a QRect's. On a picture
    // 100 pixels wide, a vertex at x = 100 therefore still lies on the edge and is accepted.
    const QRectF area(0, 0, picture.width(), picture.height());
    for (qsizetype i = 0; i < polygons.size(); ++i) {
        // The condition is written as a negated "inside", so a NaN coordinate, which fails every
        // comparison, is refused too.
        for (const QPointF& v : polygons[i].vertices)
            if (!(v.x() >= 0 && v.y() >= 0 && v.x() <= area.right() && v.y() <= area.bottom()))
                throw UserError(QStringLiteral("The vertex %1,%2 of polygon %3 lies outside the "
                                               "picture of %4 \u00D7 %5 pixels.")
                                    .arg(v.x())
                                    .arg(v.y())
                                    .arg(i + 1)
                                    .arg(picture.width())
                                    .arg(picture.height()));
    }
    r.polygonsAsked = true;
    r.polygons = MeasurePolygons(polygons, r.resolution.dpiX, r.resolution.dpiY);
    // Only the first refusal is reported. Indexes count from 0 and the message from 1, as in the
    // vertex message above.
    if (!r.polygons.refused.isEmpty())
        throw UserError(PolygonRefusalText(r.polygons.refused.first(),
                                           [&](int index) {
                                               return QStringLiteral("%1 %2")
                                                   .arg(polygons[index].cutOut
                                                            ? QStringLiteral("the cut-out")
                                                            : QStringLiteral("the polygon"))
                                                   .arg(index + 1);
                                           }) +
                        QLatin1Char('.'));
    // Region sizes arrive in inches. The scale comes from the result itself, so its resolution,
    // unit and units must be final before this function is called.
    const ResultScale scale = r.Scale();
    for (PolygonRegion& region : r.polygons.regions)
        region.size = scale.FromInches(region.size);
}

} // namespace

// Builds a result holding just the resolution and unit, so that it can share MeasurePicture with
// the full job. Figures are not analysed and only totals are asked for.
Measurement MeasureFillPixels(const QImage& pixels, Color fillColor, int unitIndex, int dpiX,
                              int dpiY)
{
    MeasureJobResult r;
    r.resolution.dpiX = dpiX;
    r.resolution.dpiY = dpiY;
    r.unitIndex = unitIndex;
    MeasurePicture(pixels, {fillColor, false, FigureDetail::TotalsOnly, false}, r);
    return r.measurement;
}

// Reports the file's own resolution. RunMeasureJob starts from this and then overwrites the values
// and the warning where the job supplies its own.
MeasureJobResult DescribeOpened(const OpenedPicture& opened)
{
    MeasureJobResult r;
    r.width = opened.picture.width();
    r.height = opened.picture.height();
    r.bitsPerPixel = opened.picture.format.bitsPerPixel;
    r.resolution = opened.resolution;
    r.pdf = opened.pdf;
    r.resolutionWarning =
        IsDoubtfulResolution(opened.resolution.source, opened.resolution.dpiX,
                             opened.resolution.dpiY, opened.picture.pixels.size());
    return r;
}

// Fills the same fields as DescribeOpened, but from a checked page size instead of decoded pixels,
// so the two should be changed together.
MeasureJobResult DescribePdfPage(const QString& path, const PdfPageRequest& request)
{
    const CheckedPdfPage page = CheckPdfPage(path, request);
    MeasureJobResult r;
    r.width = page.pixels.width();
    r.height = page.pixels.height();
    r.bitsPerPixel = 24; // as a drawn page is held
    r.resolution = PdfPageResolution(request.dpi);
    r.pdf = page.info;
    r.resolutionWarning = IsDoubtfulResolution(r.resolution.source, r.resolution.dpiX,
                                               r.resolution.dpiY, page.pixels);
    return r;
}

// The order of steps matters: geometry and resolution first, then the checks, then everything that
// alters pixels, with counting last so that it sees every fill.
MeasureJobResult RunMeasureJob(const QString& path, const MeasureJob& job)
{
    OpenedPicture opened = OpenPictureFile(path, job.pdf);
    // Straightening comes before the description and every coordinate check, so the scale line,
    // polygons and seeds are all in pixels of the straightened picture.
    const ReferenceOutline reference =
        job.reference ? StraightenOpened(opened, *job.reference) : ReferenceOutline{};
    MeasureJobResult r = DescribeOpened(opened);
    r.resolution.dpiX = job.dpiX.value_or(opened.resolution.dpiX);
    r.resolution.dpiY = job.dpiY.value_or(opened.resolution.dpiY);
    // One given direction is enough to drop the warning, even though the other still comes from
    // the file.
    if (job.dpiX || job.dpiY) r.resolutionWarning = false;
    if (job.scaleLine) {
        // Ends must be real pixels here, so on a picture 100 pixels wide the largest x is 99, not
        // 100 as for polygon vertices.
        for (const QPoint& end : {job.scaleLine->start, job.scaleLine->end})
            if (!opened.picture.pixels.rect().contains(end))
                throw UserError(QStringLiteral("The scale line's end %1,%2 lies outside the "
                                               "picture of %3 \u00D7 %4 pixels.")
                                    .arg(end.x())
                                    .arg(end.y())
                                    .arg(r.width)
                                    .arg(r.height));
        // The line is judged with the resolution as already overridden, so given dpi values still
        // matter for a direction the line leaves alone.
        const KnownLengthScale scale = ScaleFromKnownLength(
            {job.scaleLine->start, job.scaleLine->end, r.resolution.dpiX, r.resolution.dpiY},
            job.scaleLine->known);
        if (scale.problem != ScaleProblem::None)
            throw UserError(ScaleProblemText(scale.problem, QStringLiteral("eng")));
        // A horizontal line sets only dpiX and a vertical one only dpiY; with any other axis value
        // both take the same dpi.
        if (scale.axis != ScaleAxis::Vertical) r.resolution.dpiX = scale.dpi;
        if (scale.axis != ScaleAxis::Horizontal) r.resolution.dpiY = scale.dpi;
        r.resolutionWarning = false;
    }
    r.unitIndex = job.unitIndex;
    r.units = job.units;
    // Refused before any work, so a failed file leaves no half-done saved picture behind.
    CheckUsableResolution(r.resolution.dpiX, r.resolution.dpiY);
    // Polygons are measured from their vertices alone, so this can run before posterizing and
    // filling.
    if (!job.polygons.isEmpty()) MeasureJobPolygons(job.polygons, opened.picture.pixels.size(), r);
    // All seeds are checked before the first one is filled, so a bad last seed stops the job
    // before anything is painted or saved.
    for (const QPoint& seed : job.seeds) {
        if (!opened.picture.pixels.rect().contains(seed))
            throw UserError(QStringLiteral("The seed %1,%2 lies outside the picture of %3 \u00D7 "
                                           "%4 pixels.")
                                .arg(seed.x())
                                .arg(seed.y())
                                .arg(r.width)
                                .arg(r.height));
    }

    std::optional<FoundFigures> found;
    if (job.find) {
        const FindOptions options = FindOptionsFor(
            {*job.find, job.threshold, job.objects, job.excludeEdge, job.split, job.minimumArea},
            r.Scale());
        // Detection reads the picture as decoded, never its posterized copy; only the
        // black-and-white filter asked for changes what it sees, as it does in the window.
        if (!job.blackWhite) found = FindFigures(opened.picture.pixels, options);
        // Keeps the decoded pixels for detection, since posterizing and the filter change the
        // picture in place. Without the filter, detection has already run and no copy is needed.
        Picture decoded = job.blackWhite ? opened.picture : Picture{};
        const bool posterized = PosterizeOnOpening(opened.picture, job.autoPosterize);
        if (job.blackWhite) {
            BlackWhite(opened.picture);
            found =
                FindFigures(posterized ? DetectionPixels(std::move(decoded), opened.picture.pixels)
                                       : opened.picture.pixels,
                            options);
        }
        // Painting waits until detection has finished, because the fill colour would otherwise be
        // part of what it reads. The seeds' fills then work on the painted picture.
        PaintFoundFigures(opened.picture.pixels, *found, job.fillColor);
        found->spans = {};
        found->dividers = {};
        found->dividers = {};
        r.found = std::move(found);
    } else {
        PosterizeOnOpening(opened.picture, job.autoPosterize);
        if (job.blackWhite) BlackWhite(opened.picture);
    }
    for (const QPoint& seed : job.seeds) {
        QImage& pixels = opened.picture.pixels;
        // Read before the fill, which may overwrite this pixel; the judgement afterwards needs the
        // colour that was clicked.
        const QRgb before = std::as_const(pixels).pixel(seed);
        std::int64_t count = 0;
        const QRect painted =
            FillLeftClick(pixels, seed, job.fillType, job.fillColor, job.penColor, &count);
        // A doubtful fill is recorded with its seed and pixel count but stays in the picture, so
        // it is still saved and counted.
        if (const auto doubt = JudgeFill(pixels, seed, before, painted, count, r.resolution.dpiX,
                                         r.resolution.dpiY))
            r.fillDoubts.push_back({seed, *doubt, count});
    }
    // Save writes the file's own resolution, whatever the fields say.
    if (!job.saveFilledAs.isEmpty())
        SavePictureFile(opened.picture, job.saveFilledAs, opened.resolution.fileDpiX,
                        opened.resolution.fileDpiY);
    // A single seed judged to have filled only part of an object switches off the last measuring
    // option for the whole picture.
    const bool partOfObject = std::any_of(
        r.fillDoubts.begin(), r.fillDoubts.end(),
        [](const MeasureJobResult::SeedDoubt& d) { return d.doubt == FillDoubt::PartOfObject; });
    MeasurePicture(opened.picture.pixels,
                   {job.fillColor, job.analyzeFigures,
                    job.everyFigure ? FigureDetail::EveryFigure : FigureDetail::TotalsOnly,
                    !partOfObject},
                   r);
    // The pixels are moved out, so this must stay after saving and measuring. The reference
    // outline is handed back only together with the picture, and is a default one when the job had
    // no reference.
    if (job.keepPicture) {
        r.picture = std::move(opened.picture.pixels);
        r.reference = reference;
    }
    return r;
}

} // namespace arealyx
