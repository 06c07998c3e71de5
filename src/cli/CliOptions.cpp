/*
 * Turns the command line into a CliOptions and writes the help from the same option table.
 * ParseArguments finds the row for each option and calls its parser, which writes through a shared
 * ParseState; a wrong value leaves by a UsageError. Rules between options, such as --dpi against
 * --scale-line, are mostly checked after the whole line is read, so the order of the options does
 * not matter to them. A new option therefore needs a row in the table and, if it depends on
 * others, a check at the end of ParseArguments.
 */
#include "cli/CliOptions.h"

#include "cli/OptionTable.h"
#include "cli/PlanOptions.h"

#include "core/batch/MemoryBudget.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>

namespace arealyx::cli {

namespace {

// Serves both as the limit and in the message of -j, so the two cannot drift apart.
constexpr int kMaxJobs = 1024;

// A whole decimal number in [min, max]; nullopt otherwise.
std::optional<int> ParseInt(const QString& text, int min, int max)
{
    // Ten digits are enough for INT_MAX, 2147483647, and cannot overflow the 64-bit conversion
    // below. 9999999999 passes the pattern and is then refused by the range check. A sign or a
    // decimal point does not match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < min || value > max) return std::nullopt;
    return int(value);
}

// Reads one point. Whether it lies on the picture cannot be told here, where no picture has been
// opened.
QPoint ParseSeed(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Empty parts are kept by split, so "120," has two parts and fails on the empty second one,
    // while "1,2,3" has three and fails on the count.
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
    // "300X150" is accepted as well. Keeping the empty parts makes "300x" a pair with a missing
    // number, which is refused, instead of a plain 300.
    const QStringList parts = text.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (parts.size() <= 2) {
        // Even an empty text splits into one empty part, so parts[0] exists.
        const auto x = ParseInt(parts[0], 1, INT_MAX);
        // One number serves both axes: "300" gives 300 by 300.
        const auto y = parts.size() == 2 ? ParseInt(parts[1], 1, INT_MAX) : x;
        if (x && y) {
            // Both fields are written together or not at all, which lets the later checks test
            // dpiX alone.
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
    // Two points, the length and its unit: "100,200,1100,200,10,cm" has six parts. Since the comma
    // separates the fields, a length with decimals needs a point, as in 10.5.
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
            // With both points the same, the line has no length in pixels to compare with the real
            // one. The fields are all well formed in this case, so it gets a message of its own.
            if (start == end)
                throw UsageError(QStringLiteral("--scale-line needs two different points "
                                                "(got \"%1\")")
                                     .arg(text));
            // The unit is stored as its index in LengthUnitNames. The map scale is left for the
            // end of ParseArguments, because --map-scale may still follow on the command line.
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
    // The groups are the width, the optional height and the unit: "25x18cm" gives 25, 18 and cm,
    // while "17cm" gives 17, an empty group and cm. No spaces are allowed, and a decimal point
    // needs digits on both sides.
    static const QRegularExpression marks(
        QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)(?:x([0-9]+(?:\\.[0-9]+)?))?(cm|mm|in)$"));
    // There is no height here, so the unit is group 2 and not group 3 as in the pattern for the
    // marks.
    static const QRegularExpression square(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)(cm|mm|in)$"));
    const bool isMarks = name == QLatin1String("--marks");
    // Both options fill the same field. A second reference, of either kind, is refused rather than
    // left to replace the first, and this is tested before the text is looked at.
    if (job.reference)
        throw UsageError(QStringLiteral("give one reference: --marks or --square, once"));
    const auto m = (isMarks ? marks : square).match(text);
    // The order sets unitIndex: cm is 0, mm is 1 and in is 2. The patterns let no other unit
    // through, so the lookup below always finds one.
    const QStringList units = {"cm", "mm", "in"};
    if (m.hasMatch()) {
        PhotoReference r;
        r.kind = isMarks ? PhotoReference::Kind::Marks : PhotoReference::Kind::Square;
        r.width = m.captured(1).toDouble();
        // A single number means a square rectangle, so "17cm" becomes 17 by 17; for --square the
        // height is the side again.
        r.height = isMarks && !m.captured(2).isEmpty() ? m.captured(2).toDouble() : r.width;
        r.unitIndex = int(units.indexOf(m.captured(isMarks ? 3 : 2)));
        // The patterns keep out a minus sign but not a zero: "0cm" or "25x0cm" matches and is
        // stopped here, falling through to the message about the form.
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

// Maps a word to its value, or throws a message that lists the words allowed. Callers name T
// themselves, since it cannot be deduced from a braced list. The comparison is exact, so "CSV" is
// not "csv".
template <class T>
T Choose(const QString& option, const QString& value,
         std::initializer_list<std::pair<const char*, T>> choices)
{
    // Collected during the search: when the loop ends without a match it has passed all the
    // choices, and "--format xml" is told "text|csv|json".
    QStringList names;
    for (const auto& [name, choice] : choices) {
        if (value == QLatin1String(name)) return choice;
        names << QLatin1String(name);
    }
    throw UsageError(QStringLiteral("%1 wants one of %2 (got \"%3\")")
                         .arg(option, names.join(QLatin1Char('|')), value));
}

// The colour options' parser: --fill-color or --pen-color by `name`.
void ParseColorOption(const QString& name, const QString& text, ParseState& state)
{
    const auto color = ParseColor(text);
    if (!color)
        throw UsageError(QStringLiteral("%1 wants a decimal 0x00BBGGRR number from 0 to "
                                        "16777215 or #RRGGBB (got \"%2\")")
                             .arg(name, text));
    // The name picks the field, and whatever is not --fill-color sets the pen. A third colour
    // option sharing this parser would need a case of its own.
    MeasureJob& job = state.options.job;
    (name == QLatin1String("--fill-color") ? job.fillColor : job.penColor) = *color;
}

// The names a row answers to.
bool Answers(const OptionRow& row, const QString& name)
{
    // A row without names is plain text for the help, so no argument may select it.
    if (row.names.isEmpty()) return false;
    // The names are stored as the help shows them, several in one string: "-q, --quiet" answers to
    // both. The alias is accepted but does not appear in the names column, like --jobs for -j.
    return row.alias == name || row.names.split(QStringLiteral(", ")).contains(name);
}

// Gives the first row that answers to the name, or null. The pointer stays good after the return
// because it points into the static table.
const OptionRow* FindOption(const QString& name)
{
    for (const OptionSection& section : OptionTable())
        for (const OptionRow& row : section.rows)
            if (Answers(row, name)) return &row;
    return nullptr;
}

// A row of --help: the names and value in a column of 24, the help beside and under it. Names
// that just fill the column keep their line with two spaces; longer ones have a line of their
// own.
QString HelpLines(const OptionRow& row)
{
    // Such a row is printed as it stands, without indent or added line end, so its text has to
    // bring both.
    if (row.names.isEmpty()) return row.help;
    constexpr int kColumn = 24;
    QString head = QStringLiteral("  ") + row.names;
    if (!row.placeholder.isEmpty()) head += QLatin1Char(' ') + row.placeholder;
    const QString indent(kColumn, QLatin1Char(' '));
    // "  --seed X,Y" has 12 characters and is padded to 24. "  --format text|csv|json" has exactly
    // 24, so without the two spaces its help would run straight into the names.
    if (head.size() < kColumn)
        head = head.leftJustified(kColumn);
    else if (head.size() == kColumn)
        head += QStringLiteral("  ");
    else
        head += QLatin1Char('\n') + indent;
    // Works on a copy, because replace changes the string in place and the row is const. The
    // indent after each line break puts the following lines of the help under the first.
    return head + QString(row.help).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent) +
           QLatin1Char('\n');
}

} // namespace

std::optional<Color> ParseColor(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    if (const auto m = hex.match(text); m.hasMatch()) {
        // Six hex digits fill 24 bits, so the top byte needs no mask after the shift. The order of
        // the bytes differs between the two forms: #00FF00 is 65280 in decimal, and #FF0000 is
        // 255, as red is the lowest byte there.
        const uint rgb = m.captured(1).toUInt(nullptr, 16);
        return RgbToColor(qRgb(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
    }
    // Colours above 0x00FFFFFF match no pixel, so they can only be a mistake here.
    return ParseInt(text, 0, 0x00FFFFFF);
}

const QList<OptionSection>& OptionTable()
{
    // Built on the first call and shared from then on, by the parser and the help alike. A row
    // gives the names, the placeholder of the value, the commands that take it, the parser, the
    // help and, if there is one, an alias. An empty placeholder marks an option without a value.
    static const QList<OptionSection> table = {
        {QStringLiteral("Options of measure"),
         {
             {"--seed", "X,Y", Takers::Measure,
              [](const QString&, const QString& text, ParseState& state) {
                  // Appended, so that repeated seeds keep the order in which they were given.
                  state.options.job.seeds << ParseSeed(text);
              },
              "fill from picture pixel (X, Y) by colour, as a left click does;\n"
              "repeat for more figures, filled in the order given. Without a\n"
              "seed the fill-coloured pixels already in the file are measured"},
             {"--border", "", Takers::Measure,
              [](const QString&, const QString&, ParseState& state) {
                  state.options.job.fillType = FillType::Border;
              },
              "fill up to the pen colour instead of by colour"},
             {"--fill-color", "C", Takers::Measure, ParseColorOption,
              "decimal 0x00BBGGRR as in arealyx.ini, or #RRGGBB\n"
              "(default 65280, green)"},
             {"--pen-color", "C", Takers::Measure, ParseColorOption,
              "the border colour of --border (default 0, black)"},
             {"--unit", "U", Takers::Measure,
              [](const QString&, const QString& text, ParseState& state) {
                  ParseUnitOption(text, state.options.job);
              },
              "unit of the results: cm (the default), mm or in, and for\n"
              "plans and maps m, km, ft, yd and mi"},
             {"--dpi", "X[xY]", Takers::Measure,
              [](const QString&, const QString& text, ParseState& state) {
                  ParseDpi(text, state.options.job);
              },
              "resolution in dots per inch instead of the file's"},
             {"--scale-line", "X1,Y1,X2,Y2,LENGTH,UNIT", Takers::Measure,
              [](const QString&, const QString& text, ParseState& state) {
                  ParseScaleLine(text, state.options.job);
              },
              "set the resolution as the window's Set scale does: the line\n"
              "from (X1, Y1) to (X2, Y2) in picture pixels is LENGTH long in\n"
              "UNIT (any unit of --unit); rounded to whole dpi, halves to even.\n"
              "With --map-scale 1:N LENGTH is the real length, N times the\n"
              "line's on the paper. Not with --dpi"},
             {"--marks", "WxHUNIT", Takers::Both,
              [](const QString& name, const QString& text, ParseState& state) {
                  ParseReference(name, text, state.options.job);
              },
              "straighten each photo first: four round dark marks at the\n"
              "corners of a W x H rectangle (W the side nearer to horizontal\n"
              "in the photo; one number for a square), in cm, mm or in, like\n"
              "17cm or 25x18cm. Only the inside of the rectangle is measured"},
             {"--square", "SIDEUNIT", Takers::Both,
              [](const QString& name, const QString& text, ParseState& state) {
                  ParseReference(name, text, state.options.job);
              },
              "straighten each photo first from one dark, red or blue square\n"
              "of that side lying on the sheet, like 4cm; the square is painted\n"
              "over as paper. Not with --marks, --dpi or --scale-line. The\n"
              "straightened picture keeps the photo's detail: its resolution is\n"
              "the reference's longer side's pixels in the photo over its\n"
              "length, in whole dpi. A photo whose reference is not found\n"
              "fails with a message saying what was missing. info takes\n"
              "--marks and --square too and describes the straightened picture"},
             {"--posterize", "auto|on|off", Takers::Measure,
              [](const QString& name, const QString& text, ParseState& state) {
                  // Auto is stored as a choice of its own and not settled here, as no settings are
                  // read while the arguments are parsed.
                  state.options.posterize =
                      Choose<PosterizeChoice>(name, text,
                                              {{"auto", PosterizeChoice::Auto},
                                               {"on", PosterizeChoice::On},
                                               {"off", PosterizeChoice::Off}});
              },
              "posterize on opening; auto follows AutoPost in the window's\n"
              "settings (./arealyx.ini when there is one, else\n"
              "$XDG_CONFIG_HOME/arealyx/arealyx.ini) and is on without them\n"
              "(default auto)"},
             {"--black-white", "", Takers::Measure,
              [](const QString&, const QString&, ParseState& state) {
                  state.options.job.blackWhite = true;
              },
              "apply the black-and-white filter after opening"},
             {"--save-filled", "OUT", Takers::Measure,
              [](const QString&, const QString& text, ParseState& state) {
                  state.options.job.saveFilledAs = text;
                  const auto saveFormat = PictureFileFormatOf(text);
                  // Two tests, since a name may have no known format at all or one that is known
                  // but cannot be saved. Failing here stops the run before a file has been
                  // measured.
                  if (!saveFormat || !IsSaveFormat(*saveFormat))
                      throw UsageError(
                          QStringLiteral("--save-filled wants a .jpg, .bmp or .png file name "
                                         "(got \"%1\")")
                              .arg(text));
              },
              "save the filled picture as OUT (.jpg, .bmp or .png), with the\n"
              "file's resolution; one input file only"},
             {"--overlay", "DIR", Takers::Measure,
              [](const QString&, const QString& text, ParseState& state) {
                  // "--overlay=" gets this far with an empty text, because a value was given, if
                  // an empty one.
                  if (text.isEmpty()) throw UsageError(QStringLiteral("--overlay wants a folder"));
                  state.options.overlayDir = text;
                  // The outlines are drawn on the picture as measured, so the job has to keep it.
                  // The flag also makes ParseArguments ask for the record of every figure, which
                  // the numbers need.
                  state.options.job.keepPicture = true;
              },
              "for each file measured, a PNG in DIR (made when missing) of\n"
              "the picture as measured: each figure's outline and holes, its\n"
              "number as in --per-figure, the photo's reference circled,\n"
              "polygons outlined, and a caption. Named after the file\n"
              "(leaf.jpg gives leaf.png; a second leaf gives leaf-2.png); a\n"
              "file that fails gets none"},
             {"--per-figure", "", Takers::Measure,
              [](const QString&, const QString&, ParseState& state) {
                  state.options.perFigure = true;
              },
              "a row for every figure (a 4-connected region of the fill\n"
              "colour, numbered in reading order) instead of one per file"},
             {"--min-area", "A", Takers::Measure,
              [](const QString&, const QString& text, ParseState& state) {
                  bool numeric = false;
                  const double area = text.toDouble(&numeric);
                  // Zero is allowed and leaves nothing out. A "nan" would pass the comparison with
                  // 0, since comparisons with it are false, so isfinite is needed to catch it.
                  if (!numeric || !std::isfinite(area) || area < 0)
                      throw UsageError(QStringLiteral("--min-area wants an area of 0 or more in "
                                                      "the unit squared, like 0.5 (got \"%1\")")
                                           .arg(text));
                  // One value goes to two fields because the option has two uses: leaving out
                  // per-figure rows and, with --find, setting the smallest figure found.
                  state.options.minArea = area;
                  state.options.job.minimumArea = area;
              },
              "leave figures under A (in the unit squared) out of the\n"
              "per-figure rows; stderr says how many (default 0). With\n"
              "--find also the smallest figure found; the output says how\n"
              "many were left out as smaller"},
             {"--find", "enclosed|objects", Takers::Measure,
              [](const QString& name, const QString& text, ParseState& state) {
                  state.options.job.find = Choose<FigureKind>(
                      name, text,
                      {{"enclosed", FigureKind::Enclosed}, {"objects", FigureKind::Objects}});
              },
              "find the figures without seeds and fill them before the\n"
              "seeds' fills: enclosed, every region of paper closed in by\n"
              "ink and off the picture's edge (plans, maps, line drawings);\n"
              "objects, every object darker (or lighter, see --objects) or\n"
              "more coloured than the paper, its holes left as holes (leaves,\n"
              "cut-outs, coins). Figures under 1 mm\u00B2 are dust and not\n"
              "found unless --min-area says otherwise"},
             {"--threshold", "N", Takers::Measure,
              [](const QString&, const QString& text, ParseState& state) {
                  state.options.job.threshold = ParseInt(text, 0, 255);
                  // Tests whether a number was read, not whether it is above zero: a threshold of
                  // 0 is valid.
                  if (!state.options.job.threshold)
                      throw UsageError(QStringLiteral("--threshold wants a luma from 0 to 255; "
                                                      "darker pixels are ink (got \"%1\")")
                                           .arg(text));
              },
              "with --find: pixels of luma under N (0 to 255) are ink,\n"
              "instead of the automatic threshold (half-way between the\n"
              "paper's and the ink's levels, following the paper's light)"},
             {"--exclude-edge", "", Takers::Measure,
              [](const QString&, const QString&, ParseState& state) {
                  state.options.job.excludeEdge = true;
              },
              "with --find objects: leave out objects touching the edge"},
             {"--objects", "darker|lighter|auto", Takers::Measure,
              [](const QString& name, const QString& text, ParseState& state) {
                  state.options.job.objects =
                      Choose<std::optional<ObjectTone>>(name, text,
                                                        {{"darker", ObjectTone::Darker},
                                                         {"lighter", ObjectTone::Lighter},
                                                         {"auto", std::nullopt}});
                  // "auto" stores an empty tone, which looks the same as the option not being
                  // given. This flag tells the two apart, so that "--objects auto" without --find
                  // objects can still be refused.
                  state.objectsGiven = true;
              },
              "with --find objects: the objects are darker than the paper\n"
              "(ink, leaves on white) or lighter (coins on dark cloth); auto\n"
              "takes as paper what holds most of the picture's border, or\n"
              "the larger part when the border is split (default auto). With\n"
              "lighter objects --threshold N finds luma above N"},
             {"--split", "", Takers::Measure,
              [](const QString&, const QString&, ParseState& state) {
                  state.options.job.split = true;
              },
              "with --find objects: count touching objects apart, split\n"
              "where they meet at a neck narrower than the smaller object;\n"
              "the one-pixel dividing line belongs to neither figure"},
         }},
        PlanOptionSection(),
        {QStringLiteral("Options of both"),
         {
             {"--format", "text|csv|json", Takers::Both,
              [](const QString& name, const QString& text, ParseState& state) {
                  state.options.format = Choose<OutputFormat>(name, text,
                                                              {{"text", OutputFormat::Text},
                                                               {"csv", OutputFormat::Csv},
                                                               {"json", OutputFormat::Json}});
              },
              "output (default text); csv and json use '.' decimals and\n"
              "full precision"},
             {"-j", "N", Takers::Both,
              [](const QString&, const QString& text, ParseState& state) {
                  const auto jobs = ParseInt(text, 1, kMaxJobs);
                  // "-j 0" is an error and not a way to ask for the default; for one per core the
                  // option is left out.
                  if (!jobs)
                      throw UsageError(QStringLiteral("-j wants a number from 1 to %1 (got \"%2\")")
                                           .arg(kMaxJobs)
                                           .arg(text));
                  state.options.jobs = *jobs;
              },
              "work on N files at once (default: one per core); the output\n"
              "keeps the order of the files",
              "--jobs"},
             {"--memory-limit", "SIZE", Takers::Both,
              [](const QString&, const QString& text, ParseState& state) {
                  const auto bytes = ParseMemorySize(text);
                  if (!bytes)
                      throw UsageError(QStringLiteral("--memory-limit wants a size above 0 in "
                                                      "bytes or with K, M, G or T, like 4G or "
                                                      "512M (got \"%1\")")
                                           .arg(text));
                  state.options.memoryLimit = *bytes;
              },
              "memory the files at work may take together, like 4G or 512M\n"
              "(default: half of what the system has available); a file\n"
              "starts only when the size its header declares fits, and one\n"
              "larger than the whole limit runs alone"},
             {"--progress", "", Takers::Both,
              [](const QString&, const QString&, ParseState& state) {
                  state.options.progress = true;
              },
              "show the files done, the rate and the time left on stderr\n"
              "whatever stderr is and however few the files: in place on a\n"
              "terminal, else a line a second for a log. Without it they\n"
              "show on a terminal for more than three files"},
             {"-q, --quiet", "", Takers::Both,
              [](const QString&, const QString&, ParseState& state) { state.options.quiet = true; },
              "no progress and no warnings or notes on stderr; a file that\n"
              "fails is still named there"},
             // Answered before the arguments are read, so they have no parser.
             {"-h, --help", "", Takers::Both, nullptr, "show this help"},
             {"--version", "", Takers::Both, nullptr, "show the version"},
         }},
    };
    return table;
}

CliOptions ParseArguments(const QStringList& arguments)
{
    CliOptions options;
    // A first pass, so that help and version win over mistakes elsewhere: "measure --bogus --help"
    // shows the help. It compares whole arguments and stops at "--", after which "--help" is a
    // file name.
    for (const QString& a : arguments) {
        if (a == QLatin1String("--")) break;
        // Returns the options as they were created, so the command keeps the initial value
        // CliOptions gives it; --version has to set its own.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return options;
        if (a == QLatin1String("--version")) {
            options.command = Command::Version;
            return options;
        }
    }
    // Must come before first(), which may not be called on an empty list.
    if (arguments.isEmpty()) throw UsageError(QStringLiteral("no command given"));
    // The command has to be the first argument. An option put before it is reported as an unknown
    // command.
    const QString& command = arguments.first();
    if (command == QLatin1String("info"))
        options.command = Command::Info;
    else if (command == QLatin1String("measure"))
        options.command = Command::Measure;
    else
        throw UsageError(
            QStringLiteral("unknown command \"%1\": use info or measure").arg(command));

    // The parsers write through this into the options that are checked and returned below. What
    // only the checks need, such as objectsGiven, stays in the state.
    ParseState state{options};
    bool filesOnly = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Files and options may be mixed in any order. A lone "-" counts as a file, and after "--"
        // so does a name that starts with a dash.
        if (filesOnly || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            options.files << arg;
            continue;
        }
        // Reached for the first "--" alone: filesOnly is tested earlier, so a second one is taken
        // as a file.
        if (arg == QLatin1String("--")) {
            filesOnly = true;
            continue;
        }
        // "--name=value", "-jN" and "-j N" are all accepted.
        QString name = arg;
        std::optional<QString> inlineValue;
        // Splits at the first "=", so "--save-filled=a=b.png" has the value "a=b.png". The short
        // form does not use the sign: "-j=4" is read as -j with the value "=4", which its parser
        // refuses.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('='));
            arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            inlineValue = arg.mid(eq + 1);
        } else if (arg.startsWith(QLatin1String("-j")) && arg.size() > 2) {
            // "-j8" becomes the name -j and the value 8, the same as "-j 8".
            name = QStringLiteral("-j");
            inlineValue = arg.mid(2);
        }
        const OptionRow* row = FindOption(name);
        // The rows of help and version have no parser. The first pass has dealt with their plain
        // forms, but "--help=x" still finds its row here and must not reach the call of a null
        // parser.
        if (!row || !row->parse) throw UsageError(QStringLiteral("unknown option %1").arg(name));
        // The option is known at this point, so the message can say where it belongs instead of
        // calling it unknown.
        if (options.command == Command::Info && row->takers == Takers::Measure)
            throw UsageError(QStringLiteral("%1 is an option of measure, not of info").arg(name));
        if (row->placeholder.isEmpty()) {
            // Tests that a value is there, not that it has text, so "--border=" is refused too.
            if (inlineValue) throw UsageError(QStringLiteral("%1 takes no value").arg(name));
            row->parse(name, {}, state);
        } else if (inlineValue) {
            row->parse(name, *inlineValue, state);
        } else if (i + 1 < arguments.size()) {
            // The next argument is the value whatever it looks like, even with a leading dash.
            // Moving i on keeps it from being read again as a file or an option.
            row->parse(name, arguments[++i], state);
        } else {
            throw UsageError(QStringLiteral("%1 needs a value").arg(name));
        }
    }
    // The checks from here on need the whole line, because an option may come before or after the
    // one it depends on.
    if (options.files.isEmpty()) throw UsageError(QStringLiteral("no file given"));
    MeasureJob& job = options.job;
    CheckPlanOptions(job, options.perFigure);
    // The summary row's contour perimeter needs the figures too.
    job.analyzeFigures = options.command == Command::Measure;
    // An optional holding 0 counts as set, so "--threshold 0" without --find is refused like any
    // other. When both options are given, the message names --threshold.
    if (!job.find && (job.threshold || job.excludeEdge))
        throw UsageError(QStringLiteral("%1 works with --find")
                             .arg(job.threshold ? QStringLiteral("--threshold")
                                                : QStringLiteral("--exclude-edge")));
    // An empty find also differs from Objects, so this covers both a missing --find and "--find
    // enclosed".
    if (state.objectsGiven && job.find != FigureKind::Objects)
        throw UsageError(QStringLiteral("--objects works with --find objects"));
    if (job.split && job.find != FigureKind::Objects)
        throw UsageError(QStringLiteral("--split works with --find objects"));
    // Set scale's length is the real one: on a drawing at 1:N the line is N times shorter.
    if (job.scaleLine && job.units) job.scaleLine->known.mapScale = job.units->mapScale;
    // The numbers on a picture of the outlines need every figure's record.
    job.everyFigure = options.perFigure || job.keepPicture;
    // dpiX stands for both axes, since ParseDpi sets the two together.
    if (job.scaleLine && job.dpiX)
        throw UsageError(QStringLiteral("--dpi and --scale-line both set the resolution; give "
                                        "one of them"));
    // The check above has ruled out --dpi and --scale-line together, so at most one of them is set
    // here and the message can name it.
    if (job.reference && (job.dpiX || job.scaleLine))
        throw UsageError(
            QStringLiteral("%1 sets the resolution from the photo's reference; "
                           "leave out %2")
                .arg(job.reference->kind == PhotoReference::Kind::Marks
                         ? QStringLiteral("--marks")
                         : QStringLiteral("--square"),
                     job.dpiX ? QStringLiteral("--dpi") : QStringLiteral("--scale-line")));
    if (options.progress && options.quiet)
        throw UsageError(QStringLiteral("--progress and --quiet contradict each other; give one"));
    // All the input files would be saved under the one name. This has to wait for the end of the
    // loop, when the number of files is known.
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
        "             reports area, perimeter, height and width of the fill-coloured pixels\n");
    // The options come from the table the parser uses, so a new row appears here by itself. The
    // commands above and the columns and exit statuses below are written by hand and have to be
    // kept in step with the program.
    for (const OptionSection& section : OptionTable()) {
        text += QLatin1Char('\n') + section.heading + QStringLiteral(":\n");
        for (const OptionRow& row : section.rows)
            text += HelpLines(row);
        // Added as it stands, so a footer has to bring its own line ends.
        text += section.footer;
    }
    text += QStringLiteral(
        "\n"
        "CSV columns: file, dpi_x, dpi_y, unit, area, perimeter, height, width,\n"
        "fill_pixel_count, edge_pixel_count, contour_perimeter. With --per-figure one table,\n"
        "a row per figure: file, dpi_x, dpi_y, unit, source (of the resolution), figure, area,\n"
        "perimeter (along the contour), height, width (between outer pixel edges), holes,\n"
        "hole_area, centroid_x, centroid_y, left, top, right, bottom (in pixels),\n"
        "fill_pixel_count, touches_edge, then the shape: feret_max, feret_angle, feret_min,\n"
        "major_axis, minor_axis, orientation (degrees counter-clockwise from the x axis),\n"
        "convex_area, solidity, circularity, aspect_ratio, equivalent_diameter; a file\n"
        "without figures keeps one row, its figure columns empty.\n"
        "\n"
        "A resolution that is probably a guess (none in the file, or 72 or 96 dpi on a picture\n"
        "over 2000 pixels) is flagged by info and warned about on stderr by measure.\n"
        "\n"
        "Exit status: 0 every file measured; 1 some file failed (one line on stderr names it,\n"
        "the others are still measured); 2 wrong usage; 130 or 143 interrupted by SIGINT\n"
        "(Ctrl+C) or SIGTERM: no further file starts, the output is closed so it parses and\n"
        "stderr says how many files were done.\n"
        "\n"
        "Example: the areas of a folder of scans, in square millimetres, into a spreadsheet:\n"
        "  arealyx-cli measure --seed 2480,3508 --unit mm --format csv scans/*.jpg > areas.csv\n");
    return text;
}

QString VersionText()
{
    // QStringLiteral takes a literal and not a variable, so AREALYX_VERSION must be a macro that
    // gives a quoted string.
    return QStringLiteral("arealyx-cli " AREALYX_VERSION "\n");
}

} // namespace arealyx::cli
