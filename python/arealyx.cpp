// The arealyx Python module: arealyx-cli's info and measure as functions that return the CLI's
// JSON records as dicts, over the same options, per-file work and memory budget.
#include "JsonToPython.h"
#include "MemoryGate.h"

#include "cli/CliOptions.h"
#include "cli/FileWork.h"

#include "core/FileNames.h"
#include "core/batch/MemoryBudget.h"
#include "core/job/ResultJson.h"

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace py = pybind11;
using namespace arealyx;
using namespace arealyx::cli;
using arealyx::python::GatePass;
using arealyx::python::ToPython;

namespace {

// A file that could not be read or measured; raised as arealyx.Error.
struct FileFailed {
    QString message;
};

bool IsSequence(const py::handle& value)
{
    return py::isinstance<py::tuple>(value) || py::isinstance<py::list>(value);
}

// An option's value as arealyx-cli would be given it: a pair as "X,Y", a polygon's corners as
// "X1,Y1 X2,Y2 ...", numbers as Python writes them (the shortest text that reads back the same).
QString OptionText(const py::handle& value)
{
    if (py::isinstance<py::str>(value)) return QString::fromStdString(value.cast<std::string>());
    if (py::isinstance<py::bytes>(value))
        return FileNameFromBytes(QByteArray::fromStdString(value.cast<std::string>()));
    if (IsSequence(value)) {
        QStringList parts;
        bool nested = false;
        for (const py::handle item : value) {
            nested = nested || IsSequence(item);
            parts << OptionText(item);
        }
        return parts.join(nested ? QLatin1Char(' ') : QLatin1Char(','));
    }
    return QString::fromStdString(py::str(value).cast<std::string>());
}

// The keyword arguments as arealyx-cli's own: `find="objects"` is --find=objects, True a bare
// flag, False and None leave the option out, and a list whose items are pairs (or polygons) gives
// the option once for each.
QStringList OptionArguments(const py::kwargs& options)
{
    QStringList arguments;
    for (const auto& [key, value] : options) {
        QString name = QString::fromStdString(py::str(key).cast<std::string>());
        if (name == QLatin1String("format"))
            throw py::value_error("format is arealyx-cli's output; the module returns dicts");
        name = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
               name.replace(QLatin1Char('_'), QLatin1Char('-'));
        if (value.is_none()) continue;
        if (py::isinstance<py::bool_>(value)) {
            if (value.cast<bool>()) arguments << name;
            continue;
        }
        const bool repeated = py::isinstance<py::list>(value) &&
                              std::any_of(value.begin(), value.end(),
                                          [](const py::handle& item) { return IsSequence(item); });
        const auto add = [&](const py::handle& one) {
            arguments << name + (name.size() == 2 ? QString() : QStringLiteral("=")) +
                             OptionText(one);
        };
        if (repeated)
            for (const py::handle item : value)
                add(item);
        else
            add(value);
    }
    return arguments;
}

// A path rather than an iterable of paths.
bool OnePath(const py::object& paths)
{
    return py::isinstance<py::str>(paths) || py::isinstance<py::bytes>(paths) ||
           py::hasattr(paths, "__fspath__");
}

// One path or an iterable of them, as the bytes the system names each file by.
QStringList FileArguments(const py::object& paths)
{
    const py::module_ os = py::module_::import("os");
    const auto one = [&](const py::handle& path) {
        return FileNameFromBytes(
            QByteArray::fromStdString(os.attr("fsencode")(path).cast<std::string>()));
    };
    if (OnePath(paths)) return {one(paths)};
    QStringList files;
    for (const py::handle path : paths)
        files << one(path);
    return files;
}

CliOptions Parse(const char* command, const py::object& paths, const py::kwargs& kwargs)
{
    QStringList arguments{QString::fromLatin1(command)};
    arguments << OptionArguments(kwargs) << QStringLiteral("--") << FileArguments(paths);
    CliOptions options;
    try {
        options = ParseArguments(arguments);
    } catch (const UsageError& e) {
        throw py::value_error(e.message().toStdString());
    }
    if (options.command != Command::Info && options.command != Command::Measure)
        throw py::value_error("--help and --version are arealyx-cli's; see help(arealyx)");
    return options;
}

void Warn(const QString& line)
{
    // The CLI's stderr lines, without its name and the line break.
    QString text = line.trimmed();
    if (text.startsWith(QLatin1String("arealyx-cli: "))) text = text.mid(13);
    if (PyErr_WarnEx(PyExc_UserWarning, text.toUtf8().constData(), 1) != 0)
        throw py::error_already_set();
}

struct FileRecord {
    std::optional<QJsonObject> json;
    QString error;
    QStringList warnings;
};

// One file from its header's cost to its JSON record, inside the process's memory budget.
FileRecord WorkOnFile(const CliOptions& options, const QString& file, std::int64_t budget)
{
    FileRecord record;
    const QString shown = ShownFileName(file);
    const QString said = MessageFileName(file);
    const QString path = OpenableFileName(file);
    std::optional<QSize> declared;
    const std::int64_t cost = FileCost(options, path, declared);
    const GatePass pass(cost, budget);
    if (const QString ignored = PdfOptionsIgnored(options, file, said); !ignored.isEmpty())
        record.warnings << ignored;
    FileOutcome outcome = RunOne(options, path, declared);
    if (!outcome.result) {
        record.error = said + QStringLiteral(": ") + outcome.error;
        return record;
    }
    try {
        record.json = options.command == Command::Info
                          ? InfoJson(shown, *outcome.result)
                          : MeasureJson(shown, *outcome.result, options.perFigure, options.minArea);
    } catch (const std::bad_alloc&) {
        record.error = said + QStringLiteral(": Not enough memory for this picture.");
        return record;
    }
    record.warnings << WarningsAbout(options, said, *outcome.result);
    return record;
}

// Every file, on up to -j threads (one per core by default) with the GIL released; the records
// in the order of the files.
std::vector<FileRecord> WorkOnFiles(const CliOptions& options)
{
    const int count = int(options.files.size());
    const int threads =
        std::min(count, options.jobs > 0 ? options.jobs
                                         : int(std::max(1u, std::thread::hardware_concurrency())));
    const std::int64_t budget =
        options.memoryLimit > 0 ? options.memoryLimit : DefaultMemoryBudget();
    std::vector<FileRecord> records(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    const auto worker = [&] {
        for (int i = next++; i < count; i = next++)
            records[std::size_t(i)] = WorkOnFile(options, options.files[i], budget);
    };
    if (threads <= 1) {
        worker();
    } else {
        std::vector<std::jthread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(worker);
    }
    return records;
}

py::list Run(const char* command, const py::object& paths, const py::kwargs& kwargs)
{
    CliOptions options = Parse(command, paths, kwargs);
    if (options.command == Command::Measure) {
        QString warning;
        options.job.autoPosterize = AutoPosterizeFor(options.posterize, &warning);
        if (!warning.isEmpty()) Warn(QStringLiteral("warning: ") + warning);
    }
    std::vector<FileRecord> records;
    {
        const py::gil_scoped_release released;
        records = WorkOnFiles(options);
    }
    py::list results;
    for (const FileRecord& record : records) {
        for (const QString& line : record.warnings)
            Warn(line);
        if (!record.json) throw FileFailed{record.error};
        results.append(ToPython(*record.json));
    }
    return results;
}

} // namespace

PYBIND11_MODULE(arealyx, m)
{
    m.doc() = "Arealyx's measurements of figures on scans, photos and PDF plans: the records of "
              "arealyx-cli's JSON as dicts.";
    m.attr("__version__") = AREALYX_VERSION;
    static py::exception<FileFailed> error(m, "Error", PyExc_OSError);
    error.doc() = "A file that cannot be read or measured; the message is arealyx-cli's.";
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const FileFailed& e) {
            error(e.message.toUtf8().constData());
        }
    });
    m.def("_measure", [](const py::object& path, const py::kwargs& options) {
        return Run("measure", path, options);
    });
    m.def("_info", [](const py::object& path, const py::kwargs& options) {
        py::list records = Run("info", path, options);
        if (OnePath(path)) return py::object(records[0]);
        return py::object(records);
    });
    // The functions users call are Python's own, so pickle (and with it Dask) sends them to
    // another process by name; a compiled function's state cannot be pickled.
    py::exec(R"(
def measure(path, **options):
    """measure(path, **options) -> list[dict]

    Measures a file, or each file of an iterable of paths, as `arealyx-cli measure --format json`
    does: one dict per file, with the same keys and the same numbers. The options are
    arealyx-cli's long options with '_' for '-': find="objects", seed=[(x, y)], unit="mm",
    dpi=300, map_scale="1:100", per_figure=True, jobs=4, memory_limit="4G", ... True gives a flag,
    a list of pairs or polygons repeats the option. A wrong option raises ValueError; a file that
    cannot be read or measured raises arealyx.Error (an OSError) with arealyx-cli's message.
    """
    return _measure(path, **options)


def info(path, **options):
    """info(path, **options) -> dict

    What `arealyx-cli info --format json` says of the file: its size, bits per pixel, resolution
    and where that came from, and a PDF's page. An iterable of paths gives a list of dicts.
    """
    return _info(path, **options)
)",
             m.attr("__dict__"));
}
