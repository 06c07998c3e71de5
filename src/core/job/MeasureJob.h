#pragma once

#include "core/Color.h"
#include "core/Units.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/job/MeasureResult.h"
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

// The window's Open without the window: the file with its resolution, then PosterizeOnOpening.
// Throws UserError as OpenPictureFile does.
OpenedPicture OpenWorkingPicture(const QString& path, int autoPosterize);

// Calculate: the pixels of fillColor counted and turned into results for the unit at dpiX x
// dpiY. Throws UserError when either resolution is 0 or below.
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
    // Hand the picture as measured (filled) and the reference's place in it back with the result,
    // for a picture of the outlines.
    bool keepPicture = false;
};

// What opening told about the file: its size, depth and resolutions; no measurement yet.
MeasureJobResult DescribeOpened(const OpenedPicture& opened);

// What opening the page of a PDF would tell, from the page's size alone: nothing is drawn, so
// a page that would take long to draw is described at once. Throws UserError as opening it
// would before drawing (no such page, too large at that resolution, ...).
MeasureJobResult DescribePdfPage(const QString& path, const PdfPageRequest& request);

// Open (then straighten, with a reference), the resolution given or set from a known length,
// optional black and white, the clicks, optional save, Calculate: the window's steps on one
// file. A seed outside the picture is refused (a click there would fill nothing and the results
// would silently miss the figure). Throws UserError naming what went wrong.
MeasureJobResult RunMeasureJob(const QString& path, const MeasureJob& job);

} // namespace arealyx
