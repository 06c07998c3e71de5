#include "cli/CliOptions.h"

#include "cli/PlanOptions.h"

#include "core/batch/MemoryBudget.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>

namespace arealyx::cli {

namespace {

constexpr int kMaxJobs = 1024;

// A whole decimal number in [min, max]; nullopt otherwise.
std::optional<int> ParseInt(const QString& text, int min, int max)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < min || value > max) return std::nullopt;
    return int(value);
}

QPoint ParseSeed(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() == 2) {
        const auto x = ParseInt(parts[0].trimmed(), 0, INT_MAX);
        const auto y = ParseInt(parts[1].trimmed(), 0, INT_MAX);
        if (x && y) return {*x, *y};
    }
    throw UsageError(QStringLiteral("--seed wants X,Y in picture pixels, 0 or more, like 120,340 "
                                    "(got \"%1\")")
                         .arg(text));
}

void ParseDpi(const QString& text, MeasureJob& job)
{
    const QStringList parts = text.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (parts.size() <= 2) {
        const auto x = ParseInt(parts[0], 1, INT_MAX);
        const auto y = parts.size() == 2 ? ParseInt(parts[1], 1, INT_MAX) : x;
        if (x && y) {
            job.dpiX = *x;
            job.dpiY = *y;
            return;
        }
    }
    throw UsageError(QStringLiteral("--dpi wants X or XxY in dots per inch, above 0, like 300 or "
                                    "300x150 (got \"%1\")")
                         .arg(text));
}

void ParseScaleLine(const QString& text, MeasureJob& job)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() == 6) {
        std::optional<int> c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = ParseInt(parts[i].trimmed(), 0, INT_MAX);
        bool numeric = false;
        const double length = parts[4].trimmed().toDouble(&numeric);
        const QString unit = parts[5].trimmed();
        // The known length's units are --unit's, in the same order.
        const QStringList units = LengthUnitNames();
        if (c[0] && c[1] && c[2] && c[3] && numeric && std::isfinite(length) && length > 0 &&
            units.contains(unit)) {
            const QPoint start(*c[0], *c[1]);
            const QPoint end(*c[2], *c[3]);
            if (start == end)
                throw UsageError(QStringLiteral("--scale-line needs two different points "
                                                "(got \"%1\")")
                                     .arg(text));
            job.scaleLine =
                MeasureJob::ScaleLineRequest{start, end, {length, int(units.indexOf(unit))}};
            return;
        }
    }
    throw UsageError(QStringLiteral("--scale-line wants X1,Y1,X2,Y2,LENGTH,UNIT: two points in "
                                    "picture pixels, the real distance between them above 0 and "
                                    "one of %1, like 100,200,1100,200,10,cm (got \"%2\")")
                         .arg(LengthUnitNames().join(QLatin1Char('|')), text));
}

// A photo's reference: "--marks 25x18cm" (W, the side nearer to horizontal, then H; one number
// for a square rectangle) or "--square 4cm".
void ParseReference(const QString& name, const QString& text, MeasureJob& job)
{
    static const QRegularExpression marks(
        QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)(?:x([0-9]+(?:\\.[0-9]+)?))?(cm|mm|in)$"));
    static const QRegularExpression square(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)(cm|mm|in)$"));
    const bool isMarks = name == QLatin1String("--marks");
    if (job.reference)
        throw UsageError(QStringLiteral("give one reference: --marks or --square, once"));
    const auto m = (isMarks ? marks : square).match(text);
    const QStringList units = {"cm", "mm", "in"};
    if (m.hasMatch()) {
        PhotoReference r;
        r.kind = isMarks ? PhotoReference::Kind::Marks : PhotoReference::Kind::Square;
        r.width = m.captured(1).toDouble();
        r.height = isMarks && !m.captured(2).isEmpty() ? m.captured(2).toDouble() : r.width;
        r.unitIndex = int(units.indexOf(m.captured(isMarks ? 3 : 2)));
        if (r.width > 0 && r.height > 0) {
            job.reference = r;
            return;
        }
    }
    throw UsageError(isMarks ? QStringLiteral("--marks wants WxHUNIT or WUNIT, sizes above 0 and "
                                              "cm, mm or in, like 25x18cm or 17cm (got \"%1\")")
                                   .arg(text)
                             : QStringLiteral("--square wants SIDEUNIT, a side above 0 and cm, mm "
                                              "or in, like 4cm (got \"%1\")")
                                   .arg(text));
}

