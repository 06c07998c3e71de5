/*
 * Converts Qt JSON into Python objects by recursion. ToPython walks an object's members and
 * ValueToPython converts each value, calling itself for array items and ToPython for nested
 * objects. Both create Python objects, so the calling thread must hold the GIL.
 */
#include "JsonToPython.h"

#include <QCborValue>
#include <QJsonArray>

#include <cmath>

namespace py = pybind11;

namespace arealyx::python {

namespace {

py::str TextToPython(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The length is passed along, so a NUL character inside the text does not cut it short.
    return py::str(utf8.constData(), std::size_t(utf8.size()));
}

py::object ValueToPython(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return py::none();
    case QJsonValue::Bool:
        return py::bool_(value.toBool());
    case QJsonValue::String:
        return TextToPython(value.toString());
    case QJsonValue::Array: {
        py::list list;
        for (const QJsonValue& item : value.toArray())
            list.append(ValueToPython(item));
        return list;
    }
    case QJsonValue::Object:
        return arealyx::python::ToPython(value.toObject());
    // Integers and fractions both arrive as Double; the code after the switch tells them apart.
    case QJsonValue::Double:
        break;
    }
    // A JSON number keeps whether it is an integer, as the JSON text writes it.
    const QCborValue number = QCborValue::fromJsonValue(value);
    if (number.isInteger()) return py::int_(number.toInteger());
    const double d = number.toDouble();
    if (!std::isfinite(d)) return py::none();
    return py::float_(d);
}

} // namespace

py::dict ToPython(const QJsonObject& object)
{
    py::dict dict;
    for (auto it = object.begin(); it != object.end(); ++it)
        dict[TextToPython(it.key())] = ValueToPython(it.value());
    return dict;
}

} // namespace arealyx::python
