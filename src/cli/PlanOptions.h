#pragma once

#include "cli/OptionTable.h"
#include "core/job/MeasureJob.h"

#include <QString>

namespace arealyx::cli {

// The options for plans and maps: a PDF's page and resolution, the drawing scale, real-world
// units and polygons, as rows of the option table.
OptionSection PlanOptionSection();

// --unit: cm, mm or in as the window's unit; m, km, ft, yd or mi as a real-world unit.
void ParseUnitOption(const QString& text, MeasureJob& job);

// The checks that need all the arguments (`perFigure`: --per-figure was given). Throws
// UsageError.
void CheckPlanOptions(const MeasureJob& job, bool perFigure);

} // namespace arealyx::cli