template <class T>
T Choose(const QString& option, const QString& value,
         std::initializer_list<std::pair<const char*, T>> choices)
{
    QStringList names;
    for (const auto& [name, choice] : choices) {
        if (value == QLatin1String(name)) return choice;
        names << QLatin1String(name);
    }
    throw UsageError(QStringLiteral("%1 wants one of %2 (got \"%3\")")
                         .arg(option, names.join(QLatin1Char('|')), value));
}

bool IsMeasureOption(const QString& name)
{
    static const QStringList names = {
        "--seed",        "--border",      "--fill-color",   "--pen-color",
        "--unit",        "--dpi",         "--scale-line",   "--posterize",
        "--black-white", "--save-filled", "--per-figure",   "--min-area",
        "--find",        "--threshold",   "--exclude-edge", "--objects"};
    return names.contains(name);
}

} // namespace

std::optional<Color> ParseColor(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    if (const auto m = hex.match(text); m.hasMatch()) {
        const uint rgb = m.captured(1).toUInt(nullptr, 16);
        return RgbToColor(qRgb(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
    }
    // Colours above 0x00FFFFFF match no pixel, so they can only be a mistake here.
    return ParseInt(text, 0, 0x00FFFFFF);
}

CliOptions ParseArguments(const QStringList& arguments)
{
    CliOptions options;
    for (const QString& a : arguments) {
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return options;
        if (a == QLatin1String("--version")) {
            options.command = Command::Version;
            return options;
        }
    }
    if (arguments.isEmpty()) throw UsageError(QStringLiteral("no command given"));
    const QString& command = arguments.first();
    if (command == QLatin1String("info"))
        options.command = Command::Info;
    else if (command == QLatin1String("measure"))
        options.command = Command::Measure;
    else
        throw UsageError(
            QStringLiteral("unknown command \"%1\": use info or measure").arg(command));

    MeasureJob& job = options.job;
    bool filesOnly = false;
    bool objectsGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (filesOnly || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            options.files << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            filesOnly = true;
            continue;
        }
        // "--name=value", "-jN" and "-j N" are all accepted.
        QString name = arg;
        std::optional<QString> inlineValue;
        if (const qsizetype eq = arg.indexOf(QLatin1Char('='));
            arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            inlineValue = arg.mid(eq + 1);
        } else if (arg.startsWith(QLatin1String("-j")) && arg.size() > 2) {
            name = QStringLiteral("-j");
            inlineValue = arg.mid(2);
        }
        if (options.command == Command::Info && IsMeasureOption(name))
            throw UsageError(QStringLiteral("%1 is an option of measure, not of info").arg(name));
        auto value = [&]() -> QString {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("%1 needs a value").arg(name));
            return arguments[++i];
        };
        auto flag = [&] {
            if (inlineValue) throw UsageError(QStringLiteral("%1 takes no value").arg(name));
        };

        if (name == QLatin1String("--seed")) {
            job.seeds << ParseSeed(value());
        } else if (name == QLatin1String("--border")) {
            flag();
            job.fillType = FillType::Border;
        } else if (name == QLatin1String("--fill-color") || name == QLatin1String("--pen-color")) {
            const QString text = value();
            const auto color = ParseColor(text);
            if (!color)
                throw UsageError(QStringLiteral("%1 wants a decimal 0x00BBGGRR number from 0 to "
                                                "16777215 or #RRGGBB (got \"%2\")")
                                     .arg(name, text));
            (name == QLatin1String("--fill-color") ? job.fillColor : job.penColor) = *color;
        } else if (name == QLatin1String("--unit")) {
            ParseUnitOption(value(), job);
        } else if (name == QLatin1String("--dpi")) {
            ParseDpi(value(), job);
        } else if (name == QLatin1String("--scale-line")) {
            ParseScaleLine(value(), job);
        } else if (name == QLatin1String("--posterize")) {
            options.posterize = Choose<PosterizeChoice>(name, value(),
                                                        {{"auto", PosterizeChoice::Auto},
                                                         {"on", PosterizeChoice::On},
                                                         {"off", PosterizeChoice::Off}});
        } else if (name == QLatin1String("--black-white")) {
            flag();
            job.blackWhite = true;
        } else if (name == QLatin1String("--save-filled")) {
            job.saveFilledAs = value();
            const auto saveFormat = PictureFileFormatOf(job.saveFilledAs);
            if (!saveFormat || !IsSaveFormat(*saveFormat))
                throw UsageError(
                    QStringLiteral("--save-filled wants a .jpg, .bmp or .png file name "
                                   "(got \"%1\")")
                        .arg(job.saveFilledAs));
        } else if (name == QLatin1String("--per-figure")) {
            flag();
            options.perFigure = true;
        } else if (name == QLatin1String("--min-area")) {
            const QString text = value();
            bool numeric = false;
            options.minArea = text.toDouble(&numeric);
            if (!numeric || !std::isfinite(options.minArea) || options.minArea < 0)
                throw UsageError(QStringLiteral("--min-area wants an area of 0 or more in the "
                                                "unit squared, like 0.5 (got \"%1\")")
                                     .arg(text));
            job.minimumArea = options.minArea;
        } else if (name == QLatin1String("--find")) {
            job.find = Choose<FigureKind>(
                name, value(),
                {{"enclosed", FigureKind::Enclosed}, {"objects", FigureKind::Objects}});
        } else if (name == QLatin1String("--threshold")) {
            const QString text = value();
            job.threshold = ParseInt(text, 0, 255);
            if (!job.threshold)
                throw UsageError(QStringLiteral("--threshold wants a luma from 0 to 255; darker "
                                                "pixels are ink (got \"%1\")")
                                     .arg(text));
        } else if (name == QLatin1String("--objects")) {
            job.objects = Choose<std::optional<ObjectTone>>(name, value(),
                                                            {{"darker", ObjectTone::Darker},
                                                             {"lighter", ObjectTone::Lighter},
                                                             {"auto", std::nullopt}});
            objectsGiven = true;
        } else if (name == QLatin1String("--exclude-edge")) {
            flag();
            job.excludeEdge = true;
        } else if (name == QLatin1String("--marks") || name == QLatin1String("--square")) {
            ParseReference(name, value(), job);
        } else if (name == QLatin1String("--format")) {
            options.format = Choose<OutputFormat>(name, value(),
                                                  {{"text", OutputFormat::Text},
                                                   {"csv", OutputFormat::Csv},
                                                   {"json", OutputFormat::Json}});
        } else if (name == QLatin1String("-j") || name == QLatin1String("--jobs")) {
            const QString text = value();
            const auto jobs = ParseInt(text, 1, kMaxJobs);
            if (!jobs)
                throw UsageError(QStringLiteral("-j wants a number from 1 to %1 (got \"%2\")")
                                     .arg(kMaxJobs)
                                     .arg(text));
            options.jobs = *jobs;
        } else if (name == QLatin1String("--memory-limit")) {
            const QString text = value();
            const auto bytes = ParseMemorySize(text);
            if (!bytes)
                throw UsageError(QStringLiteral("--memory-limit wants a size above 0 in bytes or "
                                                "with K, M, G or T, like 4G or 512M (got \"%1\")")
                                     .arg(text));
            options.memoryLimit = *bytes;
        } else if (ParsePlanOption(name, value, options)) {
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(name));
        }
    }
    if (options.files.isEmpty()) throw UsageError(QStringLiteral("no file given"));
    CheckPlanOptions(options);
    // The summary row's contour perimeter needs the figures too.
    job.analyzeFigures = options.command == Command::Measure;
    if (!job.find && (job.threshold || job.excludeEdge))
        throw UsageError(QStringLiteral("%1 works with --find")
                             .arg(job.threshold ? QStringLiteral("--threshold")
                                                : QStringLiteral("--exclude-edge")));
    if (objectsGiven && job.find != FigureKind::Objects)
        throw UsageError(QStringLiteral("--objects works with --find objects"));
    // Set scale's length is the real one: on a drawing at 1:N the line is N times shorter.
    if (job.scaleLine && job.units) job.scaleLine->known.mapScale = job.units->mapScale;
    job.everyFigure = options.perFigure;
    if (job.scaleLine && job.dpiX)
        throw UsageError(QStringLiteral("--dpi and --scale-line both set the resolution; give "
                                        "one of them"));
    if (job.reference && (job.dpiX || job.scaleLine))
        throw UsageError(
            QStringLiteral("%1 sets the resolution from the photo's reference; "
                           "leave out %2")
                .arg(job.reference->kind == PhotoReference::Kind::Marks
                         ? QStringLiteral("--marks")
                         : QStringLiteral("--square"),
                     job.dpiX ? QStringLiteral("--dpi") : QStringLiteral("--scale-line")));
    if (!job.saveFilledAs.isEmpty() && options.files.size() > 1)
        throw UsageError(QStringLiteral("--save-filled takes exactly one input file (got %1)")
                             .arg(options.files.size()));
    return options;
}

