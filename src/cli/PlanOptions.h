#pragma once

#include "cli/CliOptions.h"

#include <QString>
#include <functional>

namespace arealyx::cli {

// The options for plans and maps: a PDF's page and resolution, the drawing scale, real-world
// units and polygons. Returns whether `name` is one of them, taking its value with value().
// Throws UsageError.
bool ParsePlanOption(const QString& name, const std::function<QString()>& value,
                     CliOptions& options);

// --unit: cm, mm or in as the window's unit; m, km, ft, yd or mi as a real-world unit.
void ParseUnitOption(const QString& text, MeasureJob& job);

// The checks that need all the arguments. Throws UsageError.
void CheckPlanOptions(const CliOptions& options);

// The --help lines of these options.
QString PlanHelpText();

} // namespace arealyx::cli
