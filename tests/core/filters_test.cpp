/*
 * Checks the colour filters on small pictures built in memory: posterizing by a step, the rule
 * that picks a treatment by bit depth, the reduction to black and white, and the rectangles
 * reported as changed. Qt Test calls a slot ending in _data first and then runs the slot of the
 * same name once per row; QFETCH reads the row by column name, so names and types must agree in
 * both. Expected values come from hand-worked tables or from the integer formula in
 * PosterizedByte, so the filters are measured against an independent result.
 */
#include "core/UserError.h"
#include "core/image/Filters.h"

#include <QRegion>
#include <QTest>

using namespace arealyx;

namespace {

QImage OnePixelRow(const QList<QRgb>& colours)
{
    // A new QImage holds no defined colours, so the loop has to set each pixel.
    QImage image(int(colours.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < colours.size(); ++x)
        image.setPixel(x, 0, colours[x]);
    return image;
}

// Every byte value in every channel, on an odd width so rows end off any vector boundary.
QImage AllValues()
{
    QImage image(257, 3, QImage::Format_RGB32);
    // Each row alone holds all 256 values of each channel: red and blue move by one per column,
    // and green by 7, which is odd and so runs through every value modulo 256.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 257; ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, (x * 7 + y) & 0xFF, (255 - x + y * 91) & 0xFF));
    return image;
}

// step * round(v / step), halves to even, in integers only, clamped to 255.
int PosterizedByte(int v, int step)
{
    int q = v / step;
    const int twice = 2 * (v % step);
    // With step 64, 96 gives q = 1 and twice = 64, a tie on an odd q, so it rises to 128; 32 is a
    // tie on q = 0 and stays at 0. An odd step has no ties, since twice is even. 224 reaches 4 *
    // 64 = 256, which the clamp brings to 255.
    if (twice > step || (twice == step && q % 2 == 1)) ++q;
    return std::min(255, q * step);
}

} // namespace

class FiltersTest : public QObject {
    Q_OBJECT
private slots:
    void posterizeMapping_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("output");
        // The inputs stand on both sides of each switch between levels: 32 and 160 are ties that
        // go down, 96 and 224 ties that go up.
        const QList<std::pair<int, int>> rows = {{0, 0},     {32, 0},    {33, 64},   {95, 64},
                                                 {96, 128},  {160, 128}, {161, 192}, {223, 192},
                                                 {224, 255}, {255, 255}};
        for (const auto& [input, output] : rows)
            QTest::addRow("%d", input) << input << output;
    }
    void posterizeMapping()
    {
        QFETCH(int, input);
        QFETCH(int, output);
        // One pixel per channel with the other two at 0, so a swapped or leaking channel shows.
        QImage image = OnePixelRow({qRgb(input, 0, 0), qRgb(0, input, 0), qRgb(0, 0, input)});
        Posterize(image, kPosterizeStep);
        QCOMPARE(image.pixel(0, 0), qRgb(output, 0, 0));
        QCOMPARE(image.pixel(1, 0), qRgb(0, output, 0));
        QCOMPARE(image.pixel(2, 0), qRgb(0, 0, output));
        QCOMPARE(image.format(), QImage::Format_RGB32);
    }

    void posterizePixels_data()
    {
        QTest::addColumn<QRgb>("input");
        QTest::addColumn<QRgb>("output");
        // Written as (B, G, R) in the table of examples.
        QTest::newRow("32 96 160") << qRgb(160, 96, 32) << qRgb(128, 128, 0);
        QTest::newRow("33 95 161") << qRgb(161, 95, 33) << qRgb(192, 64, 64);
        QTest::newRow("224 255 0") << qRgb(0, 255, 224) << qRgb(0, 255, 255);
    }
    void posterizePixels()
    {
        QFETCH(QRgb, input);
        QFETCH(QRgb, output);
        QImage image = OnePixelRow({input});
        Posterize(image, kPosterizeStep);
        QCOMPARE(image.pixel(0, 0), output);
    }

    void posterizeTwiceIsOnce()
    {
        QImage once = AllValues();
        Posterize(once, kPosterizeStep);
        // 255 is a clamped level, not a multiple of 64, and must still map to itself: 3 * 64 + 63
        // rounds up to 256 and is clamped to 255 again.
        const QList<int> levels = {0, 64, 128, 192, 255};
        for (int y = 0; y < once.height(); ++y)
            for (int x = 0; x < once.width(); ++x) {
                const QRgb p = once.pixel(x, y);
                QVERIFY(levels.contains(qRed(p)) && levels.contains(qGreen(p)) &&
                        levels.contains(qBlue(p)));
            }
        QImage twice = once.copy();
        Posterize(twice, kPosterizeStep);
        QCOMPARE(twice, once);
    }