QString UsageText()
{
    return QStringLiteral("Usage: arealyx-cli info [-j N] [--format F] FILE...\n"
                          "       arealyx-cli measure [options] FILE...\n"
                          "Try 'arealyx-cli --help' for more.\n");
}

QString HelpText()
{
    QString text = QStringLiteral(
        "Usage: arealyx-cli info [-j N] [--format F] FILE...\n"
        "       arealyx-cli measure [options] FILE...\n"
        "\n"
        "Measures figures on JPEG (.jpg), BMP (.bmp), PNG (.png), TIFF (.tif, .tiff) and\n"
        "PBM/PGM/PPM (.pbm, .pgm, .ppm, .pnm) scans and PDF pages (.pdf) by the same rules as\n"
        "the Arealyx window: the same resolution, posterize, fill and measurement, so the same\n"
        "numbers.\n"
        "\n"
        "Commands:\n"
        "  info       for each file: size in pixels, bits per pixel, the resolution the window\n"
        "             uses, the file's own resolution and where it came from\n"
        "  measure    opens each file as the window's Open does, fills from the seeds and\n"
        "             reports area, perimeter, height and width of the fill-coloured pixels\n"
        "\n"
        "Options of measure:\n"
        "  --seed X,Y            fill from picture pixel (X, Y) by colour, as a left click does;\n"
        "                        repeat for more figures, filled in the order given. Without a\n"
        "                        seed the fill-coloured pixels already in the file are measured\n"
        "  --border              fill up to the pen colour instead of by colour\n"
        "  --fill-color C        decimal 0x00BBGGRR as in arealyx.ini, or #RRGGBB\n"
        "                        (default 65280, green)\n"
        "  --pen-color C         the border colour of --border (default 0, black)\n"
        "  --unit U              unit of the results: cm (the default), mm or in, and for\n"
        "                        plans and maps m, km, ft, yd and mi\n"
        "  --dpi X[xY]           resolution in dots per inch instead of the file's\n"
        "  --scale-line X1,Y1,X2,Y2,LENGTH,UNIT\n"
        "                        set the resolution as the window's Set scale does: the line\n"
        "                        from (X1, Y1) to (X2, Y2) in picture pixels is LENGTH long in\n"
        "                        UNIT (any unit of --unit); rounded to whole dpi, halves to even.\n"
        "                        With --map-scale 1:N LENGTH is the real length, N times the\n"
        "                        line's on the paper. Not with --dpi\n"
        "  --marks WxHUNIT       straighten each photo first: four round dark marks at the\n"
        "                        corners of a W x H rectangle (W the side nearer to horizontal\n"
        "                        in the photo; one number for a square), in cm, mm or in, like\n"
        "                        17cm or 25x18cm. Only the inside of the rectangle is measured\n"
        "  --square SIDEUNIT     straighten each photo first from one dark, red or blue square\n"
        "                        of that side lying on the sheet, like 4cm; the square is painted\n"
        "                        over as paper. Not with --marks, --dpi or --scale-line. The\n"
        "                        straightened picture keeps the photo's detail: its resolution is\n"
        "                        the reference's longer side's pixels in the photo over its\n"
        "                        length, in whole dpi. A photo whose reference is not found\n"
        "                        fails with a message saying what was missing. info takes\n"
        "                        --marks and --square too and describes the straightened picture\n"
        "  --posterize auto|on|off\n"
        "                        posterize on opening; auto follows AutoPost in the window's\n"
        "                        settings (./arealyx.ini when there is one, else\n"
        "                        $XDG_CONFIG_HOME/arealyx/arealyx.ini) and is on without them\n"
        "                        (default auto)\n"
        "  --black-white         apply the black-and-white filter after opening\n"
        "  --save-filled OUT     save the filled picture as OUT (.jpg, .bmp or .png), with the\n"
        "                        file's resolution; one input file only\n"
        "  --per-figure          a row for every figure (a 4-connected region of the fill\n"
        "                        colour, numbered in reading order) instead of one per file\n"
        "  --min-area A          leave figures under A (in the unit squared) out of the\n"
        "                        per-figure rows; stderr says how many (default 0). With\n"
        "                        --find also the smallest figure found; the output says how\n"
        "                        many were left out as smaller\n"
        "  --find enclosed|objects\n"
        "                        find the figures without seeds and fill them before the\n"
        "                        seeds' fills: enclosed, every region of paper closed in by\n"
        "                        ink and off the picture's edge (plans, maps, line drawings);\n"
        "                        objects, every object darker (or lighter, see --objects) or\n"
        "                        more coloured than the paper, its holes left as holes (leaves,\n"
        "                        cut-outs, coins). Figures under 1 mm\u00B2 are dust and not\n"
        "                        found unless --min-area says otherwise\n"
        "  --threshold N         with --find: pixels of luma under N (0 to 255) are ink,\n"
        "                        instead of the automatic threshold (half-way between the\n"
        "                        paper's and the ink's levels, following the paper's light)\n"
        "  --exclude-edge        with --find objects: leave out objects touching the edge\n"
        "  --objects darker|lighter|auto\n"
        "                        with --find objects: the objects are darker than the paper\n"
        "                        (ink, leaves on white) or lighter (coins on dark cloth); auto\n"
        "                        takes as paper what holds most of the picture's border, or\n"
        "                        the larger part when the border is split (default auto). With\n"
        "                        lighter objects --threshold N finds luma above N\n"
        "\n"
        "Options of both:\n"
        "  --format text|csv|json  output (default text); csv and json use '.' decimals and\n"
        "                        full precision\n"
        "  -j N                  work on N files at once (default: one per core); the output\n"
        "                        keeps the order of the files\n"
        "  --memory-limit SIZE   memory the files at work may take together, like 4G or 512M\n"
        "                        (default: half of what the system has available); a file\n"
        "                        starts only when the size its header declares fits, and one\n"
        "                        larger than the whole limit runs alone\n"
        "  -h, --help            show this help\n"
        "  --version             show the version\n"
        "\n"
        "CSV columns: file, dpi_x, dpi_y, unit, area, perimeter, height, width,\n"
        "fill_pixel_count, edge_pixel_count, contour_perimeter. With --per-figure one table,\n"
        "a row per figure: file, dpi_x, dpi_y, unit, source (of the resolution), figure, area,\n"
        "perimeter (along the contour), height, width (between outer pixel edges), holes,\n"
        "hole_area, centroid_x, centroid_y, left, top, right, bottom (in pixels),\n"
        "fill_pixel_count, touches_edge; a file without figures keeps one row, its figure\n"
        "columns empty.\n"
        "\n"
        "A resolution that is probably a guess (none in the file, or 72 or 96 dpi on a picture\n"
        "over 2000 pixels) is flagged by info and warned about on stderr by measure.\n"
        "\n"
        "Exit status: 0 every file measured; 1 some file failed (one line on stderr names it,\n"
        "the others are still measured); 2 wrong usage.\n"
        "\n"
        "Example: the areas of a folder of scans, in square millimetres, into a spreadsheet:\n"
        "  arealyx-cli measure --seed 2480,3508 --unit mm --format csv scans/*.jpg > areas.csv\n");
    // The options for plans and maps go with the other options of measure.
    text.insert(text.indexOf(QLatin1String("\nOptions of both:")), PlanHelpText());
    return text;
}

QString VersionText()
{
    return QStringLiteral("arealyx-cli " AREALYX_VERSION "\n");
}

} // namespace arealyx::cli
