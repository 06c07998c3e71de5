// arealyx-cli run as a process against the window's own steps: open, posterize, clicks, Calculate.
#include "cli/RunCli.h"
#include "core/PhotoFixtures.h"
#include "core/PictureFixtures.h"

#include "cli/BatchRunner.h"

#include "core/NumberFormat.h"
#include "core/file/OpenFile.h"
#include "core/image/BmpFile.h"
#include "core/image/Filters.h"
#include "core/image/PictureFile.h"
#include "core/image/PngFile.h"
#include "core/measure/Figures.h"
#include "core/measure/FloodFill.h"
#include "core/measure/Measurement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <numeric>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace arealyx;
using namespace fixtures;

namespace {

// The drawing measures 120 by 100 pixels, which leaves white paper round both shapes. The square
// ring covers x 30 to 89 and y 20 to 79, so a figure never meets the picture's edge. A change here
// also touches the seeds and scale lines that other tests spell out as text, such as "60,50".
constexpr int kW = 120;
constexpr int kH = 100;
// The centre of both shapes, so a click here lands inside whichever was drawn. Tests that build
// their arguments by hand write the same point as "60,50", and the two must stay in step.
const QPoint kCentre(60, 50);

enum class Shape { Square, Disk };

// True on the contour, which is three pixels thick. The bounds are half open: the square's outer
// edge runs from 30 to 89, its inside from 33 to 86. For the disk the squared distance from the
// centre runs from 625 to 783, so no step to a neighbouring pixel, even a diagonal one, gets from
// the inside to the paper without landing on black.
bool InRing(Shape shape, int x, int y)
{
    if (shape == Shape::Square) {
        const bool outer = x >= 30 && x < 90 && y >= 20 && y < 80;
        const bool inner = x >= 33 && x < 87 && y >= 23 && y < 77;
        return outer && !inner;
    }
    const int d2 = (x - kCentre.x()) * (x - kCentre.x()) + (y - kCentre.y()) * (y - kCentre.y());
    return d2 >= 25 * 25 && d2 < 28 * 28;
}

// True for the pixels the contour encloses. Its limits must equal the inner limits of InRing(), or
// a pixel would belong to both or to neither. On the disk's middle row, x = 84 gives 24 * 24 = 576
// and is inside, while x = 85 gives 625 and is already the ring.
bool Inside(Shape shape, int x, int y)
{
    if (shape == Shape::Square) return x >= 33 && x < 87 && y >= 23 && y < 77;
    const int d2 = (x - kCentre.x()) * (x - kCentre.x()) + (y - kCentre.y()) * (y - kCentre.y());
    return d2 < 25 * 25;
}

// A drawn contour: a black ring on white paper; the inside takes `insideColour`.
Picture Drawing(Shape shape, QRgb insideColour = qRgb(255, 255, 255))
{
    Picture p;
    // This QImage constructor leaves the pixels uninitialised, so the loop below has to write the
    // whole picture, paper included.
    p.pixels = QImage(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            p.pixels.setPixel(x, y,
                              InRing(shape, x, y)   ? qRgb(0, 0, 0)
                              : Inside(shape, x, y) ? insideColour
                                                    : qRgb(255, 255, 255));
    return p;
}

// Counts by geometry alone, without a picture, a fill or the measuring code, which makes it an
// independent yardstick for them. The bool adds 0 or 1. For the square, Inside gives 54 * 54 =
// 2916 and InRing gives 60 * 60 - 2916 = 684.
qint64 Count(Shape shape, bool (*in)(Shape, int, int))
{
    qint64 n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            n += in(shape, x, y);
    return n;
}

// A file of the drawing whose resolution comes from the named place.
QByteArray FileBytes(const Picture& drawing, const QString& source)
{
    // The names compared here are also the ones `info` reports as "source", so
    // sameNumbersAsTheWindow() uses one string both to build the file and to check the answer. A
    // name that matches none of them falls through to the JPEG without a resolution at the end;
    // "default" works that way.
    if (source == "BMP header")
        return Encode([&](QIODevice& out) { WriteBmpPicture(drawing, out, 300, 300); });
    if (source == "PNG pHYs")
        return Encode([&](QIODevice& out) { WritePngPicture(drawing, out, 600, 600); });
    if (source == "JFIF density")
        return Encode([&](QIODevice& out) { WriteJpegPicture(drawing, out, 200, 200); });
    // Starts from a JPEG without the JFIF segment, so that its density cannot answer in place of
    // EXIF or of the default. This is the base for the last two sources.
    const QByteArray bare =
        WithoutJfif(Encode([&](QIODevice& out) { WriteJpegPicture(drawing, out, 0, 0); }));
    // Offset 2 is right behind the two-byte start marker that opens a JPEG, where an application
    // segment may stand. Tags 282 and 283 are TIFF's horizontal and vertical resolution, both
    // written as the fraction 150/1, which is the 150 dpi the "EXIF" rows expect.
    if (source == "EXIF")
        return InsertAt(
            bare, 2, ExifSegment(Tiff(false).Rational(282, 150, 1).Rational(283, 150, 1).Build()));
    return bare;
}

// What one run asks for, spelt both as the window's steps and as the program's arguments.
struct Request {
    // With no seeds nothing is clicked, and the fill-coloured pixels already in the file are
    // measured. The order of the points matters, since both sides fill in that order. The tests
    // initialise this struct by position, as in {{kCentre}, false, kUnitMillimetres, 300, 150}, so
    // a new field belongs at the end.
    QList<QPoint> seeds;
    bool border = false;
    int unit = kUnitCentimetres;
    int dpiX = 0; // 0: the file's
    int dpiY = 0;
    bool posterize = true;
    bool blackWhite = false;

    QStringList Arguments() const
    {
        // Spells the request without the file, which the caller appends. Posterize is stated even
        // when it has its default, so that the run does not depend on a settings file. JSON is
        // asked for because JsonRecords() and Fields() read the answer.
        QStringList a = {"measure", "--format", "json", "--posterize", posterize ? "on" : "off"};
        for (QPoint s : seeds)
            a << "--seed" << QStringLiteral("%1,%2").arg(s.x()).arg(s.y());
        if (border) a << "--border";
        // The unit is the index into this list, so the unit constants have to count 0, 1, 2 in the
        // order cm, mm, in. csvAndTextAgreeWithJson() leans on the same order when it passes 1 for
        // millimetres.
        a << "--unit" << QStringList{"cm", "mm", "in"}[unit];
        // Only dpiX decides whether the option is given, and both values then go out together, for
        // example "300x150". A request should therefore set both or neither.
        if (dpiX > 0) a << "--dpi" << QStringLiteral("%1x%2").arg(dpiX).arg(dpiY);
        if (blackWhite) a << "--black-white";
        return a;
    }
};

// What the window's route yields: the resolution actually used, the raw pixel counts and the
// figures computed from them. The counts are kept beside the results so that a test can tell a
// wrong fill from a wrong conversion.
struct WindowNumbers {
    int dpiX = 0;
    int dpiY = 0;
    FillScan scan;
    MeasureResults results;
};

// Open (with the automatic posterize), the filter, the left clicks, Calculate.
WindowNumbers AsTheWindowDoes(const QString& path, const Request& r)
{
    // Does the steps in process, on the core functions. The filters have to come before the fills,
    // since a fill decides by the colours it finds, and each seed works on the pixels the earlier
    // ones have changed. The scan comes last and counts lime over the whole picture, whoever put
    // it there.
    OpenedPicture opened = OpenPictureFile(path);
    if (r.posterize) ApplyPosterizeRule(opened.picture);
    if (r.blackWhite) BlackWhite(opened.picture);
    for (QPoint seed : r.seeds)
        FloodFill(opened.picture.pixels, seed, kLime,
                  r.border ? FillType::Border : FillType::Surface, kBlack);
    WindowNumbers n;
    // A requested value wins over the file's, axis by axis, and 0 means that none was requested.
    // The resolution changes only the computed lengths and areas; the pixel counts from the scan
    // stay the same.
    n.dpiX = r.dpiX > 0 ? r.dpiX : opened.resolution.dpiX;
    n.dpiY = r.dpiY > 0 ? r.dpiY : opened.resolution.dpiY;
    n.scan = ScanFillPixels(opened.picture.pixels, kLime);
    n.results = ComputeResults(n.scan, r.unit, n.dpiX, n.dpiY);
    return n;
}

// Doubles as text that reads back exactly, so a failed comparison shows both values.
QString Exact(double v)
{
    // Seventeen significant digits tell any two different doubles apart: 0.1 becomes
    // 0.10000000000000001. Comparing these texts is thus an exact comparison, without the
    // tolerance QCOMPARE applies to doubles.
    return QString::number(v, 'g', 17);
}

QJsonArray JsonRecords(const QByteArray& out)
{
    // Only warns here, since QCOMPARE returns without a value and so cannot be used in a function
    // that returns one. Output that is not an array comes back as an empty array, and the caller's
    // next check on size or values is what fails.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        qWarning("not a JSON array: %s (%s)", qPrintable(error.errorString()), out.constData());
    return doc.array();
}

// Expects the nine texts in the order Fields() gives them. Index 2, the unit, is not compared here
// and is left to the caller. A failure returns from this helper alone: the test is marked as
// failed, but the lines after the call still run.
void CompareNumbers(const QStringList& got, const WindowNumbers& want)
{
    // Has to come first, as the lines below index up to 8.
    QCOMPARE(got.size(), 9);
    QCOMPARE(got[0], QString::number(want.dpiX));
    QCOMPARE(got[1], QString::number(want.dpiY));
    QCOMPARE(Exact(got[3].toDouble()), Exact(want.results.AreaValue));
    QCOMPARE(Exact(got[4].toDouble()), Exact(want.results.PerimeterValue));
    QCOMPARE(Exact(got[5].toDouble()), Exact(want.results.HeightValue));
    QCOMPARE(Exact(got[6].toDouble()), Exact(want.results.WidthValue));
    // The counts arrive as text from Exact(), whose 'g' format with 17 digits writes whole numbers
    // below 10^17 without an exponent, so toLongLong() can read them back.
    QCOMPARE(got[7].toLongLong(), want.scan.FillPixelCount);
    QCOMPARE(got[8].toLongLong(), want.scan.EdgePixelCount);
}

// A JSON record's fields in the order of the CSV columns after "file".
QStringList Fields(const QJsonObject& o)
{
    QStringList f;
    for (const char* key : {"dpi_x", "dpi_y", "unit", "area", "perimeter", "height", "width",
                            "fill_pixel_count", "edge_pixel_count"}) {
        const QJsonValue v = o.value(QLatin1String(key));
        // The unit is the text among these values; the rest are numbers and go through Exact(). A
        // missing key gives an undefined value, which shows up here as "0" and not as a shorter
        // list, so it is caught by comparing values and not by the size.
        f << (v.isString() ? v.toString() : Exact(v.toDouble()));
    }
    return f;
}

} // namespace

// Lets the test table hold a Request as a column type and hand it back through QFETCH. The macro
// has to stand at global scope, hence after the unnamed namespace is closed and before the first
// use in the class.
Q_DECLARE_METATYPE(Request)

class CliTest : public QObject {
    Q_OBJECT
private:
    // One folder for the whole class, removed together with the object. Tests keep their files
    // apart by name; a new test should pick a name that is not taken, because
    // sameNumbersAsTheWindow_data() and others refer back to files by name.
    QTemporaryDir dir_;