    // Steps nobody passes today still follow the formula, whichever row routine serves them.
    void posterizeOtherSteps_data()
    {
        QTest::addColumn<int>("step");
        // Step 1 leaves each value as it is. Step 300 is beyond the byte range: 150 is a tie and
        // goes to 0, while 151 rounds to 300 and is clamped to 255.
        for (int step : {1, 2, 7, 30, 37, 51, 100, 255, 300})
            QTest::addRow("%d", step) << step;
    }
    void posterizeOtherSteps()
    {
        QFETCH(int, step);
        const QImage before = AllValues();
        QImage after = before.copy();
        Posterize(after, step);
        // Row 1 is enough, as each row of AllValues() has every value in every channel.
        for (int x = 0; x < before.width(); ++x) {
            const QRgb in = before.pixel(x, 1);
            const QRgb out = after.pixel(x, 1);
            QCOMPARE(qRed(out), PosterizedByte(qRed(in), step));
            QCOMPARE(qGreen(out), PosterizedByte(qGreen(in), step));
            QCOMPARE(qBlue(out), PosterizedByte(qBlue(in), step));
            QCOMPARE(qAlpha(out), 255);
        }
    }

    void posterizeRefusesStepZero()
    {
        QImage image = OnePixelRow({qRgb(1, 2, 3)});
        // The step is a divisor, so zero has no result. The refusal must come before any pixel is
        // written.
        QVERIFY_THROWS_EXCEPTION(UserError, Posterize(image, 0));
        QCOMPARE(image.pixel(0, 0), qRgb(1, 2, 3));
    }

