#pragma once

#include "core/Color.h"
#include "core/Units.h"
#include "core/detect/FillDoubt.h"
#include "core/detect/FindFigures.h"
#include "core/image/PictureFile.h"
#include "core/measure/Figures.h"
#include "core/measure/FloodFill.h"
#include "core/measure/KnownLength.h"
#include "core/measure/Measurement.h"
#include "core/measure/Polygon.h"
#include "core/photo/PhotoReference.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

namespace arealyx {

// The posterize step of the window's Open: the posterize rule when autoPosterize is 1 (the
// settings' value); any other value leaves the picture as read. Returns whether a pixel changed.
bool PosterizeOnOpening(Picture& picture, int autoPosterize);

// The window's Open without the window: the file with its resolution, then PosterizeOnOpening.
// Throws UserError as OpenPictureFile does.
OpenedPicture OpenWorkingPicture(const QString& path, int autoPosterize);

// A left click of the fill tool on image pixel `seed`: by colour (Surface) the seed's region
// takes fillColor; by border everything reachable without crossing penColor does. Returns the
// painted rectangle, empty when nothing changed; `paintedPixels`, when given, gets their number.
QRect FillLeftClick(QImage& pixels, QPoint seed, FillType type, Color fillColor, Color penColor,
                    std::int64_t* paintedPixels = nullptr);

struct Measurement {
    FillScan scan;
    MeasureResults results;
};

// Calculate: the pixels of fillColor counted and turned into results for the unit at dpiX x dpiY.
// Throws UserError when either resolution is 0 or below.
Measurement MeasureFillPixels(const QImage& pixels, Color fillColor, int unitIndex, int dpiX,
                              int dpiY);

// Everything one file needs from open to results, with the window's defaults.
struct MeasureJob {
    int autoPosterize = 1;
    bool blackWhite = false; // the black-and-white filter after opening
    QList<QPoint> seeds;     // left clicks in picture pixels, in order; none: measure as read
    FillType fillType = FillType::Surface;
    Color fillColor = kLime;
    Color penColor = kBlack;
    int unitIndex = kUnitCentimetres;
    PdfPageRequest pdf;      // which page of a PDF, drawn at which resolution
    std::optional<int> dpiX; // instead of the file's, as typed into the resolution fields
    std::optional<int> dpiY;
    // Set scale on the opened picture: a line in picture pixels and its real length.
    struct ScaleLineRequest {
        QPoint start;
        QPoint end;
        KnownLength known;
    };
    std::optional<ScaleLineRequest> scaleLine;
    QString saveFilledAs; // when set, the filled picture is saved there as Save would
    bool analyzeFigures =
        false; // also find and measure every figure (it costs more than Calculate)
    // Find figures by themselves before the seeds' fills, and paint them with the fill colour.
    std::optional<FigureKind> find;
    std::optional<int> threshold;      // luma 0 to 255 instead of the automatic threshold
    std::optional<ObjectTone> objects; // darker or lighter than the paper; unset, found out
    bool excludeEdge = false;          // leave out objects touching the picture's edge
    bool split = false;                // touching objects counted apart
    std::optional<double> minimumArea; // in the unit squared; else the default minimum size
    // With analyzeFigures, keep a record of each figure; without, only their totals, in one bit
    // per pixel however many figures there are.
    bool everyFigure = true;
    // Real-world units and the drawing's scale; when set they replace unitIndex in every result
    // (and minimumArea is in their area unit). Unset, the results are exactly as before.
    std::optional<ResultUnits> units;
    // Polygons in picture pixels, measured from their vertices; cut-outs subtracted.
    QList<PlacedPolygon> polygons;
    // A photo straightened from its reference right after opening; the results use the
    // straightened picture and its resolution.
    std::optional<PhotoReference> reference;
};

// The fewest pixels a figure of at least `area` (in the unit squared) has at the resolution, by
// the same arithmetic as the figures' areas; at least 1.
std::int64_t MinimumFigurePixels(double area, int unitIndex, int dpiX, int dpiY);

struct MeasureJobResult {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // the file's, before any filter
    ResolutionSource source = ResolutionSource::Default;
    int fileDpiX = 0;
    int fileDpiY = 0;
    int dpiX = 0; // the resolution the results were computed with
    int dpiY = 0;
    std::optional<PdfPageInfo> pdf; // the page of a PDF: its number, the page count, its size
    // The resolution the results use is probably wrong (see IsDoubtfulResolution); never when it
    // was given with the command.
    bool resolutionWarning = false;
    int unitIndex = kUnitCentimetres;
    Measurement measurement;
    bool figuresAnalyzed = false; // figures holds every figure only when the job asked for them
    FigureAnalysis figures;
    std::optional<ResultUnits> units; // the job's real-world units, when it gave them
    bool polygonsAsked = false;       // the job placed polygons (even if only cut-outs)
    PolygonRegions polygons;          // sizes in the result's units
    // What finding figures did, when the job asked for it (without the spans).
    std::optional<FoundFigures> found;
    // The share of the figures' area the fill left out in specks, when it is enough to warn about
    // (see SpecksLeftOut); never beside a fill that covers only part of an object, which is the
    // real reason then.
    std::optional<double> specksLeftOut;
    // The seeds whose fill is probably not the figure meant (see JudgeFill), in seed order.
    struct SeedDoubt {
        QPoint seed;
        FillDoubt doubt;
        std::int64_t paintedPixels = 0;
    };
    QList<SeedDoubt> fillDoubts;
};

// Whether the fill left out enough tiny specks to make the area read short: at least
// kSpeckWarningCount pixels of another colour closed in on all four sides by fill pixels (counted
// by Calculate itself) and holes of at most kSpeckPixels pixels holding at least
// kSpeckWarningShare of the figures' area. Judged from `figures` when they were found; otherwise
// a totals-only analysis runs, and only when the count met that many closed-in pixels, so a clean
// drawing costs Calculate nothing more. Returns that share, or nullopt when there is nothing to
// say.
std::optional<double> SpecksLeftOut(const QImage& pixels, Color fillColor, const FillScan& scan,
                                    const FigureAnalysis* figures = nullptr);

// What one inch on the paper is in the result's length unit, and one square inch in its area unit.
double LengthFactorOf(const MeasureJobResult& result);
double AreaFactorOf(const MeasureJobResult& result);
// The labels of the result's units: "cm" and "cm\u00B2" without real-world units, else theirs.
QString LengthLabelOf(const MeasureJobResult& result);
QString AreaLabelOf(const MeasureJobResult& result);
// A figure's results in the result's units.
FigureResults FigureResultsOf(const MeasureJobResult& result, const Figure& figure);

// What opening told about the file: its size, depth and resolutions; no measurement yet.
MeasureJobResult DescribeOpened(const OpenedPicture& opened);

// What opening the page of a PDF would tell, from the page's size alone: nothing is drawn, so
// a page that would take long to draw is described at once. Throws UserError as opening it would
// before drawing (no such page, too large at that resolution, ...).
MeasureJobResult DescribePdfPage(const QString& path, const PdfPageRequest& request);

// Open (then straighten, with a reference), the resolution given or set from a known length,
// optional black and white, the clicks, optional save, Calculate: the window's steps on one file. A
// seed outside the picture is refused (a click there would fill nothing and the results would
// silently miss the figure). Throws UserError naming what went wrong.
MeasureJobResult RunMeasureJob(const QString& path, const MeasureJob& job);

} // namespace arealyx