    // Writes a drawing with a white inside and returns its path. `source` is one of the names
    // FileBytes() knows. The extension in `name` is the caller's to choose and should fit the
    // format that source produces.
    QString File(const QString& name, Shape shape, const QString& source)
    {
        return WriteFile(dir_, name, FileBytes(Drawing(shape), source));
    }

private slots:
    // Sixteen rows: both shapes with the five places a resolution can come from, then six rows
    // that each vary the request. The loop has to run first, because the later rows reuse "square
    // BMP header.bmp" and "disk JFIF density.jpg", which it writes.
    void sameNumbersAsTheWindow_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("dpi"); // the window's fields after opening
        QTest::addColumn<Request>("request");
        QTest::addColumn<qint64>("exactCount"); // -1 where JPEG blurs the contour

        // A single click in the middle with the defaults otherwise: surface fill, centimetres, the
        // file's resolution, posterize on.
        const Request click{{kCentre}};
        // The dpi pairs repeat what FileBytes() puts into each file, and 100 by 100 for the file
        // that states nothing. They have to be changed together with it.
        const struct {
            const char* source;
            const char* extension;
            QList<int> dpi;
        } sources[] = {{"BMP header", "bmp", {300, 300}},
                       {"PNG pHYs", "png", {600, 600}},
                       {"JFIF density", "jpg", {200, 200}},
                       {"EXIF", "jpg", {150, 150}},
                       {"default", "jpg", {100, 100}}};
        for (Shape shape : {Shape::Square, Shape::Disk}) {
            const char* shapeName = shape == Shape::Square ? "square" : "disk";
            for (const auto& s : sources) {
                const QString path =
                    File(QStringLiteral("%1 %2.%3").arg(shapeName, s.source, s.extension), shape,
                         s.source);
                // BMP and PNG keep the pixels as drawn, so the fill must equal the geometric
                // count. JPEG changes pixels near the contour, so there is no exact number to
                // demand, and -1 turns that check off in the test.
                const qint64 exact =
                    QLatin1String(s.extension) != "jpg" ? Count(shape, Inside) : -1;
                QTest::addRow("%s, %s", shapeName, s.source)
                    << path << s.source << s.dpi << click << exact;
            }
        }
        const QString square = dir_.filePath("square BMP header.bmp");
        const QString disk = dir_.filePath("disk JFIF density.jpg");
        const qint64 inside = Count(Shape::Square, Inside);
        const QList<int> bmpDpi{300, 300};
        QTest::newRow("fill by border")
            << square << "BMP header" << bmpDpi << Request{{kCentre}, true} << inside;
        // The second click, at 2,2, fills the paper outside as well. What stays unfilled is the
        // ring: 120 * 100 - 684 = 11316 pixels.
        QTest::newRow("inside and outside, in order")
            << square << "BMP header" << bmpDpi << Request{{kCentre, {2, 2}}}
            << qint64(kW * kH) - Count(Shape::Square, InRing);
        // Resolutions that differ between the axes would show a mix-up of horizontal and vertical
        // in the lengths. The count is still 2916, as the resolution does not touch the pixels.
        QTest::newRow("mm at 300 x 150 dpi")
            << square << "BMP header" << bmpDpi
            << Request{{kCentre}, false, kUnitMillimetres, 300, 150} << inside;
        // The two zeros leave the resolution to the file, and the last value turns posterize off,
        // so the fill meets the JPEG's own shades.
        QTest::newRow("inches, not posterized")
            << disk << "JFIF density" << QList<int>{200, 200}
            << Request{{kCentre}, false, kUnitInches, 0, 0, false} << qint64(-1);
        QTest::newRow("black and white first")
            << disk << "JFIF density" << QList<int>{200, 200}
            << Request{{kCentre}, false, kUnitCentimetres, 0, 0, true, true} << qint64(-1);
        // A picture filled and saved earlier: no click, its fill-coloured pixels are measured.
        const QString filled =
            WriteFile(dir_, "filled.bmp", Encode([](QIODevice& out) {
                          WriteBmpPicture(Drawing(Shape::Disk, ColorToRgb(kLime)), out, 300, 300);
                      }));
        // An empty request has no seed, so neither side fills. The pixels drawn in lime inside the
        // ring are counted straight from the file.
        QTest::newRow("no seed: filled in the file")
            << filled << "BMP header" << bmpDpi << Request{} << Count(Shape::Disk, Inside);
    }
    void sameNumbersAsTheWindow()
    {
        QFETCH(QString, path);
        QFETCH(QString, source);
        QFETCH(QList<int>, dpi);
        QFETCH(Request, request);
        QFETCH(qint64, exactCount);

        // Asks `info` first, so that a misread resolution is reported as such and not as a wrong
        // area further down.
        const Run info = RunCli({"info", "--format", "json", path});
        QCOMPARE(info.exitCode, 0);
        const QJsonObject about = JsonRecords(info.out).at(0).toObject();
        QCOMPARE(about.value("source").toString(), source);
        // Only the picture without a resolution of its own measures at a guess.
        const bool guessed = source == "default";
        QCOMPARE(about.value("resolution_warning").toBool(), guessed);
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // the macro's arguments.
        QCOMPARE((QList<int>{about.value("dpi_x").toInt(), about.value("dpi_y").toInt()}), dpi);
        QCOMPARE(about.value("width").toInt(), kW);
        QCOMPARE(about.value("height").toInt(), kH);

        // The expected values come from the core, run in this process on the same file. The exact
        // count then ties that side to the geometry, so an error shared by the core and the
        // program cannot pass unnoticed in the rows that have one.
        const WindowNumbers want = AsTheWindowDoes(path, request);
        if (exactCount >= 0) QCOMPARE(want.scan.FillPixelCount, exactCount);
        // Without this, a fill that did nothing would compare equal as zero on both sides. It also
        // guards the JPEG rows, which have no exact count.
        QVERIFY(want.scan.FillPixelCount > 0);

        const Run run = RunCli(request.Arguments() << path);
        QCOMPARE(run.exitCode, 0);
        const bool ownResolution = request.dpiX > 0;
        // The fill of the paper round the square reaches every edge: said, and counted still.
        const bool outside = request.seeds.contains(QPoint(2, 2));
        // Compares the whole of stderr, so an unexpected extra message fails too. The guess is
        // tested first, but the order does not matter for these rows: the files without a
        // resolution have just the click in the middle, and the click at 2,2 is made on a BMP that
        // states 300 dpi.
        QCOMPARE(QString::fromUtf8(run.err),
                 guessed && !ownResolution
                     ? "arealyx-cli: " + path +
                           ": warning: Not in the file: 100 dpi assumed (probably not the "
                           "drawing's scale; give --dpi or --scale-line)\n"
                 : outside ? "arealyx-cli: " + path +
                                 ": warning: the fill from 2,2: The fill reached every edge of the "
                                 "picture: the contour is open or the figure has the paper's "
                                 "colour. Close the contour with the pen, or undo and fill by "
                                 "border.\n"
                           : QString());
        const QJsonArray records = JsonRecords(run.out);
        QCOMPARE(records.size(), 1);
        const QJsonObject got = records.at(0).toObject();
        QCOMPARE(got.value("file").toString(), path);
        // Checked here because CompareNumbers() passes over the unit. The list is indexed the same
        // way as in Request::Arguments().
        QCOMPARE(got.value("unit").toString(), (QStringList{"cm", "mm", "in"}[request.unit]));
        CompareNumbers(Fields(got), want);
    }

