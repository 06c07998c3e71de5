/*
 * Checks the measuring chain from pixels to printed numbers: counting the pixels of a fill colour,
 * turning the counts into lengths and areas, and writing those as text. Small pictures with
 * hand-worked counts test the scan, and random noise is compared with a plain per-pixel count. The
 * conversion tests mostly skip pictures and fill a FillScan by hand, so a wrong scan cannot hide a
 * wrong conversion. One test runs flood fill, scan and conversion in that order on a single image,
 * where each step uses what the previous one left. The last two tables pin down number formatting,
 * including rounding and the switch to exponent form.
 */
#include "core/NumberFormat.h"
#include "core/measure/FloodFill.h"
#include "core/measure/Measurement.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace arealyx;

namespace {

// A white picture with lime rectangles and black single pixels on it.
QImage Picture(QSize size, const QList<QRect>& lime, const QList<QPoint>& black = {})
{
    // The fill constants and QRgb are different encodings, so a colour passes through ColorToRgb
    // before it goes into an image, while the scan takes the constant itself.
    QImage image(size, QImage::Format_RGB32);
    image.fill(ColorToRgb(kWhite));
    QPainter painter(&image);
    for (const QRect& r : lime)
        painter.fillRect(r, QColor(ColorToRgb(kLime)));
    // The painter has to finish before setPixel changes the same image directly. The dots come
    // last, so a dot inside a rectangle replaces its lime pixel.
    painter.end();
    for (QPoint p : black)
        image.setPixel(p, ColorToRgb(kBlack));
    return image;
}

// The order area, perimeter, height, width is the one the "texts" columns use. Comparing text
// rather than doubles keeps noise in the last bits out of the result.
QStringList Texts(const MeasureResults& r)
{
    return {FormatGeneral(r.AreaValue, '.'), FormatGeneral(r.PerimeterValue, '.'),
            FormatGeneral(r.HeightValue, '.'), FormatGeneral(r.WidthValue, '.')};
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot named before the suffix, which then runs once per row.
class MeasurementTest : public QObject {
    Q_OBJECT
private slots:
    void scan_data()
    {
        // Columns must be added before the first row, and the values streamed into a row must
        // match them in order and exact type.
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("fill");
        // count, edges, top, bottom, left, right
        QTest::addColumn<QList<qint64>>("expected");

        const QSize s10(10, 10);
        // An edge pixel is a fill pixel with at least one of its four direct neighbours in another
        // colour. Of the 100 pixels here the inner 8 x 8 have none, which leaves 100 - 64 = 36.
        // The bounds are inclusive, so ten rows from 10 end at 19.
        QTest::newRow("10 x 10 square") << Picture({100, 100}, {QRect(20, 10, 10, 10)}) << kLime
                                        << QList<qint64>{100, 36, 10, 19, 20, 29};
        // All four sides of this pixel are edges, yet it counts once: edge pixels are counted, not
        // edge sides.
        QTest::newRow("single pixel")
            << Picture(s10, {QRect(5, 7, 1, 1)}) << kLime << QList<qint64>{1, 1, 7, 7, 5, 5};
        QTest::newRow("one row") << Picture(s10, {QRect(2, 5, 6, 1)}) << kLime
                                 << QList<qint64>{6, 6, 5, 5, 2, 7};
        // The outside is white: pixels on the picture's edge are edge pixels.
        QTest::newRow("top-left corner")
            << Picture(s10, {QRect(0, 0, 3, 3)}) << kLime << QList<qint64>{9, 8, 0, 2, 0, 2};
        QTest::newRow("bottom-right corner")
            << Picture(s10, {QRect(7, 7, 3, 3)}) << kLime << QList<qint64>{9, 8, 7, 9, 7, 9};
        // Only the two middle pixels of the middle row have lime on all four sides, so 12 - 2 = 10
        // are edges.
        QTest::newRow("whole picture")
            << Picture({4, 3}, {QRect(0, 0, 4, 3)}) << kLime << QList<qint64>{12, 10, 0, 2, 0, 3};
        // Counts add up over separate regions, 4 + 3 pixels, while the box runs from the top left
        // of the first to the bottom right of the second.
        QTest::newRow("two regions span one box")
            << Picture(s10, {QRect(1, 1, 2, 2), QRect(6, 4, 3, 1)}) << kLime
            << QList<qint64>{7, 7, 1, 4, 1, 8};
        QTest::newRow("white: the outside is not an edge")
            << Picture({4, 3}, {}) << kWhite << QList<qint64>{12, 0, 0, 2, 0, 3};
        // Only the four direct neighbours of the dot are edge pixels; the diagonal ones are not,
        // otherwise the count would be 8.
        QTest::newRow("white around a black dot")
            << Picture({5, 5}, {}, {QPoint(2, 2)}) << kWhite << QList<qint64>{24, 4, 0, 4, 0, 4};
        // Without a match the bounds are 0 too, so only the pixel count tells this apart from a
        // fill at the top-left pixel.
        QTest::newRow("nothing of the fill colour")
            << Picture(s10, {}, {QPoint(3, 3)}) << kLime << QList<qint64>{0, 0, 0, 0, 0, 0};
        // The picture does hold a lime block, but the extra high bit must make the colour match
        // nothing rather than be masked away.
        QTest::newRow("fill colour above 24 bits")
            << Picture(s10, {QRect(2, 2, 4, 4)}) << (0x01000000 | kLime)
            << QList<qint64>{0, 0, 0, 0, 0, 0};
        // Columns 60 to 69 lie on both sides of the boundary between 63 and 64, so neighbours have
        // to be looked up across two words. The inner 8 x 1 pixels are no edges: 30 - 8 = 22.
        QTest::newRow("across a word boundary") << Picture({130, 5}, {QRect(60, 1, 10, 3)}) << kLime
                                                << QList<qint64>{30, 22, 1, 3, 60, 69};
        // The width is exactly two words. The dot has white above, below and to the left, hence 3
        // edges; the rows above and below still reach column 127.
        QTest::newRow("white, 128 wide, dot at the right edge")
            << Picture({128, 3}, {}, {QPoint(127, 1)}) << kWhite
            << QList<qint64>{383, 3, 0, 2, 0, 127};
        // Here the last word holds only two columns, 128 and 129, so its unused bits must not show
        // up as pixels or edges.
        QTest::newRow("white, 130 wide, dot at the right edge")
            << Picture({130, 3}, {}, {QPoint(129, 1)}) << kWhite
            << QList<qint64>{389, 3, 0, 2, 0, 129};
        // The scan must also accept a picture that is not 32-bit; the expected numbers are those
        // of the top-left corner row.
        QTest::newRow("16-bit picture")
            << Picture(s10, {QRect(0, 0, 3, 3)}).convertToFormat(QImage::Format_RGB16) << kLime
            << QList<qint64>{9, 8, 0, 2, 0, 2};
    }
    void scan()
    {
        QFETCH(QImage, image);
        QFETCH(int, fill);
        QFETCH(QList<qint64>, expected);
        const FillScan s = ScanFillPixels(image, fill);
        QCOMPARE((QList<qint64>{s.FillPixelCount, s.EdgePixelCount, s.TopRow, s.BottomRow,
                                s.LeftCol, s.RightCol}),
                 expected);
    }

    // Noise against a pixel-by-pixel count, at widths around the 64-pixel words.
    void scanMatchesReference_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fill");
        // Both colours are needed because the outside is white: a lime pixel on the border is an
        // edge, a white one is not for that reason alone.
        for (int width : {1, 15, 16, 17, 63, 64, 65, 128, 200})
            for (int fill : {kLime, kWhite})
                QTest::addRow("%d wide, %s", width, fill == kWhite ? "white" : "lime")
                    << width << fill;
    }
    void scanMatchesReference()
    {
        QFETCH(int, width);
        QFETCH(int, fill);
        // Seeding with the width gives the same noise on every run, so a failing row can be
        // repeated.
        QRandomGenerator random{quint32(width)};
        QImage image(width, 9, QImage::Format_RGB32);
        // bounded(3) gives 0, 1 or 2, so about two thirds of the pixels get the fill colour and
        // the rest are black. That mixes solid patches with many edges.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, ColorToRgb(random.bounded(3) ? fill : kBlack));

        // Coordinates outside the picture read as white, the rule the scan follows, so the loop
        // below needs no special case at the borders.
        auto colourAt = [&](int x, int y) {
            return image.rect().contains(x, y) ? RgbToColor(image.pixel(x, y)) : kWhite;
        };
        FillScan want;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < width; ++x) {
                if (colourAt(x, y) != fill) continue;
                // The first match sets the top row, since rows are visited downwards. It also
                // seeds both column bounds; otherwise the minimum would start from the field's
                // initial value instead of a real column.
                if (want.FillPixelCount++ == 0) {
                    want.TopRow = y;
                    want.LeftCol = want.RightCol = x;
                }
                // Later matches are never in a higher row, so plain assignment leaves the last row
                // found.
                want.BottomRow = y;
                want.LeftCol = std::min(want.LeftCol, x);
                want.RightCol = std::max(want.RightCol, x);
                if (colourAt(x + 1, y) != fill || colourAt(x - 1, y) != fill ||
                    colourAt(x, y + 1) != fill || colourAt(x, y - 1) != fill)
                    ++want.EdgePixelCount;
            }
        const FillScan got = ScanFillPixels(image, fill);
        QCOMPARE((QList<qint64>{got.FillPixelCount, got.EdgePixelCount, got.TopRow, got.BottomRow,
                                got.LeftCol, got.RightCol}),
                 (QList<qint64>{want.FillPixelCount, want.EdgePixelCount, want.TopRow,
                                want.BottomRow, want.LeftCol, want.RightCol}));
    }

