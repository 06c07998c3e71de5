#pragma once

#include <pybind11/pybind11.h>

#include <QJsonObject>

namespace arealyx::python {

// The JSON record as Python values, the ones json.loads gives for arealyx-cli's text of it:
// objects as dicts, arrays as lists, integers as int, other numbers as the same float (the CLI
// writes the shortest text that reads back as exactly that double), non-finite numbers as None.
pybind11::dict ToPython(const QJsonObject& object);

} // namespace arealyx::python