    // CSV rows carry the same numbers as JSON, the text lines the window's own field texts.
    void csvAndTextAgreeWithJson()
    {
        // The second name holds a comma and quotes, so it can only come through CSV if the field
        // is quoted and its quotes are doubled.
        const QStringList files = {File("a.bmp", Shape::Square, "BMP header"),
                                   File("b, \"quoted\".jpg", Shape::Disk, "EXIF")};
        const QStringList common = {"measure", "--posterize", "on", "--seed",
                                    "60,50",   "--unit",      "mm"};
        // Copies `common` before appending; `<<` changes the list it is applied to, and the next
        // two runs need it unaltered.
        const Run json = RunCli(QStringList(common) << "--format"
                                                    << "json" << files);
        const Run csv = RunCli(QStringList(common) << "--format"
                                                   << "csv" << files);
        const Run text = RunCli(QStringList(common) << files);
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(csv.exitCode, 0);
        QCOMPARE(text.exitCode, 0);

        const QJsonArray records = JsonRecords(json.out);
        QCOMPARE(records.size(), 2);
        const QStringList lines = QString::fromUtf8(csv.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], "file,dpi_x,dpi_y,unit,area,perimeter,height,width,fill_pixel_count,"
                           "edge_pixel_count,contour_perimeter");
        QCOMPARE(lines[1].section(',', 0, 0), files[0]);
        // The expected cell is the path in quotes with its inner quotes doubled, so "quoted"
        // appears as ""quoted"" in the row.
        QVERIFY2(lines[2].startsWith('"' + QString(files[1]).replace("\"", "\"\"") + "\","),
                 qPrintable(lines[2]));
        const QStringList textLines = QString::fromUtf8(text.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(textLines.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // A plain split also cuts the quoted name at its comma, so the second row falls into
            // more pieces than the header has columns. The fields are therefore counted from the
            // end: the last is contour_perimeter, and the nine before it match Fields(). With 11
            // pieces that is mid(1, 9), with 12 it is mid(2, 9).
            const QStringList columns = lines[i + 1].split(',');
            QStringList row;
            // No locale commas: every number reads back in the C locale.
            for (const QString& field : columns.mid(columns.size() - 10, 9)) {
                bool ok = false;
                const double value = field.toDouble(&ok);
                // The unit does not parse as a number and is kept as it is. The numbers pass
                // through Exact(), so a CSV text that is written differently but reads as the same
                // double still matches the JSON.
                row << (ok ? Exact(value) : field);
            }
            QCOMPARE(row.size(), 9);
            QCOMPARE(row[2], "mm");
            QCOMPARE(row, Fields(records.at(i).toObject()));
            const WindowNumbers want = AsTheWindowDoes(files[i], Request{{kCentre}, false, 1});
            QVERIFY2(textLines[i].contains("area " + FormatGeneral(want.results.AreaValue, '.') +
                                           " mm\u00B2"),
                     qPrintable(textLines[i]));
        }
    }

