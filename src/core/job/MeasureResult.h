#pragma once

#include "core/Color.h"
#include "core/Units.h"
#include "core/detect/FillDoubt.h"
#include "core/detect/FindFigures.h"
#include "core/image/ResolutionOrigin.h"
#include "core/measure/Figures.h"
#include "core/measure/Measurement.h"
#include "core/measure/Polygon.h"
#include "core/measure/ResultScale.h"
#include "core/pdf/PdfPage.h"
#include "core/photo/PhotoReference.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <optional>

namespace arealyx {

struct Measurement {
    FillScan scan;
    MeasureResults results; // in the result's units
};

// What measuring one picture found, in the units it asked for: the one model the window's
// fields, the Results window, the command line's text, CSV and JSON all read.
struct MeasureJobResult {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // the file's, before any filter
    // dpiX x dpiY is the resolution the results were computed with.
    PictureResolution resolution;
    std::optional<PdfPageInfo> pdf; // the page of a PDF: its number, the page count, its size
    // The resolution the results use is probably wrong (see IsDoubtfulResolution); never when it
    // was given with the command.
    bool resolutionWarning = false;
    int unitIndex = kUnitCentimetres;
    std::optional<ResultUnits> units; // real-world units, when given; they replace unitIndex
    Measurement measurement;
    bool figuresAnalyzed = false; // figures holds every figure only when the job asked for them
    FigureAnalysis figures;
    bool polygonsAsked = false; // the job placed polygons (even if only cut-outs)
    PolygonRegions polygons;    // sizes in the result's units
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
    // With MeasureRequest::edges: the fill's edge pixels, row by row.
    std::vector<PixelRun> edgeRuns;
    // With keepPicture: the picture the results were counted on, and where the reference lay.
    QImage picture;
    ReferenceOutline reference;

    // The units and resolution every number above is in.
    ResultScale Scale() const { return {resolution.dpiX, resolution.dpiY, unitIndex, units}; }
};

// The labels of the result's units: "cm" and "cm\u00B2" without real-world units, else theirs.
QString LengthLabelOf(const MeasureJobResult& result);
QString AreaLabelOf(const MeasureJobResult& result);
// A figure's results in the result's units.
FigureResults FigureResultsOf(const MeasureJobResult& result, const Figure& figure);

// Whether the fill left out enough tiny specks to make the area read short: at least
// kSpeckWarningCount pixels of another colour closed in on all four sides by fill pixels (counted
// by Calculate itself) and holes of at most kSpeckPixels pixels holding at least
// kSpeckWarningShare of the figures' area. Judged from `figures` when they were found; otherwise
// a totals-only analysis runs, and only when the count met that many closed-in pixels, so a clean
// drawing costs Calculate nothing more. Returns that share, or nullopt when there is nothing to
// say.
std::optional<double> SpecksLeftOut(const QImage& pixels, Color fillColor, const FillScan& scan,
                                    const FigureAnalysis* figures = nullptr);

// How the figures painted in the fill colour are measured.
struct MeasureRequest {
    Color fillColor = kLime;
    // Also find and measure every figure (it costs more than the count).
    bool analyzeFigures = false;
    FigureDetail detail = FigureDetail::EveryFigure;
    // Off when the fill is known to cover only part of an object, the real reason it reads short.
    bool judgeSpecks = true;
    // Keep the fill's edge pixels as runs, for outlines over a view.
    bool edges = false;
};

// Throws UserError saying the resolution cannot give a result unless both values are above 0.
void CheckUsableResolution(int dpiX, int dpiY);

// The one measuring path of the window's Calculate and of every file of the batch: the fill
// pixels counted, the figures analysed when asked, the specks judged, everything in the units of
// `result` (its resolution, unitIndex and units set by the caller). Throws UserError when
// either resolution is 0 or below.
void MeasurePicture(const QImage& pixels, const MeasureRequest& request, MeasureJobResult& result);

// What the user answered about finding figures, in the window's dialog or on the command line.
struct FindAnswers {
    FigureKind kind = FigureKind::Objects;
    std::optional<int> threshold;      // luma 0 to 255 instead of the automatic threshold
    std::optional<ObjectTone> objects; // darker or lighter than the paper; unset, found out
    bool excludeEdge = false;          // leave out objects touching the picture's edge
    bool split = false;                // touching objects counted apart
    std::optional<double> minimumArea; // in the area unit of the scale; else the default size
};

// The one way answers become the finder's options, sized in pixels at the scale's resolution.
FindOptions FindOptionsFor(const FindAnswers& answers, const ResultScale& scale);

} // namespace arealyx
