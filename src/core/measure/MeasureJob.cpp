/*
 * Runs one picture file from opening to finished results, and holds the steps and unit conversions
 * that this needs. RunMeasureJob settles the resolution and units first and refuses bad input,
 * then changes the pixels in a fixed order (posterizing, black and white, found figures, seed
 * fills), and only then counts the pixels of the fill colour. With real-world units the sizes are
 * computed in inches and multiplied by the factors of LengthFactorOf and AreaFactorOf, so the
 * result's unit fields must be set before those are called. Input that cannot be measured ends in
 * a UserError.
 */
#include "core/measure/MeasureJob.h"

#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/Filters.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace arealyx {

bool PosterizeOnOpening(Picture& picture, int autoPosterize)
{
    // The rule edits the picture while it answers, so the test of the setting has to stand first:
    // at any other value the && stops before the picture is touched.
    return autoPosterize == 1 && !ApplyPosterizeRule(picture).isEmpty();
}

OpenedPicture OpenWorkingPicture(const QString& path, int autoPosterize)
{
    OpenedPicture opened = OpenPictureFile(path);
    PosterizeOnOpening(opened.picture, autoPosterize);
    return opened;
}

QRect FillLeftClick(QImage& pixels, QPoint seed, FillType type, Color fillColor, Color penColor,
                    std::int64_t* paintedPixels)
{
    return FloodFill(pixels, seed, fillColor, type, penColor, paintedPixels);
}