    // info flags a guessed resolution in every format; a file with its own is not flagged.
    void infoWarning_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("guessed"); // what the line of the guessed file holds
        QTest::addColumn<QString>("stated");
        // The expected pieces end where the format ends the line, so the text row includes the
        // line break. infoWarning() splits the output into lines and puts that break back before
        // it compares.
        QTest::newRow("text") << "text"
                              << "; warning: Not in the file: 100 dpi assumed ("
                              << " x 300 dpi)\n";
        QTest::newRow("csv") << "csv"
                             << ",default,true"
                             << ",BMP header,false";
        QTest::newRow("json") << "json"
                              << "\"resolution_warning\":true"
                              << "\"resolution_warning\":false";
    }
    void infoWarning()
    {
        QFETCH(QString, format);
        QFETCH(QString, guessed);
        QFETCH(QString, stated);
        const QString bare = File("warn bare.jpg", Shape::Square, "default");
        const QString bmp = File("warn stated.bmp", Shape::Square, "BMP header");
        const Run run = RunCli({"info", "--format", format, bare, bmp});
        QCOMPARE(run.exitCode, 0);
        // For `info` the guess is part of the answer and appears in the row on stdout; stderr
        // stays empty.
        QCOMPARE(run.err, QByteArray());
        QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
        // Keeps the two rows about files by a piece of their names, "warn " with its space. That
        // drops the CSV header, whose "resolution_warning" has no space there, and whatever lines
        // JSON puts round the records.
        lines.removeIf([](const QString& l) { return !l.contains("warn "); });
        QCOMPARE(lines.size(), 2);
        QVERIFY2((lines[0] + '\n').contains(guessed), qPrintable(lines[0]));
        QVERIFY2((lines[1] + '\n').contains(stated), qPrintable(lines[1]));
        // The colon and space matter: a JSON line for the stated file holds
        // "resolution_warning":false, which has a quote after the word and so does not match.
        QVERIFY2(!lines[1].contains("warning: "), qPrintable(lines[1]));
        if (format == "csv")
            QVERIFY(run.out.startsWith("file,width,height,bits_per_pixel,dpi_x,dpi_y,file_dpi_x,"
                                       "file_dpi_y,source,resolution_warning\n"));
    }

    // --scale-line sets the resolution as Set scale does: 60 pixels across the square's outer
    // edge are 2.54 cm, so 60 dpi both ways, and the file's guess is no longer warned about.
    void scaleLine()
    {
        // Starts from the file that would be taken as 100 dpi, so the numbers can only agree if
        // the line has replaced the guess.
        const QString bare = File("scaled bare.jpg", Shape::Square, "default");
        const Run run = RunCli({"measure", "--format", "json", "--posterize", "on", "--seed",
                                "60,50", "--scale-line", "30,20,90,20,2.54,cm", bare});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QJsonObject got = JsonRecords(run.out).at(0).toObject();
        CompareNumbers(Fields(got),
                       AsTheWindowDoes(bare, Request{{kCentre}, false, kUnitCentimetres, 60, 60}));
        // The line is well formed and fails only against this picture, which is 120 pixels wide
        // while the line ends at x = 900. That makes it a failure of the file, exit code 1, and
        // not wrong usage with exit code 2.
        const Run outside = RunCli({"measure", "--scale-line", "30,20,900,20,1,in", bare});
        QCOMPARE(outside.exitCode, 1);
        QVERIFY2(outside.err.contains("outside the picture"), outside.err.constData());
    }

    // A file that cannot be read costs its own row and nothing else: the others are measured, the
    // rows keep the order of the arguments, and the exit code is 1.
    void badFileAmongGoodOnes()
    {
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << File(QStringLiteral("good%1.bmp").arg(i), i % 2 ? Shape::Disk : Shape::Square,
                          "BMP header");
        const QString bad = WriteFile(dir_, "bad.jpg", QByteArray("\xFF\xD8 not a picture"));
        // Put in the middle, so that good files come after it too. Three jobs work on six files
        // here, which gives the rows a chance to finish out of order.
        files.insert(2, bad);
        const Run run = RunCli(
            QStringList{"measure", "-j", "3", "--seed", "60,50", "--format", "csv"} << files);
        QCOMPARE(run.exitCode, 1);
        const QStringList rows = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 6);
        // Row 0 is the header. The bad file leaves no gap, so good2 is in row 3 although it was
        // the fourth file given.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(rows[i + 1].section(',', 0, 0),
                     dir_.filePath(QStringLiteral("good%1.bmp").arg(i)));
        const QStringList errors = QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("arealyx-cli: " + bad + ": "), qPrintable(errors[0]));
    }

    // A name with a line break is said on one line of stderr, by the program and by the reader's
    // message alike; the CSV on stdout keeps the name as it is.
    void nameWithLineBreak()
    {
        const QString bad = WriteFile(dir_, "bad\nname.jpg", QByteArray("\xFF\xD8 not a picture"));
        const QString good = File(QStringLiteral("good\nname.bmp"), Shape::Square, "BMP header");
        const Run run =
            RunCli(QStringList{"measure", "--seed", "60,50", "--format", "csv", good, bad});
        QCOMPARE(run.exitCode, 1);
        // A single line proves that the break in the name was not passed on: a raw one would split
        // the message in two.
        const QStringList errors = QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), 1);
        // Holds a backslash and the letter n, two characters in place of the line break.
        const QString said = dir_.filePath(QStringLiteral("bad\\nname.jpg"));
        QVERIFY2(errors[0].startsWith("arealyx-cli: " + said + ": "), qPrintable(errors[0]));
        QVERIFY2(errors[0].mid(said.size()).contains("bad\\nname.jpg"), qPrintable(errors[0]));
        // Inside quotes a CSV field may contain a line break, so the real name is looked for here,
        // in contrast to the escaped one on stderr.
        QVERIFY2(run.out.contains(("\"" + good + "\"").toUtf8()), run.out.constData());
    }

    // Files at work never hold more than the budget together; one larger than the whole budget
    // runs alone. The outcomes still arrive in file order.
    void memoryBudgetWhileFilesRun_data()
    {
        QTest::addColumn<QList<qint64>>("costs");
        QTest::addColumn<qint64>("budget");
        // Eight files of 40 against 100: two hold 80 and fit, a third would make 120 and has to
        // wait.
        QTest::newRow("two at a time") << QList<qint64>(8, 40) << qint64(100);
        // The first two, 90 and 10, hold exactly 100 together, which is not over the budget.
        QTest::newRow("mixed") << QList<qint64>{90, 10, 60, 30, 30, 50, 20, 80} << qint64(100);
        // 500 can never fit into 100. It may run only while nothing else does, and the small files
        // before and after it must still get through.
        QTest::newRow("one over the budget")
            << QList<qint64>{10, 10, 500, 10, 10, 10, 10, 10} << qint64(100);
        QTest::newRow("all over the budget") << QList<qint64>(6, 300) << qint64(100);
    }
    void memoryBudgetWhileFilesRun()
    {
        QFETCH(QList<qint64>, costs);
        QFETCH(qint64, budget);
        // Guards the tally, the list of breaches and the rooms, which are changed from the
        // callbacks of files running on up to eight threads.
        std::mutex mutex;
        qint64 inUse = 0;
        int running = 0;
        QStringList overBudget;
        QList<int> order;
        // Memory kept for later is told the room the admitted files leave, as each starts.
        QList<qint64> rooms;
        const int count = int(costs.size());
        // Calls the scheduler directly with invented costs, so the rule is tested without pictures
        // and without depending on how much memory a real file needs.
        cli::RunInOrder(
            count, 8,
            {budget, [&](int i) { return costs[i]; },
             [&](std::int64_t room) {
                 const std::lock_guard lock(mutex);
                 rooms << room;
             }},
            [&](int i) {
                {
                    // The lock is confined to this block. Held through the sleep below, it would
                    // stop the other files from registering, and an overrun could not be seen.
                    const std::lock_guard lock(mutex);
                    inUse += costs[i];
                    ++running;
                    // A file that is alone may exceed the budget, so a breach needs at least two
                    // at work. It is noted down and compared after the run, in the test's own
                    // function, where a failed check ends the test.
                    if (running > 1 && inUse > budget)
                        overBudget << QStringLiteral("%1 files hold %2").arg(running).arg(inUse);
                }
                // Long enough for the other threads to start whatever the rule lets them.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // Given back before the outcome is returned. Once the work has returned another
                // file may start, and a late deduction would then look like an overrun.
                const std::lock_guard lock(mutex);
                inUse -= costs[i];
                --running;
                // The outcome carries the file's index as its error text, which lets the receiving
                // callback check that the outcome really belongs to the index it is handed.
                return cli::FileOutcome{std::nullopt, QString::number(i)};
            },
            [&](int i, const cli::FileOutcome& outcome) {
                QCOMPARE(outcome.error, QString::number(i));
                order << i;
            },
            [](int, int) {});
        QVERIFY2(overBudget.isEmpty(), qPrintable(overBudget.join("; ")));
        QCOMPARE(rooms.size(), count);
        // The first file starts with nothing beside it, so the room is exact. It may be negative:
        // with a cost of 300 and a budget of 100 it is -200.
        QCOMPARE(rooms[0], budget - costs[0]);
        // For the later files it depends on timing what else is running, so only an upper limit
        // holds: the room cannot exceed the budget less the file's own cost. Comparing the i-th
        // report with the i-th cost takes for granted that files are admitted in file order.
        for (int i = 0; i < count; ++i)
            QVERIFY2(rooms[i] <= budget - costs[i], qPrintable(QString::number(i)));
        QList<int> expected(count);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(order, expected);
    }

    // Files larger than the limit are measured one after another, with the same results.
    void memoryLimitKeepsResults()
    {
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files << File(QStringLiteral("limited%1.png").arg(i),
                          i % 2 ? Shape::Disk : Shape::Square, "PNG pHYs");
        // Eight jobs for four files, so that in the unlimited run the number of jobs is no reason
        // to wait.
        const QStringList args{"measure", "-j", "8", "--seed", "60,50", "--format", "csv"};
        const Run free = RunCli(args + files);
        const Run limited = RunCli(QStringList(args) << "--memory-limit"
                                                     << "1K" << files);
        QCOMPARE(free.exitCode, 0);
        QCOMPARE(limited.exitCode, 0);
        QCOMPARE(limited.out, free.out);
        // A header and four rows. This keeps the comparison above from passing on two outputs that
        // are equally empty.
        QCOMPARE(QString::fromUtf8(limited.out).count('\n'), 5);
    }

    // Command lines that must be refused as a whole. Most rows take an otherwise plausible call
    // and put one mistake into it, so the row's name says what the program has to notice. Besides
    // bad values there are options given to the wrong command, options missing the one they depend
    // on, and pairs that contradict each other.
    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString file = dir_.filePath("square BMP header.bmp");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"area", file};
        QTest::newRow("no file") << QStringList{"measure", "--seed", "1,1"};
        QTest::newRow("unknown option") << QStringList{"measure", "--colour", "1", file};
        QTest::newRow("seed without Y") << QStringList{"measure", "--seed", "12", file};
        QTest::newRow("negative seed") << QStringList{"measure", "--seed", "-1,5", file};
        QTest::newRow("unit furlong") << QStringList{"measure", "--unit", "furlong", file};
        QTest::newRow("dpi 0") << QStringList{"measure", "--dpi", "0", file};
        // One above the largest 24-bit colour, 0xFFFFFF = 16777215.
        QTest::newRow("colour above RGB")
            << QStringList{"measure", "--fill-color", "16777216", file};
        QTest::newRow("colour #GG0000") << QStringList{"measure", "--pen-color", "#GG0000", file};
        QTest::newRow("format xml") << QStringList{"info", "--format", "xml", file};
        QTest::newRow("-j 0") << QStringList{"measure", "-j", "0", file};
        QTest::newRow("memory limit 0") << QStringList{"info", "--memory-limit", "0", file};
        // Tests two things at once: the value joined with "=" is taken as the option's value, and
        // a fraction is refused.
        QTest::newRow("memory limit 1.5G") << QStringList{"info", "--memory-limit=1.5G", file};
        // The option is the last argument, so there is nothing behind it to take as its value.
        QTest::newRow("value missing") << QStringList{"measure", file, "--unit"};
        // One output name cannot serve two pictures. The same file given twice counts as two.
        QTest::newRow("save with two files")
            << QStringList{"measure", "--save-filled", dir_.filePath("o.bmp"), file, file};
        QTest::newRow("save as tif") << QStringList{"measure", "--save-filled", "o.tif", file};
        QTest::newRow("seed for info") << QStringList{"info", "--seed", "1,1", file};
        QTest::newRow("scale line and dpi")
            << QStringList{"measure", "--dpi", "300", "--scale-line", "0,0,100,0,1,in", file};
        QTest::newRow("scale line in furlongs")
            << QStringList{"measure", "--scale-line", "0,0,100,0,1,furlong", file};
        // Both ends are the same point, so the line is 0 pixels long and gives no scale. The row
        // with length 0 further down is the opposite case: a real line said to measure nothing.
        QTest::newRow("scale line of one point")
            << QStringList{"measure", "--scale-line", "5,5,5,5,1,in", file};
        QTest::newRow("min area below 0") << QStringList{"measure", "--min-area", "-1", file};
        QTest::newRow("per figure for info") << QStringList{"info", "--per-figure", file};
        QTest::newRow("find squares") << QStringList{"measure", "--find", "squares", file};
        // Grey levels end at 255, so this is the first value out of range.
        QTest::newRow("threshold 256")
            << QStringList{"measure", "--find", "objects", "--threshold", "256", file};
        QTest::newRow("threshold without find")
            << QStringList{"measure", "--threshold", "100", file};
        QTest::newRow("exclude edge without find")
            << QStringList{"measure", "--exclude-edge", file};
        QTest::newRow("find for info") << QStringList{"info", "--find", "objects", file};
        QTest::newRow("objects without find") << QStringList{"measure", "--objects", "auto", file};
        QTest::newRow("objects of enclosed")
            << QStringList{"measure", "--find", "enclosed", "--objects", "lighter", file};
        QTest::newRow("split without find") << QStringList{"measure", "--split", file};
        QTest::newRow("split of enclosed")
            << QStringList{"measure", "--find", "enclosed", "--split", file};
        // --split is a switch; joining a value to it is an error and is not quietly ignored.
        QTest::newRow("split with a value")
            << QStringList{"measure", "--find", "objects", "--split=yes", file};
        QTest::newRow("objects greyer")
            << QStringList{"measure", "--find", "objects", "--objects", "greyer", file};
        QTest::newRow("scale line length 0")
            << QStringList{"measure", "--scale-line", "0,0,100,0,0,in", file};
        // --dpi, --scale-line, --marks and --square all settle the scale, so two of them in one
        // call contradict each other. These three rows and the earlier one with --dpi and
        // --scale-line each try a different pair.
        QTest::newRow("marks and dpi")
            << QStringList{"measure", "--marks", "17cm", "--dpi", "300", file};
        QTest::newRow("square and scale line")
            << QStringList{"measure", "--square", "4cm", "--scale-line", "0,0,100,0,1,in", file};
        QTest::newRow("marks and square")
            << QStringList{"measure", "--marks", "17cm", "--square", "4cm", file};
        QTest::newRow("marks without unit") << QStringList{"measure", "--marks", "17", file};
        QTest::newRow("marks 0 high") << QStringList{"measure", "--marks", "17x0cm", file};
        // --marks takes a width and a height, --square a single side, so the "x" form is wrong
        // here. `info` is used to show that this check is not tied to `measure`.
        QTest::newRow("square of two sides") << QStringList{"info", "--square", "4x3cm", file};
    }
    void wrongUsage()
    {
        QFETCH(QStringList, arguments);
        const Run run = RunCli(arguments);
        // 2 is for a command line that was not understood; 1 is what the other tests expect when
        // files fail. With stdout empty, a caller that redirects the rows gets no usage text among
        // them.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains("Usage: arealyx-cli"), run.err.constData());
    }

    // Looks for the names in stdout, where help that was asked for belongs. The list is kept by
    // hand: a new option goes unchecked until it is added here.
    void helpNamesEveryOption()
    {
        const Run run = RunCli({"--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char* option :
             {"info",          "measure",        "--seed",       "--border",     "--fill-color",
              "--pen-color",   "--unit",         "--dpi",        "--scale-line", "--posterize",
              "--black-white", "--save-filled",  "--per-figure", "--min-area",   "--find",
              "--threshold",   "--exclude-edge", "--format",     "-j N",         "--memory-limit",
              "--version",     "--marks",        "--square",     "--objects",    "--progress",
              "--split",       "--quiet"})
            QVERIFY2(run.out.contains(option), option);
        const Run version = RunCli({"--version"});
        QCOMPARE(version.exitCode, 0);
        // AREALYX_VERSION is joined to its neighbours as a string literal when compiled, so the
        // build has to define it with its quotes.
        QCOMPARE(version.out, QByteArray("arealyx-cli " AREALYX_VERSION "\n"));
    }

    // The posterize of opening follows arealyx.ini in the working directory, else it is on. The
    // inside is green 250, which only the posterize turns into the fill colour.
    void posterizeAuto_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no settings file
        QTest::addColumn<bool>("posterized");
        QTest::newRow("no settings file") << QByteArray() << true;
        QTest::newRow("AutoPost=1") << QByteArray("[Data]\nAutoPost=1\n") << true;
        QTest::newRow("AutoPost=0") << QByteArray("[Data]\nAutoPost=0\n") << false;
    }
    void posterizeAuto()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, posterized);
        // A folder of its own per row, since the settings file is looked up in the working
        // directory and must not be seen by other runs.
        QTemporaryDir cwd;
        const Picture drawing = Drawing(Shape::Square, qRgb(0, 250, 0));
        const QString path =
            WriteFile(cwd, "near green.bmp",
                      Encode([&](QIODevice& out) { WriteBmpPicture(drawing, out, 300, 300); }));
        if (!ini.isEmpty()) WriteFile(cwd, "arealyx.ini", ini);
        // Gives neither --posterize nor --seed. The first leaves the decision to the settings
        // file, the second makes the count depend on the colours in the file alone.
        const Run run = RunCli({"measure", "--format", "json", path}, cwd.path());
        QCOMPARE(run.exitCode, 0);
        const qint64 count =
            qint64(JsonRecords(run.out).at(0).toObject().value("fill_pixel_count").toDouble());
        // Posterized, green 250 becomes the fill colour and the whole inside counts, 54 * 54 =
        // 2916 pixels. Left as it is, it is a different colour and nothing counts.
        QCOMPARE(count, posterized ? Count(Shape::Square, Inside) : 0);
    }

    // A FIFO planted as arealyx.ini in the working directory holds nothing up: info does not read
    // the settings, measure says the file is not used and goes on with the defaults.
    void settingsFifoInWorkingDirectory_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("info") << "info";
        QTest::newRow("measure") << "measure";
    }
    void settingsFifoInWorkingDirectory()
    {
        QFETCH(QString, command);
        QTemporaryDir cwd;
        const QString path =
            WriteFile(cwd, "plan.bmp", FileBytes(Drawing(Shape::Square), "BMP header"));
        const QByteArray fifo = QFile::encodeName(cwd.filePath("arealyx.ini"));
        // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does so
        // here. A program that simply opened its settings file would hang at that point.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // Runs the process directly, with its own time limit, because the case under test is a
        // program that may not come back.
        QProcess process;
        process.setWorkingDirectory(cwd.path());
        process.start(QStringLiteral(AREALYX_CLI), {command, path});
        if (!process.waitForFinished(60000)) {
            // A writer that comes and goes lets a reader blocked on the FIFO go.
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            process.waitForFinished(60000);
            QFAIL("arealyx-cli waited for a writer on the settings FIFO");
        }
        QCOMPARE(process.exitCode(), 0);
        const QByteArray err = process.readAllStandardError();
        // Compares the complete stderr for both commands. For `info` an empty one shows that the
        // settings were not even looked at; for `measure` the exact sentence names the file and
        // says that the defaults apply.
        if (command == "info")
            QCOMPARE(err, QByteArray());
        else
            QCOMPARE(err, "arealyx-cli: warning: The settings file " + fifo +
                              " is not used, so the defaults apply: it is not a regular file.\n");
    }

    // A file name that is not UTF-8 (a Latin-1 "é" here) opens, and --save-filled makes its
    // file under the bytes given; the output names the file with U+FFFD.
    void nameNotUtf8()
    {
        QTemporaryDir cwd;
        // Created under a plain name first and renamed by the shell below, which can produce a
        // name that is not valid UTF-8.
        QFile in(cwd.filePath(QStringLiteral("in.bmp")));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(FileBytes(Drawing(Shape::Square), "BMP header"));
        in.close();
        // The shell spells the bytes, since QProcess passes its arguments as UTF-8.
        const QString script = QStringLiteral(
            "mv in.bmp \"$(printf 'caf\\351.bmp')\" && exec \"$0\" measure --seed 60,50 "
            "--save-filled \"$(printf 'out\\351.png')\" \"$(printf 'caf\\351.bmp')\"");
        QProcess process;
        process.setWorkingDirectory(cwd.path());
        // The argument after the script becomes $0, which the script runs with exec, so the
        // program replaces the shell and its exit code and output are what QProcess sees. The
        // octal \351 in the script is the single byte 0xE9, "é" in Latin-1.
        process.start(QStringLiteral("/bin/sh"), {"-c", script, QStringLiteral(AREALYX_CLI)});
        QVERIFY(process.waitForFinished(120000));
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(process.exitCode() == 0, err.constData());
        // EF BF BD is U+FFFD in UTF-8, standing where the byte that cannot be shown was.
        QVERIFY(process.readAllStandardOutput().contains("caf\xEF\xBF\xBD.bmp"));
        // The picture and the saved fill are there under their own bytes, and nothing else.
        const QByteArray folder = QFile::encodeName(cwd.path());
        // The replacement character belongs to the display alone; a file of that name would mean
        // the shown text had been used to open the output.
        QVERIFY(!QFile::exists(cwd.filePath(QString::fromUtf8("out\uFFFD.png"))));
        // unlink() takes the raw bytes and succeeds only if a file of exactly that name exists, so
        // it checks and tidies up in one go. With both files gone, the folder must be empty,
        // hidden files included.
        QCOMPARE(::unlink((folder + "/out\xE9.png").constData()), 0);
        QCOMPARE(::unlink((folder + "/caf\xE9.bmp").constData()), 0);
        QVERIFY(QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // --save-filled over a file without write permission fails with the usual reason and leaves
    // the file as it was.
    // File names a spreadsheet would run as formulas are text cells in measure's CSV, per file
    // and per figure, and in info's: a leading ' and quotes where a comma or quote asks for
    // them. The numbers after them are those of the same file under a plain name.
    void formulaFileNamesAreText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("=") << "=1+1.bmp" << QByteArray("'=1+1.bmp");
        QTest::newRow("+") << "+cmd|' -C calc'!A0.bmp" << QByteArray("'+cmd|' -C calc'!A0.bmp");
        QTest::newRow("@") << "@SUM(1).bmp" << QByteArray("'@SUM(1).bmp");
        QTest::newRow("-") << "-2+3.bmp" << QByteArray("'-2+3.bmp");
        // Two rules meet here: the apostrophe goes inside the quotes, before the "=", and the
        // name's own quotes are doubled.
        QTest::newRow("quotes and a comma")
            << "=HYPERLINK(\"x\",\"y\").bmp"
            << QByteArray("\"'=HYPERLINK(\"\"x\"\",\"\"y\"\").bmp\"");
        QTest::newRow("tab") << "\tcalc.bmp" << QByteArray("'\tcalc.bmp");
        // The counterpart: "=" does harm only at the start of a cell, so this name stays
        // unchanged.
        QTest::newRow("= inside") << "a=1.bmp" << QByteArray("a=1.bmp");
    }
    void formulaFileNamesAreText()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, cell);
        QTemporaryDir cwd;
        const QByteArray bytes = FileBytes(Drawing(Shape::Disk), "BMP header");
        // The same bytes under both names, so the rows can differ in the first column only.
        WriteFile(cwd, name, bytes);
        WriteFile(cwd, QStringLiteral("plain.bmp"), bytes);
        // All three tables put the file's name first, and each gives one row here, since the disk
        // is a single figure.
        const QList<QStringList> runs = {
            {"measure", "--seed", "60,50", "--format", "csv"},
            {"measure", "--seed", "60,50", "--format", "csv", "--per-figure"},
            {"info", "--format", "csv"}};
        for (const QStringList& arguments : runs) {
            // After "--", so a name starting with '-' is a file, as a shell's * gives it.
            const Run formula = RunCli(QStringList(arguments) << "--" << name, cwd.path());
            const Run plain = RunCli(QStringList(arguments) << "plain.bmp", cwd.path());
            QCOMPARE(formula.exitCode, 0);
            const QList<QByteArray> got = formula.out.split('\n');
            const QList<QByteArray> want = plain.out.split('\n');
            // A header, one row, and the empty piece after the last line break, which this split
            // keeps.
            QCOMPARE(got.size(), 3);
            QCOMPARE(got[0], want[0]);
            QVERIFY2(got[1].startsWith(cell + ','), got[1].constData());
            // Cuts the name off both rows, each by its own length, and compares the rest, so the
            // added apostrophe and quotes have not shifted or altered a column.
            QCOMPARE(got[1].mid(cell.size()), want[1].mid(int(strlen("plain.bmp"))));
        }
    }

    void saveFilledKeepsReadOnlyFile()
    {
        const QString in = File("to fill again.bmp", Shape::Disk, "BMP header");
        const QString out = WriteFile(dir_, "read-only.png", "not to be replaced");
        // Takes the write permission from the file but leaves the folder writable. Renaming a new
        // file over this one would still be allowed by the system, so the program has to respect
        // the file's own permission.
        QCOMPARE(::chmod(QFile::encodeName(out).constData(), 0444), 0);
        const Run fill = RunCli({"measure", "--seed", "60,50", "--save-filled", out, in});
        // The picture itself is fine; the failed save alone makes the exit code 1.
        QCOMPARE(fill.exitCode, 1);
        QVERIFY2(fill.err.contains("Permission denied"), fill.err.constData());
        QFile kept(out);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("not to be replaced"));
    }

    // The saved picture holds the fill and the file's resolution, not the one given with --dpi.
    void saveFilledReadsBack()
    {
        const QString in = File("to fill.bmp", Shape::Disk, "BMP header");
        const QString out = dir_.filePath("filled out.bmp");
        // --dpi 50 differs from the 300 in the file, so the check below can tell which of the two
        // was saved.
        const Run fill =
            RunCli({"measure", "--seed", "60,50", "--dpi", "50", "--save-filled", out, in});
        QCOMPARE(fill.exitCode, 0);
        const OpenedPicture saved = OpenPictureFile(out);
        QCOMPARE(saved.resolution.dpiX, 300);
        // Counts the lime pixels of the saved file afresh. BMP keeps the pixels exactly, so the
        // number must equal the geometric inside of the disk.
        QCOMPARE(ScanFillPixels(saved.picture.pixels, kLime).FillPixelCount,
                 Count(Shape::Disk, Inside));
    }

    // Specks of another colour all over the inside of a contour: the fill leaves them out, and
    // stderr says so with the remedies; black and white first lets the fill take them.
    void specksLeftOutAreWarned_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("warned");
        QTest::newRow("fill by colour") << QStringList{} << true;
        QTest::newRow("black and white first") << QStringList{"--black-white"} << false;
        QTest::newRow("per figure") << QStringList{"--per-figure", "--format", "csv"} << true;
    }
    void specksLeftOutAreWarned()
    {
        QFETCH(QStringList, extra);
        QFETCH(bool, warned);
        Picture drawing = Drawing(Shape::Square);
        // Thirteen rows of thirteen specks, 169 single pixels among the 2916 of the inside, or
        // about 5.8 %. They stand four pixels apart, so no two touch, and keep clear of the ring,
        // so each is a small hole of its own in the fill.
        for (int y = 25; y < 76; y += 4)
            for (int x = 35; x < 86; x += 4)
                drawing.pixels.setPixel(x, y, qRgb(220, 220, 220));
        const QString path =
            WriteFile(dir_, "specks.bmp",
                      Encode([&](QIODevice& out) { WriteBmpPicture(drawing, out, 300, 300); }));
        // A copy of the picture: filling it detaches it from the drawing, which stays as it was
        // saved.
        QImage filled = drawing.pixels;
        FloodFill(filled, kCentre, kLime, FillType::Surface);
        // Works out the share in this process the way the message states it, so the percentage
        // expected below follows the core and is not a fixed number. The check after it makes sure
        // the picture really has enough specks to be worth a warning.
        const double share = SpeckShare(AnalyzeFigures(filled, kLime, 300, 300));
        QVERIFY(share > 0.05);

        // With posterize off the program fills the same greys as the fill above. A posterize might
        // change the specks before the fill meets them.
        const Run run = RunCli(QStringList{"measure", "--posterize", "off", "--seed", "60,50"} +
                               extra + QStringList{path});
        QCOMPARE(run.exitCode, 0);
        const QByteArray warning =
            "arealyx-cli: " + path.toUtf8() +
            ": warning: the fill left out many specks of up to 4 pixels (" +
            QByteArray::number(100 * share, 'f', 1) +
            " % of the figures' area), so the area reads short; try --black-white or --border, "
            "or find the figures with --find\n";
        // Holds for the whole of stderr: one warning, or nothing. The per-figure row shows that
        // the warning does not depend on the kind of table.
        QCOMPARE(run.err, warned ? warning : QByteArray());
    }

    // A speck, a square ring and a bar already lime in the file: the figures get rows in reading
    // order with the core's numbers; --min-area leaves the speck out and says so.
    void perFigureRows()
    {
        Picture drawing;
        drawing.pixels = QImage(kW, kH, QImage::Format_RGB32);
        drawing.pixels.fill(qRgb(255, 255, 255));
        // QRect counts its edges inclusively, so this bar ends at x = 79 and y = 69, and covers 20
        // * 10 = 200 pixels. These are the numbers expected for the third figure.
        const QRect bar(60, 60, 20, 10);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // A 40 by 40 square without its middle 20 by 20: 1600 - 400 = 1200 pixels round
                // one hole.
                const bool ring =
                    QRect(10, 10, 40, 40).contains(x, y) && !QRect(20, 20, 20, 20).contains(x, y);
                // The speck is a single pixel at y = 5, above the ring at y = 10 and the bar at y
                // = 60. In reading order it is therefore figure 1, the ring 2 and the bar 3.
                if (ring || bar.contains(x, y) || QPoint(x, y) == QPoint(100, 5))
                    drawing.pixels.setPixel(x, y, ColorToRgb(kLime));
            }
        const QString path =
            WriteFile(dir_, "figures.bmp",
                      Encode([&](QIODevice& out) { WriteBmpPicture(drawing, out, 300, 300); }));
        const FigureAnalysis core = AnalyzeFigures(drawing.pixels, kLime, 300, 300);
        // The lambdas below index Figures by number - 1, so the count has to be settled before
        // they are called.
        QCOMPARE(core.Figures.size(), std::size_t(3));
        // `number` counts from 1, as in the table. The values follow figureKeys up to
        // fill_pixel_count and must keep that order; touches_edge comes after them and is added
        // where the rows are compared.
        auto expected = [&](int number) {
            const Figure& f = core.Figures[std::size_t(number - 1)];
            const FigureResults v = ComputeFigureResults(f, kUnitMillimetres, 300, 300);
            return QStringList{Exact(number),
                               Exact(v.AreaValue),
                               Exact(v.PerimeterValue),
                               Exact(v.HeightValue),
                               Exact(v.WidthValue),
                               Exact(f.HoleCount),
                               Exact(v.HoleAreaValue),
                               Exact(v.CentroidXValue),
                               Exact(v.CentroidYValue),
                               Exact(f.Bounds.left()),
                               Exact(f.Bounds.top()),
                               Exact(f.Bounds.right()),
                               Exact(f.Bounds.bottom()),
                               Exact(double(f.PixelCount))};
        };
        // The shape's columns after touches_edge, as the core gives them.
        auto shape = [&](int number) {
            const FigureResults v = ComputeFigureResults(core.Figures[std::size_t(number - 1)],
                                                         kUnitMillimetres, 300, 300);
            // These eleven values stand in the order of figureKeys from feret_max on. A new shape
            // column has to be added in both places.
            QStringList values;
            for (double value : {v.FeretMaxValue, v.FeretAngle, v.FeretMinValue, v.MajorAxisValue,
                                 v.MinorAxisValue, v.Orientation, v.ConvexAreaValue, v.Solidity,
                                 v.Circularity, v.AspectRatio, v.EquivalentDiameterValue})
                values << Exact(value);
            return values;
        };
        QCOMPARE(expected(2)[5], "1");
        // From index 9 on come left, top, right, bottom and the pixel count. This fixes the bar's
        // numbers by hand, so that the core's own results are not the sole reference.
        QCOMPARE(expected(3).mid(9), (QStringList{"60", "60", "79", "69", "200"}));

        Picture blank;
        blank.pixels = QImage(kW, kH, QImage::Format_RGB32);
        blank.pixels.fill(qRgb(255, 255, 255));
        const QString empty =
            WriteFile(dir_, "no figures.bmp",
                      Encode([&](QIODevice& out) { WriteBmpPicture(blank, out, 300, 300); }));

        // One table: a header and a row per figure, the file's columns first; the file without
        // figures keeps one row with empty figure columns. Values are the JSON's.
        const QStringList common = {"measure", "--posterize", "off",
                                    "--unit",  "mm",          "--per-figure"};
        // The file without figures goes in the same run, so the table has to deal with both kinds
        // side by side.
        const Run json = RunCli(QStringList(common) << "--format"
                                                    << "json" << path << empty);
        QCOMPARE(json.exitCode, 0);
        const QJsonArray records = JsonRecords(json.out);
        QCOMPARE(records.size(), 2);
        // The JSON names where the resolution came from only for info; both files are BMPs.
        const QStringList fileKeys = {"file", "dpi_x", "dpi_y", "unit"};
        // The 26 figure columns in CSV order: 14 for expected(), touches_edge, then 11 for
        // shape(). The JSON uses the same names as keys.
        const QStringList figureKeys = {"figure",       "area",
                                        "perimeter",    "height",
                                        "width",        "holes",
                                        "hole_area",    "centroid_x",
                                        "centroid_y",   "left",
                                        "top",          "right",
                                        "bottom",       "fill_pixel_count",
                                        "touches_edge", "feret_max",
                                        "feret_angle",  "feret_min",
                                        "major_axis",   "minor_axis",
                                        "orientation",  "convex_area",
                                        "solidity",     "circularity",
                                        "aspect_ratio", "equivalent_diameter"};
        // The JSON is laid out as the rows the CSV should have. These rows are compared first with
        // the core and then with the CSV, so all three must agree.
        QList<QStringList> wantRows;
        for (const QJsonValue record : records) {
            QStringList file;
            for (const QString& key : fileKeys) {
                const QJsonValue v = record.toObject().value(key);
                file << (v.isString() ? v.toString() : Exact(v.toDouble()));
            }
            // The per-figure CSV has a fifth column, "source", after the four keys read above, so
            // it is put in by hand.
            file << "BMP header";
            const QJsonArray figures = record.toObject().value("figures").toArray();
            // A file without figures still stands for one row: its own five columns, then 26 empty
            // ones.
            if (figures.isEmpty()) wantRows << file + QStringList(figureKeys.size(), QString());
            for (const QJsonValue figure : figures) {
                QStringList row = file;
                for (const QString& key : figureKeys) {
                    const QJsonValue v = figure.toObject().value(key);
                    row << (v.isBool() ? (v.toBool() ? "true" : "false") : Exact(v.toDouble()));
                }
                wantRows << row;
            }
        }
        QCOMPARE(wantRows.size(), 4);
        QCOMPARE(wantRows[0].mid(0, 5), (QStringList{path, "300", "300", "mm", "BMP header"}));
        // The first three rows are the figures of the first file. The "false" between the two
        // parts is touches_edge: even the speck at y = 5 is clear of the border.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(wantRows[i].mid(5), expected(i + 1) << "false" << shape(i + 1));

        const Run csv = RunCli(QStringList(common) << "--format"
                                                   << "csv" << path << empty);
        QCOMPARE(csv.exitCode, 0);
        QCOMPARE(csv.err, QByteArray());
        const QStringList lines = QString::fromUtf8(csv.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], (fileKeys + QStringList{"source"} + figureKeys).join(','));
        for (int i = 0; i < 4; ++i) {
            const QStringList fields = lines[1 + i].split(',');
            // Five columns for the file and 26 for the figure make 31. The empty fields at the end
            // of the last row must be there too.
            QCOMPARE(fields.size(), 5 + figureKeys.size());
            QStringList row = fields.mid(0, 5);
            // Empty fields and truth values are compared as written. Turning an empty field into a
            // number would make it 0 and hide the difference between no figure and a figure
            // measuring nothing.
            for (const QString& field : fields.mid(5))
                row << (field.isEmpty() || field == "false" || field == "true"
                            ? field
                            : Exact(field.toDouble()));
            QCOMPARE(row, wantRows[i]);
        }

        // --min-area leaves the speck out and says so; the numbers stay with their figures.
        const Run small = RunCli(QStringList(common) << "--min-area"
                                                     << "0.01"
                                                     << "--format"
                                                     << "csv" << path);
        QCOMPARE(small.exitCode, 0);
        // At 300 dpi a pixel is 25.4 / 300 = 0.0847 mm wide, so the speck covers about 0.0072 mm²,
        // under the limit of 0.01. The bar, with 200 pixels, has about 1.43 mm² and stays.
        QCOMPARE(small.err, "arealyx-cli: " + path.toUtf8() +
                                ": 1 figure under 0.01 mm\u00B2 "
                                "left out\n");
        const QStringList kept = QString::fromUtf8(small.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(kept.size(), 3);
        // Whole rows are compared, the figure number included: the ring is still figure 2 and the
        // bar figure 3, although figure 1 is not listed.
        QCOMPARE(kept[1], lines[2]);
        QCOMPARE(kept[2], lines[3]);

        // Without --per-figure the file's own row, its contour perimeter the core's total.
        const Run summary =
            RunCli({"measure", "--posterize", "off", "--unit", "mm", "--format", "csv", path});
        const QStringList summaryLines =
            QString::fromUtf8(summary.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(summaryLines.size(), 2);
        // contour_perimeter is the last column, hence the section counted from the end.
        QCOMPARE(Exact(summaryLines[1].section(',', -1).toDouble()),
                 Exact(ContourPerimeterValue(core, kUnitMillimetres, 300)));
    }

    // Found figures in the per-figure table: how many, their holes, which touch the edge.
    // Phone photos of leaves on a sheet: straightened from their reference, the leaves found and
    // measured; a photo whose reference is missing fails alone, naming what was missing.
    void photosWithReference_data()
    {
        // The source is the name reported for the resolution, and the tolerance is the relative
        // error allowed in the total leaf area: 1 % with the marks, 2 % with the square.
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("marks") << "--marks=18x14cm"
                               << "reference marks" << 0.01;
        QTest::newRow("square") << "--square=40mm"
                                << "reference square" << 0.02;
    }

    void photosWithReference()
    {
        using namespace photofixtures;
        QFETCH(QString, reference);
        QFETCH(QString, source);
        QFETCH(double, tolerance);
        const bool square = reference.startsWith("--square");
        Scene scene;
        scene.leaves = Leaves();
        // The scene carries just the reference that is under test, so a run cannot be helped by
        // the other one.
        if (square) {
            scene.marks = false;
            scene.squareMm = 40;
            scene.squareAt = QPointF(150, 115);
        }
        const Effects phone{true, 3, 0.2, 0};
        QStringList files;
        // Two tilted views with one taken straight on between them. The middle one is the photo
        // that loses its reference, so a good photo follows the failure.
        for (const Camera& camera : {Camera{20, 0, 10}, Camera{0, 0, 0}, Camera{-15, 10, -5}}) {
            Camera c = camera;
            if (square) c.centreMm = QPointF(100, 80);
            // The second photo lacks its reference.
            Scene shown = scene;
            // files holds the photos made so far, so size 1 means the second is due. Both changes
            // are made whichever reference is in use: one takes a mark away, the other takes the
            // square away.
            if (files.size() == 1) {
                shown.missingMark = 1;
                shown.squareMm = 0;
            }
            const QString path = dir_.filePath(QStringLiteral("photo%1.jpg").arg(files.size()));
            QVERIFY(Photograph(shown, c, phone).save(path, "JPG", 95));
            files << path;
        }
        const Run run = RunCli(QStringList{"measure", reference, "--find", "objects", "--posterize",
                                           "off", "--per-figure", "--format", "json"}
                               << files);
        // One photo of three fails, so the exit code is 1, yet the records of the other two are
        // still written and checked below.
        QCOMPARE(run.exitCode, 1);
        const QStringList errors = QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), 1);
        // With the marks the message also says how many were found: one was taken away, which
        // leaves 3.
        QVERIFY2(errors[0].startsWith("arealyx-cli: " + files[1] + ": The ") &&
                     errors[0].contains(square ? "reference square was not found"
                                               : "reference marks were not found: only 3"),
                 qPrintable(errors[0]));
        const QJsonArray records = JsonRecords(run.out);
        QCOMPARE(records.size(), 2);
        double truth = 0;
        // The scene is laid out in millimetres and the program answers in cm² by default, hence
        // the division by 100.
        for (const Ellipse& leaf : scene.leaves)
            truth += leaf.Area() / 100;
        for (const QJsonValue& value : records) {
            const QJsonObject record = value.toObject();
            QCOMPARE(record.value("source").toString(), source);
            QCOMPARE(record.value("figures").toArray().size(), 4);
            const double area = record.value("area").toDouble();
            // Compares the ratio with 1, so the tolerance means the same whatever the size of the
            // leaves: 0.01 allows an area between 99 % and 101 % of the true one.
            QVERIFY2(std::abs(area / truth - 1) < tolerance,
                     qPrintable(QStringLiteral("%1 cm2, truly %2").arg(area).arg(truth)));
        }
        const Run info = RunCli({"info", reference, "--format", "csv", files[0]});
        QCOMPARE(info.exitCode, 0);
        const QString row = QString::fromUtf8(info.out).split('\n').value(1);
        QCOMPARE(row.section(',', 8, 8), source);
        QCOMPARE(row.section(',', 9, 9), QStringLiteral("false")); // no guessed-resolution warning
        QCOMPARE(row.section(',', 4, 4), row.section(',', 6, 6));  // saved as it was measured
    }

    // The first three columns choose the picture and options, the rest say what must come out.
    // FindPicture() draws the pictures; in "objects" the disk cut by the right edge starts highest
    // and so comes first in reading order, which is why the lists begin with "true".
    void findFigures_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("figures");
        QTest::addColumn<int>("holes");
        QTest::addColumn<QString>("touchesEdge"); // per figure, in reading order
        QTest::newRow("objects") << "objects" << QStringList{"--find", "objects"} << 3 << 1
                                 << "true,false,false";
        QTest::newRow("objects, edge left out")
            << "objects" << QStringList{"--find", "objects", "--exclude-edge"} << 2 << 1
            << "false,false";
        // The grey square has level 150, so a threshold of 200 takes it in as a fourth object. At
        // 20, in the next row, even the ink at 30 is too light and nothing is found.
        QTest::newRow("threshold above the grey square")
            << "objects" << QStringList{"--find", "objects", "--threshold", "200"} << 4 << 1
            << "true,false,false,false";
        QTest::newRow("threshold below the ink")
            << "objects" << QStringList{"--find", "objects", "--threshold", "20"} << 0 << 0 << "";
        // The limit is in the default unit, cm². The disk of radius 25 has about 1960 pixels, or
        // 0.14 cm², and is left out; the one of radius 30 has about 0.18 cm² even without its hole
        // and stays. The cut disk is smaller still.
        QTest::newRow("min area over the small disk")
            << "objects" << QStringList{"--find", "objects", "--min-area", "0.15"} << 1 << 1
            << "false";
        // A limit of 0 switches the size filter off, so the speck becomes the fourth figure. It
        // lies lowest and is therefore last.
        QTest::newRow("min area under the speck")
            << "objects" << QStringList{"--find", "objects", "--min-area", "0"} << 4 << 1
            << "true,false,false,false";
        // The seed lies in the hole of the first disk. Once filled, the hole is part of the
        // figure, so three figures remain and none has a hole.
        QTest::newRow("a seed fills the hole too")
            << "objects" << QStringList{"--find", "objects", "--seed", "60,100"} << 3 << 0
            << "true,false,false";
        // The right-hand room has a gap in its wall and is open to the paper outside, so only the
        // left-hand room is enclosed.
        QTest::newRow("enclosed: the leaking room is no figure")
            << "plan" << QStringList{"--find", "enclosed"} << 1 << 0 << "false";
        QTest::newRow("blank page") << "blank" << QStringList{"--find", "objects"} << 0 << 0 << "";
        QTest::newRow("touching disks, one object")
            << "touching" << QStringList{"--find", "objects"} << 1 << 0 << "false";
        QTest::newRow("touching disks, split")
            << "touching" << QStringList{"--find", "objects", "--split"} << 2 << 0 << "false,false";
        // The same disks, light on a dark ground: found alike; forced darker, the ground is the
        // object, with the lone disk and the ringed one as its holes and the ring's dark inside
        // an object of its own.
        QTest::newRow("light objects")
            << "light" << QStringList{"--find", "objects"} << 3 << 1 << "true,false,false";
        QTest::newRow("light objects, said lighter")
            << "light" << QStringList{"--find", "objects", "--objects", "lighter"} << 3 << 1
            << "true,false,false";
        QTest::newRow("light objects, said darker")
            << "light" << QStringList{"--find", "objects", "--objects", "darker"} << 2 << 2
            << "true,false";
    }

    void findFigures()
    {
        QFETCH(QString, picture);
        QFETCH(QStringList, arguments);
        QFETCH(int, figures);
        QFETCH(int, holes);
        QFETCH(QString, touchesEdge);
        const QString path = FindPicture(picture);
        const Run run =
            RunCli(QStringList{"measure", "--posterize", "off", "--per-figure", "--format", "csv"}
                   << arguments << path);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
        // One header, then a row per figure; a picture without figures keeps one empty row.
        QCOMPARE(lines.size(), 1 + std::max(figures, 1));
        const QStringList rows = figures > 0 ? lines.mid(1) : QStringList();
        // In that single row the figure columns at the end are empty, so it must not be read as a
        // figure below.
        if (figures == 0) QVERIFY(lines[1].endsWith(",,,"));
        int holeCount = 0;
        QStringList edges;
        for (const QString& row : rows) {
            // Column 10 is "holes": five columns for the file, then figure, area, perimeter,
            // height and width come before it. The index is counted from the front, so the path
            // must not contain a comma.
            holeCount += row.section(',', 10, 10).toInt();
            edges << row.section(',', -12, -12); // before the shape's eleven fields
        }
        QCOMPARE(holeCount, holes);
        QCOMPARE(edges.join(','), touchesEdge);
    }

    // The text and JSON say which way round the objects were taken and how many were left out
    // as smaller than the smallest figure (the speck, under 1 mm² at 300 dpi), naming
    // --min-area; nothing of it when none were.
    void findSaysWhatItDid_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("objects");
        QTest::addColumn<int>("leftOut");
        QTest::newRow("dark objects") << "objects" << QStringList{} << "darker" << 1;
        QTest::newRow("light objects") << "light" << QStringList{} << "lighter" << 1;
        QTest::newRow("the speck kept")
            << "objects" << QStringList{"--min-area", "0"} << "darker" << 0;
        QTest::newRow("enclosed") << "plan" << QStringList{"--find", "enclosed"} << "" << 0;
    }

    void findSaysWhatItDid()
    {
        QFETCH(QString, picture);
        QFETCH(QStringList, arguments);
        QFETCH(QString, objects);
        QFETCH(int, leftOut);
        const QString path = FindPicture(picture);
        // QFETCH gives a local copy, so the list can be extended here. Rows that do not name a way
        // of finding get "objects".
        if (!arguments.contains("--find"))
            arguments << "--find"
                      << "objects";
        const QStringList common = QStringList{"measure", "--posterize", "off"} << arguments;
        const Run json = RunCli(QStringList(common) << "--format"
                                                    << "json" << path);
        QCOMPARE(json.exitCode, 0);
        const QJsonObject found = JsonRecords(json.out).at(0).toObject().value("found").toObject();
        // The default of -1 keeps a missing entry from passing as 0, which is a value some rows
        // expect.
        QCOMPARE(found.value("left_out_for_size").toInt(-1), leftOut);
        QCOMPARE(found.value("objects").toString(), objects);
        const Run text = RunCli(QStringList(common) << path);
        QCOMPARE(text.exitCode, 0);
        const QString said = QString::fromUtf8(text.out);
        // For enclosed rooms `objects` is empty, and the sentence about darker or lighter must be
        // absent.
        QCOMPARE(said.contains(QStringLiteral("objects %1 than the paper").arg(objects)),
                 !objects.isEmpty());
        QCOMPARE(said.contains(QStringLiteral("; %1 under the smallest size left out (see "
                                              "--min-area)")
                                   .arg(leftOut)),
                 leftOut > 0);
        // The option is mentioned only when something was left out, so a reader is not sent to it
        // for nothing.
        QCOMPARE(said.contains("--min-area"), leftOut > 0);
    }

