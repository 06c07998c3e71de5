#pragma once

#include "cli/CliOptions.h"
#include "core/job/ResultsCsv.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace arealyx::cli {

// Writes the results of one command in one format, a file at a time and a row at a time, so a
// long batch shows its first lines early and a file of millions of figures is never held as text.
// Numbers use '.' whatever the locale.
class ResultWriter {
public:
    ResultWriter(Command command, OutputFormat format, bool perFigure = false, double minArea = 0)
        : command_(command), format_(format), perFigure_(perFigure), minArea_(minArea)
    {
    }

    // Pieces of output, whole rows each, handed on as they are made.
    using Sink = std::function<void(const QByteArray&)>;

    // What comes before the first file: the CSV header, the JSON array's opening.
    QByteArray Begin() const;
    // One file's record, handed to write a row at a time.
    void Record(const QString& file, const MeasureJobResult& result, const Sink& write) const;
    // What goes between two files' records: JSON's comma.
    QByteArray Separator() const;
    // What follows the last file; anyRecord tells whether any file wrote a record.
    QByteArray End(bool anyRecord) const;

    // The columns the CSV header adds for real-world units and for polygons.
    void SetPlanColumns(bool realUnits, bool polygons)
    {
        realUnits_ = realUnits;
        polygons_ = polygons;
    }

private:
    void Text(const QString& file, const MeasureJobResult& result, const Sink& write) const;
    void Csv(const QString& file, const MeasureJobResult& result, const Sink& write) const;
    void Json(const QString& file, const MeasureJobResult& result, const Sink& write) const;

    // The figures that get a row of their own, with their numbers and results, one at a time.
    void ForEachShownFigure(
        const MeasureJobResult& result,
        const std::function<void(const NumberedFigure&, const Figure&)>& shown) const;

    Command command_;
    OutputFormat format_;
    bool perFigure_;
    double minArea_;
    bool realUnits_ = false;
    bool polygons_ = false;
};

// How many figures of the result are under minArea (in the unit squared).
// "1 figure", "3 figures": a count with its noun in the singular or the plural.
QString Counted(long long count, const char* one, const char* many);

int FiguresBelow(const MeasureJobResult& result, double minArea);

// What --find did: how many figures, at which threshold.
QString FoundText(const FoundFigures& found);

// What the fill left out of the result's figures and what to do, in one line (for
// specksLeftOut).
QString SpecksWarningText(const MeasureJobResult& result);

// Why the resolution of a result is probably wrong, in one line (for resolutionWarning).
QString ResolutionWarningText(const MeasureJobResult& result);

} // namespace arealyx::cli