namespace {

// Turns an unusable resolution into a message for the user. ComputeResults would refuse it too,
// but with std::invalid_argument, so this check has to run first.
void CheckResolution(int dpiX, int dpiY)
{
    if (IsUsableResolution(dpiX, dpiY)) return;
    const QString message =
        LocalizedText(ShownText::ResolutionNotPositiveMessage, QStringLiteral("eng"))
            .value_or(QString());
    throw UserError(QStringLiteral("%1 (%2 \u00D7 %3 dpi)").arg(message).arg(dpiX).arg(dpiY));
}

// Vertices lie on the picture, edges included; every polygon encloses one region and every
// cut-out lies in one polygon, overlapping no other cut-out.
void MeasureJobPolygons(const QList<PlacedPolygon>& polygons, QSize picture, MeasureJobResult& r)
{
    // QRectF's right and bottom are the full width and height, so a vertex at x = 100 is accepted
    // on a picture 100 pixels wide. The negated test also refuses NaN coordinates.
    const QRectF area(0, 0, picture.width(), picture.height());
    for (qsizetype i = 0; i < polygons.size(); ++i) {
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
    r.polygons = MeasurePolygons(polygons, r.dpiX, r.dpiY);
    // One refusal fails the whole job. Only the first is reported, with the polygon numbered from
    // 1 in the order given.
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
    // Sizes come back in inches and are scaled in place. The factors read r.units and r.unitIndex,
    // so the caller must have set both, as well as the resolution, before this function runs.
    const double l = LengthFactorOf(r);
    const double a = AreaFactorOf(r);
    for (PolygonRegion& region : r.polygons.regions) {
        region.size.area *= a;
        region.size.perimeter *= l;
        region.size.width *= l;
        region.size.height *= l;
    }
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

// Estimates the count by division, then corrects it with the figures' own area arithmetic. If a
// pixel is 0.01 square inches, an area of 0.055 gives ceil(5.5) = 6; 5 pixels reach only 0.05, so
// 6 stands.
std::int64_t MinimumFigurePixels(double area, int unitIndex, int dpiX, int dpiY)
{
    Figure one;
    one.PixelCount = 1;
    const double perPixel = ComputeFigureResults(one, unitIndex, dpiX, dpiY).AreaValue;
    // Zero, negative and NaN areas end here as well, since the comparison is negated.
    if (!(area > perPixel)) return 1;
    Figure f;
    // Larger than any picture: nothing is that big, and the search below stays short.
    f.PixelCount = std::int64_t(std::min(std::ceil(area / perPixel), 1e15));
    auto areaOf = [&](std::int64_t n) {
        f.PixelCount = n;
        return ComputeFigureResults(f, unitIndex, dpiX, dpiY).AreaValue;
    };
    std::int64_t n = f.PixelCount;
    // Rounding in the division can put the estimate slightly too high or too low. This loop steps
    // down while one pixel fewer still reaches the area; the next steps up while the count falls
    // short.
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
    // Declared outside the if because figures may point into it until the function returns.
    std::optional<FigureAnalysis> totals;
    if (figures == nullptr) {
        // Specks do not depend on the resolution; any usable one will do.
        totals = AnalyzeFigures(pixels, fillColor, 1, 1, FigureDetail::TotalsOnly);
        figures = &*totals;
    }
    if (!LeavesOutSpecks(*figures)) return std::nullopt;
    return SpeckShare(*figures);
}

double LengthFactorOf(const MeasureJobResult& r)
{
    if (r.units) return r.units->LengthPerInch();
    return LengthUnitPerInch(LengthUnitOfIndex(r.unitIndex));
}

double AreaFactorOf(const MeasureJobResult& r)
{
    if (r.units) return r.units->AreaPerSquareInch();
    // The area factor is the length factor squared: 2.54 cm per inch gives 6.4516 square
    // centimetres per square inch.
    const double l = LengthUnitPerInch(LengthUnitOfIndex(r.unitIndex));
    return l * l;
}

QString LengthLabelOf(const MeasureJobResult& r)
{
    return r.units ? r.units->LengthLabel() : LengthUnitName(LengthUnitOfIndex(r.unitIndex));
}

QString AreaLabelOf(const MeasureJobResult& r)
{
    return r.units ? r.units->AreaLabel() : LengthLabelOf(r) + QChar(0x00B2);
}

FigureResults FigureResultsOf(const MeasureJobResult& r, const Figure& figure)
{
    // Relies on r.unitIndex being inches whenever r.units is set, as RunMeasureJob arranges. With
    // another index the values would be converted twice.
    FigureResults v = ComputeFigureResults(figure, r.unitIndex, r.dpiX, r.dpiY);
    if (!r.units) return v;
    // Computed in inches: the real-world units are a factor away.
    const double l = r.units->LengthPerInch();
    const double a = r.units->AreaPerSquareInch();
    v.AreaValue *= a;
    v.HoleAreaValue *= a;
    v.PerimeterValue *= l;
    v.HeightValue *= l;
    v.WidthValue *= l;
    v.CentroidXValue *= l;
    v.CentroidYValue *= l;
    return v;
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
    r.pdf = opened.pdf;
    r.resolutionWarning =
        IsDoubtfulResolution(opened.source, opened.dpiX, opened.dpiY, opened.picture.pixels.size());
    return r;
}

MeasureJobResult DescribePdfPage(const QString& path, const PdfPageRequest& request)
{
    const CheckedPdfPage page = CheckPdfPage(path, request);
    MeasureJobResult r;
    r.width = page.pixels.width();
    r.height = page.pixels.height();
    r.bitsPerPixel = 24; // as a drawn page is held
    r.source = ResolutionSource::PdfPage;
    // A drawn page has no resolution of its own, so the requested one stands for both the file's
    // and the one used.
    r.dpiX = r.dpiY = r.fileDpiX = r.fileDpiY = request.dpi;
    r.pdf = page.info;
    r.resolutionWarning = IsDoubtfulResolution(r.source, r.dpiX, r.dpiY, page.pixels);
    return r;
}

MeasureJobResult RunMeasureJob(const QString& path, const MeasureJob& job)
{
    OpenedPicture opened = OpenPictureFile(path, job.pdf);
    // Straightening comes before DescribeOpened, so the size and resolution reported, and the
    // bounds that seeds and vertices are checked against, are those of the straightened picture.
    if (job.reference) StraightenOpened(opened, *job.reference);
    MeasureJobResult r = DescribeOpened(opened);
    r.dpiX = job.dpiX.value_or(opened.dpiX);
    r.dpiY = job.dpiY.value_or(opened.dpiY);
    if (job.dpiX || job.dpiY) r.resolutionWarning = false;
    if (job.scaleLine) {
        // QRect::contains works on whole pixels: on a picture 100 wide the last accepted x is 99,
        // while a polygon vertex may lie at 100.
        for (const QPoint& end : {job.scaleLine->start, job.scaleLine->end})
            if (!opened.picture.pixels.rect().contains(end))
                throw UserError(QStringLiteral("The scale line's end %1,%2 lies outside the "
                                               "picture of %3 \u00D7 %4 pixels.")
                                    .arg(end.x())
                                    .arg(end.y())
                                    .arg(r.width)
                                    .arg(r.height));
        // Uses the resolution after any typed values have replaced the file's, because when the
        // two fields differ the unchanged one takes part in the solution.
        const KnownLengthScale scale = ScaleFromKnownLength(
            {job.scaleLine->start, job.scaleLine->end, r.dpiX, r.dpiY}, job.scaleLine->known);
        if (scale.problem != ScaleProblem::None)
            throw UserError(ScaleProblemText(scale.problem, QStringLiteral("eng")));
        // Both passes the two tests and sets both fields; Horizontal changes only dpiX and
        // Vertical only dpiY.
        if (scale.axis != ScaleAxis::Vertical) r.dpiX = scale.dpi;
        if (scale.axis != ScaleAxis::Horizontal) r.dpiY = scale.dpi;
        r.resolutionWarning = false;
    }
    // Real-world units are reached from inches by one factor each.
    r.unitIndex = job.units ? kUnitInches : job.unitIndex;
    r.units = job.units;
    // With real-world units the minimum is brought back to square inches, matching the inch index
    // set above. This needs r.units to be set already, as AreaFactorOf reads it.
    const std::optional<double> minimumArea =
        job.minimumArea && job.units ? std::optional(*job.minimumArea / AreaFactorOf(r))
                                     : job.minimumArea;
    // Refused before any work, so a failed file leaves no half-done saved picture behind.
    CheckResolution(r.dpiX, r.dpiY);
    // Polygons are measured from their vertices alone, so they can be handled, and refused, before
    // any pixel is changed.
    if (!job.polygons.isEmpty()) MeasureJobPolygons(job.polygons, opened.picture.pixels.size(), r);
    // All seeds are checked before the first fill, so a bad one late in the list does not leave
    // earlier fills done for nothing.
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
        FindOptions options;
        options.kind = *job.find;
        options.threshold = job.threshold;
        options.objects = job.objects;
        options.excludeEdge = job.excludeEdge;
        options.split = job.split;
        options.dpiX = r.dpiX;
        options.dpiY = r.dpiY;
        SetMinimumFigure(options,
                         minimumArea
                             ? MinimumFigurePixels(*minimumArea, r.unitIndex, r.dpiX, r.dpiY)
                             : DefaultMinimumFigurePixels(r.dpiX, r.dpiY),
                         r.dpiX, r.dpiY);
        // Detection reads the picture as decoded, never its posterized copy; only the
        // black-and-white filter asked for changes what it sees, as it does in the window.
        if (!job.blackWhite) found = FindFigures(opened.picture.pixels, options);
        // Kept before posterizing, which works in place and would otherwise lose the decoded
        // pixels. Without the black-and-white filter detection has already run, so an empty
        // picture will do.
        Picture decoded = job.blackWhite ? opened.picture : Picture{};
        const bool posterized = PosterizeOnOpening(opened.picture, job.autoPosterize);
        if (job.blackWhite) {
            BlackWhite(opened.picture);
            // If posterizing changed nothing, the filtered picture already comes straight from the
            // decoded one and is searched as it is. Otherwise DetectionPixels gets both the
            // decoded picture and the filtered one.
            found =
                FindFigures(posterized ? DetectionPixels(std::move(decoded), opened.picture.pixels)
                                       : opened.picture.pixels,
                            options);
        }
        // Painting with the job's fill colour is what makes the found figures count in the
        // measurement below.
        PaintFoundFigures(opened.picture.pixels, *found, job.fillColor);
        // Dropped only after painting has used them, so the result does not carry this data along.
        found->spans = {};
        found->dividers = {};
        r.found = std::move(found);
    } else {
        PosterizeOnOpening(opened.picture, job.autoPosterize);
        if (job.blackWhite) BlackWhite(opened.picture);
    }
    for (const QPoint& seed : job.seeds) {
        QImage& pixels = opened.picture.pixels;
        // Read before the fill overwrites the seed; JudgeFill needs the colour that was there.
        const QRgb before = std::as_const(pixels).pixel(seed);
        std::int64_t count = 0;
        const QRect painted =
            FillLeftClick(pixels, seed, job.fillType, job.fillColor, job.penColor, &count);
        if (const auto doubt = JudgeFill(pixels, seed, before, painted, count, r.dpiX, r.dpiY))
            r.fillDoubts.push_back({seed, *doubt, count});
    }
    // Save writes the file's own resolution, whatever the fields say.
    if (!job.saveFilledAs.isEmpty())
        SavePictureFile(opened.picture, job.saveFilledAs, opened.fileDpiX, opened.fileDpiY);
    // Counts every pixel of the fill colour, including any the picture already had, not just those
    // painted here. Without seeds or found figures it therefore measures the picture as it stands.
    r.measurement =
        MeasureFillPixels(opened.picture.pixels, job.fillColor, r.unitIndex, r.dpiX, r.dpiY);
    if (r.units) {
        // MeasureFillPixels worked in inches here, so one multiplication per value reaches the
        // real-world units.
        MeasureResults& v = r.measurement.results;
        v.AreaValue *= AreaFactorOf(r);
        v.PerimeterValue *= LengthFactorOf(r);
        v.HeightValue *= LengthFactorOf(r);
        v.WidthValue *= LengthFactorOf(r);
    }
    if (job.analyzeFigures) {
        r.figures =
            AnalyzeFigures(opened.picture.pixels, job.fillColor, r.dpiX, r.dpiY,
                           job.everyFigure ? FigureDetail::EveryFigure : FigureDetail::TotalsOnly);
        r.figuresAnalyzed = true;
    }
    const bool partOfObject = std::any_of(
        r.fillDoubts.begin(), r.fillDoubts.end(),
        [](const MeasureJobResult::SeedDoubt& d) { return d.doubt == FillDoubt::PartOfObject; });
    // Hands over the analysis made above, if there is one, so that the figures are not searched
    // twice.
    if (!partOfObject)
        r.specksLeftOut = SpecksLeftOut(opened.picture.pixels, job.fillColor, r.measurement.scan,
                                        r.figuresAnalyzed ? &r.figures : nullptr);
    return r;
}

} // namespace arealyx
