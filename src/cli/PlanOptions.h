#pragma once

#include "cli/UsageError.h"
#include "core/measure/MeasureJob.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace arealyx::cli {

// The options for plans and maps: a PDF's page and resolution, the drawing scale, real-world
// units and polygons. Returns whether `name` is one of them, taking its value with value();
// `forInfo` refuses those that only measure takes; the PDF options given are added to
// `pdfOptionsGiven`. Throws UsageError.
bool ParsePlanOption(const QString& name, const std::function<QString()>& value, bool forInfo,
                     MeasureJob& job, QStringList& pdfOptionsGiven);

// --unit: cm, mm or in as the window's unit; m, km, ft, yd or mi as a real-world unit.
void ParseUnitOption(const QString& text, MeasureJob& job);

// The checks that need all the arguments (`perFigure`: --per-figure was given). Throws
// UsageError.
void CheckPlanOptions(const MeasureJob& job, bool perFigure);

// The --help lines of these options.
QString PlanHelpText();

} // namespace arealyx::cli