    void posterizeRule_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<QRgb>>("input");
        QTest::addColumn<QList<QRgb>>("output");
        QTest::addColumn<int>("bitsAfter");
        const QList<QRgb> input = {qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(100, 100, 100),
                                   qRgb(200, 10, 10), qRgb(64, 0, 0),      qRgb(0, 255, 0)};
        // (200, 10, 10) shows how the treatments part: the step makes it (192, 0, 0), while among
        // the 16 colours red is nearest, at 3225 against 5384 for maroon.
        const QList<QRgb> posterized = {qRgb(0, 0, 0),   qRgb(255, 255, 255), qRgb(128, 128, 128),
                                        qRgb(192, 0, 0), qRgb(64, 0, 0),      qRgb(0, 255, 0)};
        // Nearest by squared RGB distance: grey 100 is nearer grey 128 than black; (64, 0, 0)
        // is as near black as maroon and takes the lower index.
        const QList<QRgb> palette16 = {qRgb(0, 0, 0),   qRgb(255, 255, 255), qRgb(128, 128, 128),
                                       qRgb(255, 0, 0), qRgb(0, 0, 0),       qRgb(0, 255, 0)};
        QTest::newRow("24-bit is quantised") << 24 << input << posterized << 24;
        QTest::newRow("32-bit is quantised") << 32 << input << posterized << 32;
        QTest::newRow("16-bit is quantised") << 16 << input << posterized << 16;
        QTest::newRow("8-bit takes 16 colours") << 8 << input << palette16 << 4;
        QTest::newRow("1-bit takes 16 colours") << 1 << input << palette16 << 4;
        QTest::newRow("4-bit is left alone") << 4 << input << input << 4;
    }
    void posterizeRule()
    {
        QFETCH(int, bits);
        QFETCH(QList<QRgb>, input);
        QFETCH(QList<QRgb>, output);
        QFETCH(int, bitsAfter);
        // Neither colour is in Palette16(), so the checks below can tell whether the rule kept the
        // picture's own palette or replaced it.
        const QList<QRgb> ownPalette = {qRgb(1, 2, 3), qRgb(4, 5, 6)};
        Picture picture{OnePixelRow(input),
                        PixelFormat{bits, bits <= 8 ? ownPalette : QList<QRgb>{}}};
        ApplyPosterizeRule(picture);
        QCOMPARE(picture.pixels, OnePixelRow(output));
        QCOMPARE(picture.format.bitsPerPixel, bitsAfter);
        if (bits == 4)
            QCOMPARE(picture.format.palette, ownPalette);
        else if (bitsAfter == 4)
            QCOMPARE(picture.format.palette, Palette16());
    }

    void palette16IsTheVgaPalette()
    {
        const QList<QRgb>& palette = Palette16();
        QCOMPARE(palette.size(), 16);
        QCOMPARE(palette[0], qRgb(0, 0, 0));
        QCOMPARE(palette[3], qRgb(128, 128, 0));
        QCOMPARE(palette[8], qRgb(192, 192, 192));
        QCOMPARE(palette[13], qRgb(255, 0, 255));
        QCOMPARE(palette[15], qRgb(255, 255, 255));
    }

    void blackWhite_data()
    {
        QTest::addColumn<QRgb>("input");
        QTest::addColumn<QRgb>("output");
        const QRgb black = qRgb(0, 0, 0);
        const QRgb white = qRgb(255, 255, 255);
        QTest::newRow("grey 100") << qRgb(100, 100, 100) << black;
        QTest::newRow("grey 101") << qRgb(101, 101, 101) << white;
        QTest::newRow("red, 76.5") << qRgb(255, 0, 0) << black;
        QTest::newRow("green (lime fill)") << qRgb(0, 255, 0) << white;
        QTest::newRow("blue") << qRgb(0, 0, 255) << black;
        QTest::newRow("yellow") << qRgb(255, 255, 0) << white;
        // The rows fit weights of 30, 59 and 11: 30 * 97 + 59 * 102 + 11 * 102 = 10050 is still
        // black, while 2970 + 5959 + 1122 = 10051 turns white.
        QTest::newRow("sum 10050 is the tie") << qRgb(97, 102, 102) << black;
        QTest::newRow("sum 10051") << qRgb(99, 101, 102) << white;
        QTest::newRow("black") << black << black;
        QTest::newRow("white") << white << white;
    }
    void blackWhite()
    {
        QFETCH(QRgb, input);
        QFETCH(QRgb, output);
        for (int bits : {24, 8, 4}) {
            Picture picture{OnePixelRow({input, input}), PixelFormat{bits, {}}};
            if (bits <= 8) picture.format.palette = Palette16();
            BlackWhite(picture);
            QCOMPARE(picture.pixels, OnePixelRow({output, output}));
            QCOMPARE(picture.format.bitsPerPixel, 24);
            QVERIFY(picture.format.palette.isEmpty());
        }
    }

    void filtersWithoutPixels()
    {
        // A picture without pixels must pass through all three calls without an exception and stay
        // null.
        Picture empty;
        ApplyPosterizeRule(empty);
        BlackWhite(empty);
        Posterize(empty.pixels, kPosterizeStep);
        QVERIFY(empty.isNull());
        QCOMPARE(empty.format.bitsPerPixel, 24);
    }

    void otherImageFormatsBecomeRgb32()
    {
        // Three bytes per pixel go in and the 32-bit format must come out, with the colours
        // rounded all the same.
        QImage image = OnePixelRow({qRgb(33, 95, 161)}).convertToFormat(QImage::Format_RGB888);
        Posterize(image, kPosterizeStep);
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.pixel(0, 0), qRgb(64, 64, 192));
    }

    // What a filter reports as changed covers every changed pixel, and each reported block holds
    // at least one, so the history compares no more than it must.
    void changedBlocks_data()
    {
        QTest::addColumn<int>("filter"); // 0 posterize rule on 24 bits, 1 on 8 bits, 2 black-white
        QTest::addColumn<QList<QPoint>>("spots");

        const QList<QPoint> none;
        const QList<QPoint> corners = {{0, 0}, {299, 0}, {0, 269}, {299, 269}};
        const QList<QPoint> inOneBand = {{5, 130}, {140, 200}, {290, 255}};
        const QList<QPoint> scattered = {{127, 127}, {128, 128}, {256, 10}, {40, 260}};
        for (int filter = 0; filter < 3; ++filter) {
            QTest::addRow("filter %d, nothing to change", filter) << filter << none;
            QTest::addRow("filter %d, corners", filter) << filter << corners;
            QTest::addRow("filter %d, one band of rows", filter) << filter << inOneBand;
            QTest::addRow("filter %d, scattered", filter) << filter << scattered;
        }
    }

    void changedBlocks()
    {
        QFETCH(int, filter);
        QFETCH(QList<QPoint>, spots);

        // White is left alone by every filter; the grey spots are not.
        Picture picture{QImage(300, 270, QImage::Format_RGB32),
                        PixelFormat{filter == 1 ? 8 : 24, {}}};
        picture.pixels.fill(qRgb(255, 255, 255));
        // Each filter changes (90, 100, 37): the step makes it (64, 128, 64), black-white weighs
        // it at 9007, under 10050, and it is none of the 16 colours.
        for (const QPoint& spot : spots)
            picture.pixels.setPixel(spot, qRgb(90, 100, 37));
        const QImage before = picture.pixels.copy();
        const ChangedRects changed =
            filter == 2 ? BlackWhite(picture) : ApplyPosterizeRule(picture);

        QRegion reported;
        for (const QRect& rect : changed)
            reported += rect;
        QRegion expected;
        for (const QPoint& spot : spots) {
            QVERIFY(picture.pixels.pixel(spot) != before.pixel(spot));
            // Integer division drops the remainder and gives the block's top left corner; with
            // blocks of 128, (140, 200) would give (128, 128).
            const QPoint block(spot.x() / kChangeBlock * kChangeBlock,
                               spot.y() / kChangeBlock * kChangeBlock);
            // Blocks at the right and bottom are cut to the picture. Spots that share a block add
            // the same rectangle, which the region holds once.
            expected += QRect(block, QSize(kChangeBlock, kChangeBlock)) & picture.pixels.rect();
        }
        // Regions compare by the area they cover, so the order and division of the reported
        // rectangles do not matter.
        QCOMPARE(reported, expected);
    }
};

// No window is shown, so a core application will do. The class is declared in a source file, so
// what moc generates for it has to be included below it.
QTEST_GUILESS_MAIN(FiltersTest)
#include "filters_test.moc"