private:
    // Pictures at 300 dpi for finding figures: dark disks (one with a hole, one at the edge, a
    // speck) and a grey square on white; the same light on a dark ground; a plan of two rooms,
    // one leaking; a blank page.
    QString FindPicture(const QString& picture)
    {
        // The light picture has the same layout as "objects" with the colours exchanged, so both
        // share one branch below. "blank" matches no branch and stays plain ground.
        const bool light = picture == "light";
        const QColor ground = light ? QColor(30, 30, 30) : QColor(250, 250, 250);
        const QColor object = light ? QColor(230, 230, 230) : QColor(30, 30, 30);
        Picture drawing;
        drawing.pixels = QImage(300, 200, QImage::Format_RGB32);
        drawing.pixels.fill(ground);
        QPainter p(&drawing.pixels);
        // Without a pen the disks consist of the brush alone; an outline would add a rim to their
        // size.
        p.setPen(Qt::NoPen);
        if (picture == "objects" || light) {
            p.setBrush(object);
            p.drawEllipse(QPoint(60, 100), 30, 30);
            p.drawEllipse(QPoint(160, 100), 25, 25);
            // Centred at x = 290 with radius 25 it would reach 315, past the picture's width of
            // 300, so the right edge cuts it and the figure touches that edge.
            p.drawEllipse(QPoint(290, 30), 25, 25);
            p.drawEllipse(QPoint(230, 170), 2, 2); // a speck under 1 mm²
            // Grey, on the ground's side of the half-way level.
            p.fillRect(200, 130, 20, 20, light ? QColor(110, 110, 110) : QColor(150, 150, 150));
            // The hole is painted in the ground's colour over the finished disk, so it has to come
            // after it.
            p.setBrush(ground);
            p.drawEllipse(QPoint(60, 100), 10, 10);
        } else if (picture == "touching") { // two disks whose rims overlap by 4 pixels
            // Smooth rims give the touching disks shades between ink and paper, as a scan would
            // have.
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(object);
            p.drawEllipse(QPointF(80, 100), 30, 30);
            p.drawEllipse(QPointF(136, 100), 30, 30);
        } else if (picture == "plan") {
            // The walls are two pixels wide and nothing is filled, so the rooms keep the colour of
            // the paper.
            p.setPen(QPen(Qt::black, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(20, 20, 100, 150);
            p.drawRect(150, 20, 100, 150);
            p.setPen(Qt::NoPen);
            p.fillRect(249, 80, 4, 10, QColor(250, 250, 250)); // a gap in the wall
        }
        // Painting is finished before the image is handed on to be written.
        p.end();
        return WriteFile(dir_, picture + ".bmp",
                         Encode([&](QIODevice& out) { WriteBmpPicture(drawing, out, 300, 300); }));
    }
};

// Supplies main() with a QCoreApplication and no window system, so the tests run without a
// display; drawing on a QImage does not need one. The .moc include that follows is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CliTest)
#include "cli_test.moc"