    void results_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("edges");
        QTest::addColumn<int>("rows"); // BottomRow - TopRow
        QTest::addColumn<int>("cols"); // RightCol - LeftCol
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<QStringList>("texts"); // area, perimeter, height, width

        // Height and width come from the distance between the outer rows and columns, not their
        // number: ten rows are 9 apart, and 9 / 254 in is 0.09 cm. The qint64 casts are needed
        // because the row data must have the column's exact type.
        QTest::newRow("square, cm, 254 dpi") << qint64(100) << qint64(36) << 9 << 9 << 0 << 254
                                             << 254 << QStringList{"0.01", "0.36", "0.09", "0.09"};
        QTest::newRow("square, mm, 254 dpi") << qint64(100) << qint64(36) << 9 << 9 << 1 << 254
                                             << 254 << QStringList{"1", "3.6", "0.9", "0.9"};
        QTest::newRow("square, in, 100 dpi") << qint64(100) << qint64(36) << 9 << 9 << 2 << 100
                                             << 100 << QStringList{"0.01", "0.36", "0.09", "0.09"};
        // Area with both, perimeter and width with dx only, height with dy only.
        QTest::newRow("300 x 150 dpi, in") << qint64(450) << qint64(36) << 30 << 15 << 2 << 300
                                           << 150 << QStringList{"0.01", "0.12", "0.2", "0.05"};
        // The inch results of the row above times 2.54, and the area times 2.54 squared: 0.01 x
        // 6.4516 = 0.064516.
        QTest::newRow("300 x 150 dpi, cm")
            << qint64(450) << qint64(36) << 30 << 15 << 0 << 300 << 150
            << QStringList{"0.064516", "0.3048", "0.508", "0.127"};
        // One pixel has an area and a perimeter but no height or width, because its first and last
        // row are the same.
        QTest::newRow("single pixel, cm, 254 dpi")
            << qint64(1) << qint64(1) << 0 << 0 << 0 << 254 << 254
            << QStringList{"0.0001", "0.01", "0", "0"};
        QTest::newRow("single pixel, cm, 600 dpi")
            << qint64(1) << qint64(1) << 0 << 0 << 0 << 600 << 600
            << QStringList{"1.79211111111111E-5", "0.00423333333333333", "0", "0"};
        QTest::newRow("nothing filled") << qint64(0) << qint64(0) << 0 << 0 << 0 << 300 << 300
                                        << QStringList{"0", "0", "0", "0"};
        // An unknown unit index gives zeros and no exception, unlike a bad resolution.
        QTest::newRow("unit 3") << qint64(100) << qint64(36) << 9 << 9 << 3 << 254 << 254
                                << QStringList{"0", "0", "0", "0"};
        QTest::newRow("unit -1") << qint64(100) << qint64(36) << 9 << 9 << -1 << 254 << 254
                                 << QStringList{"0", "0", "0", "0"};
        // Both counts exceed a signed 32-bit integer. At 1000 dpi the area is 5,000,000,000 /
        // 1,000,000 = 5000 and the perimeter 3,000,000,000 / 1000 = 3,000,000.
        QTest::newRow("counts beyond 32 bits")
            << qint64(5'000'000'000) << qint64(3'000'000'000) << 70000 << 70000 << 2 << 1000 << 1000
            << QStringList{"5000", "3000000", "70", "70"};
    }
    void results()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, edges);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, unit);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(QStringList, texts);
        FillScan scan;
        scan.FillPixelCount = count;
        scan.EdgePixelCount = edges;
        // The box starts away from 0, so the results are right only if the difference of the
        // bounds is used and not the last row or column alone.
        scan.TopRow = 3;
        scan.BottomRow = 3 + rows;
        scan.LeftCol = 5;
        scan.RightCol = 5 + cols;
        QCOMPARE(Texts(ComputeResults(scan, unit, dx, dy)), texts);
    }

    // 100 pixels, 36 of them at the edge, 9 rows and columns apart at 254 dpi: 0.01 cm², 0.36 cm
    // around, 0.09 cm across on the paper; in the world N times the lengths, N squared the area.
    void resultsInRealUnits_data()
    {
        QTest::addColumn<int>("length"); // LengthUnit
        QTest::addColumn<int>("area");   // AreaUnit
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<double>>("expected"); // area, perimeter, height, width
        using L = LengthUnit;
        using A = AreaUnit;
        // Squared means the square of the chosen length unit, so the same setting gives cm² here
        // and m² in the next row.
        QTest::newRow("cm") << int(L::Centimetre) << int(A::Squared) << 1.0
                            << QList<double>{0.01, 0.36, 0.09, 0.09};
        QTest::newRow("m at 1:100")
            << int(L::Metre) << int(A::Squared) << 100.0 << QList<double>{0.01, 0.36, 0.09, 0.09};
        // On the ground the area is 0.01 cm² x 100² = 100 cm², which is 0.01 m² or 0.000001 ha.
        // The lengths stay in metres.
        QTest::newRow("m and ha at 1:100")
            << int(L::Metre) << int(A::Hectare) << 100.0 << QList<double>{1e-6, 0.36, 0.09, 0.09};
        // Length and area units are independent: 3.6 mm x 10 = 36 mm around, and 0.01 cm² x 10² =
        // 1 cm².
        QTest::newRow("mm and cm² at 1:10")
            << int(L::Millimetre) << int(A::SquareCentimetre) << 10.0 << QList<double>{1, 36, 9, 9};
        // 100 / 254² in² of paper are 1000² times as many in the world, 144 of them a square foot.
        QTest::newRow("ft at 1:1000")
            << int(L::Foot) << int(A::SquareFoot) << 1000.0
            << QList<double>{100.0 / (254.0 * 254) * 1e6 / 144, 36.0 / 254 * 1000 / 12,
                             9.0 / 254 * 1000 / 12, 9.0 / 254 * 1000 / 12};
    }
    void resultsInRealUnits()
    {
        QFETCH(int, length);
        QFETCH(int, area);
        QFETCH(double, scale);
        QFETCH(QList<double>, expected);
        FillScan scan;
        scan.FillPixelCount = 100;
        scan.EdgePixelCount = 36;
        // Only the far bounds are set; the expected 9 steps rely on TopRow and LeftCol starting at
        // 0.
        scan.BottomRow = 9;
        scan.RightCol = 9;
        const ResultUnits units{LengthUnit(length), AreaUnit(area), scale};
        const MeasureResults r = ComputeResultsIn(scan, units, 254, 254);
        const QList<double> got{r.AreaValue, r.PerimeterValue, r.HeightValue, r.WidthValue};
        // The tolerance is relative, as the expected values range from 0.000001 to 36. On failure
        // the message names the index in the list and prints 17 digits, enough to identify a
        // double exactly.
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(std::abs(got[i] - expected[i]) <= 1e-12 * std::abs(expected[i]),
                     qPrintable(QStringLiteral("%1: %2").arg(i).arg(got[i], 0, 'g', 17)));
        // The units of old at 1:1 are not merely close: they are what they always were.
        if (const std::optional<int> plain = PlainUnitIndex(units)) {
            const MeasureResults old = ComputeResults(scan, *plain, 254, 254);
            QCOMPARE(r.AreaValue, old.AreaValue);
            QCOMPARE(r.PerimeterValue, old.PerimeterValue);
        }
    }

    void unusableResolution_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("dx 0") << 0 << 254;
        QTest::newRow("dy 0") << 254 << 0;
        QTest::newRow("both 0") << 0 << 0;
        QTest::newRow("dx negative") << -300 << 300;
        QTest::newRow("dy negative") << 300 << -1;
    }
    void unusableResolution()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QVERIFY(!IsUsableResolution(dx, dy));
        FillScan scan;
        scan.FillPixelCount = 100;
        // Unit 3 is in the list on purpose: with a good resolution it gives zeros, so throwing
        // here shows that the resolution takes precedence over the unit.
        for (int unit : {0, 1, 2, 3})
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ComputeResults(scan, unit, dx, dy));
        // The smallest positive resolution is accepted, which puts the limit between 0 and 1.
        QVERIFY(IsUsableResolution(1, 1));
    }

    // The user's road: a contour on the scan, a click inside, Calculate.
    void fillThenMeasure()
    {
        QImage image = Picture({100, 100}, {});
        QPainter painter(&image);
        painter.setPen(QColor(ColorToRgb(kBlack)));
        // With this pen drawRect covers one pixel more than the given size, columns 19 to 30 and
        // rows 9 to 20, so a 10 x 10 area is left inside.
        painter.drawRect(19, 9, 11, 11); // outline around columns 20..29, rows 10..19
        painter.end();
        // The fill changes the image in place and returns the box of what it filled. The scan
        // below finds lime only because this ran first.
        QCOMPARE(FloodFill(image, QPoint(24, 14), kLime, FillType::Surface), QRect(20, 10, 10, 10));
        const FillScan scan = ScanFillPixels(image, kLime);
        QCOMPARE(scan.FillPixelCount, 100);
        QCOMPARE(scan.EdgePixelCount, 36);
        QCOMPARE(Texts(ComputeResults(scan, kUnitCentimetres, 254, 254)),
                 (QStringList{"0.01", "0.36", "0.09", "0.09"}));
    }

    void formatGeneral_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QChar('.') << 15 << "0";
        // Negative zero loses its sign, so no "-0" is ever shown for it.
        QTest::newRow("negative zero") << -0.0 << QChar(',') << 15 << "0";
        QTest::newRow("12.5") << 12.5 << QChar('.') << 15 << "12.5";
        QTest::newRow("12,5") << 12.5 << QChar(',') << 15 << "12,5";
        QTest::newRow("integer") << 300.0 << QChar(',') << 15 << "300";
        QTest::newRow("negative") << -0.25 << QChar(',') << 15 << "-0,25";
        // The sum is slightly above 0.3 in binary; rounding to 15 significant digits and dropping
        // trailing zeros gives "0.3".
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QChar('.') << 15 << "0.3";
        QTest::newRow("one third") << 1.0 / 3 << QChar('.') << 15 << "0.333333333333333";
        QTest::newRow("two thirds rounds up") << 2.0 / 3 << QChar('.') << 15 << "0.666666666666667";
        // Small numbers turn to exponent form between this row and the next: 1E-4 is still written
        // out, 1E-5 is not. The digit count does not move that limit, as "3 digits, small" shows.
        QTest::newRow("0.0001 stays fixed") << 0.0001 << QChar('.') << 15 << "0.0001";
        QTest::newRow("0.00001 is exponent") << 0.00001 << QChar(',') << 15 << "1E-5";
        QTest::newRow("small with digits") << 1.5e-7 << QChar(',') << 15 << "1,5E-7";
        QTest::newRow("15 digits stay fixed")
            << 123456789012345.0 << QChar('.') << 15 << "123456789012345";
        QTest::newRow("1E15") << 1e15 << QChar('.') << 15 << "1E15";
        // The form is chosen after rounding. The value is below 1E15, but at 15 digits it rounds
        // up to it and then needs 16 digits before the separator.
        QTest::newRow("rounding carries into the exponent")
            << 999999999999999.9 << QChar('.') << 15 << "1E15";
        QTest::newRow("3 digits") << 12.345 << QChar(',') << 3 << "12,3";
        QTest::newRow("3 digits, half") << 0.5 << QChar('.') << 3 << "0.5";
        // The carry gives 10.0, which still fits three digits, so it stays fixed and loses its
        // trailing zero. 999.6 in the next row carries to four digits and switches to exponent
        // form.
        QTest::newRow("3 digits, carry") << 9.996 << QChar('.') << 3 << "10";
        QTest::newRow("3 digits, 999.6") << 999.6 << QChar('.') << 3 << "1E3";
        QTest::newRow("3 digits, large") << 1234.0 << QChar(',') << 3 << "1,23E3";
        QTest::newRow("3 digits, small") << 0.000123 << QChar(',') << 3 << "0,000123";
    }
    void formatGeneral()
    {
        QFETCH(double, value);
        QFETCH(QChar, separator);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(FormatGeneral(value, separator, digits), text);
    }

    // The result fields' 6 digits and the read-out's 3: as FormatGeneral, but a value too large
    // for them reads whole instead of in exponent form ("X=1.72E3" at 1:100 in cm).
    void formatShort_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("read-out, ordinary") << 12.345 << 3 << "12,3";
        QTest::newRow("read-out, small") << 0.000123 << 3 << "0,000123";
        QTest::newRow("read-out, tiny") << 1.5e-7 << 3 << "1,5E-7";
        QTest::newRow("read-out, 999") << 999.0 << 3 << "999";
        // FormatGeneral writes "1E3" for the same value and digits; here the rounded number is
        // written out whole.
        QTest::newRow("read-out, carry to 1000") << 999.6 << 3 << "1000";
        QTest::newRow("read-out, 1:100 in cm") << 1720.4 << 3 << "1720";
        // 1720.5 is exact in binary, so this is a true tie and goes to the even neighbour 1720,
        // not to 1721.
        QTest::newRow("read-out, half to even") << 1720.5 << 3 << "1720";
        QTest::newRow("read-out, negative") << -25431.7 << 3 << "-25432";
        QTest::newRow("field, long fraction") << 102.51628224221 << 6 << "102,516";
        QTest::newRow("field, third") << 1.0 / 3 << 6 << "0,333333";
        QTest::newRow("field, short stays") << 0.0199 << 6 << "0,0199";
        // All digits before the separator are kept even beyond the six asked for; only the
        // fraction is rounded away.
        QTest::newRow("field, large") << 1234567.89 << 6 << "1234568";
        QTest::newRow("field, tiny") << 6.4516e-8 << 6 << "6,4516E-8";
        // Writing large values whole has an end: this one needs 17 digits and goes back to
        // exponent form.
        QTest::newRow("beyond 15 digits") << 1e16 << 6 << "1E16";
        QTest::newRow("zero") << 0.0 << 6 << "0";
    }
    void formatShort()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(FormatShort(value, QLatin1Char(','), digits), text);
    }
};

// No window system is needed, since painting shapes on a QImage works without a GUI application.
// The moc file is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(MeasurementTest)
#include "measurement_test.moc"
