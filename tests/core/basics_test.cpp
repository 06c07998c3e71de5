/*
 * Checks three groups of small arithmetic rules: rounding halves to the even neighbour, converting
 * between the program's integer colours and Qt's QRgb, and mapping pointer positions and pen sizes
 * from the zoomed view to picture pixels. Qt Test runs a slot once per row of the slot with the
 * same name plus _data, and QFETCH reads the columns by name. The pointer rows rest on the
 * rounding rule tested first.
 */
#include "core/Color.h"
#include "core/Coordinates.h"
#include "core/Rounding.h"

#include <QTest>

using namespace arealyx;

class BasicsTest : public QObject {
    Q_OBJECT
private slots:
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-1.5") << -1.5 << qint64(-2);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("2.4999") << 2.4999 << qint64(2);
        QTest::newRow("2.5001") << 2.5001 << qint64(3);
        // 7500 pixels per metre times 0.0254 is 190.5 dots per inch, a tie that goes down to the
        // even 190.
        QTest::newRow("7500 ppm") << 7500 * 0.0254 << qint64(190);
        // Still exact in a double, so this is a true tie, and the result is too big for 32 bits.
        QTest::newRow("large") << 5e12 + 0.5 << qint64(5000000000000);
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(RoundHalfEven(value), expected);
    }

    void colorLayout_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<uint>("rgb");
        QTest::newRow("black") << 0 << uint(qRgb(0, 0, 0));
        QTest::newRow("white") << 16777215 << uint(qRgb(255, 255, 255));
        QTest::newRow("lime 65280") << 65280 << uint(qRgb(0, 255, 0));
        QTest::newRow("red is the low byte") << 0x0000FF << uint(qRgb(255, 0, 0));
        QTest::newRow("blue is the third byte") << 0xFF0000 << uint(qRgb(0, 0, 255));
        // Three different bytes show a swapped order: 0x56, the low byte, is red and 0x12 is blue.
        QTest::newRow("mixed") << 0x123456 << uint(qRgb(0x56, 0x34, 0x12));
    }
    void colorLayout()
    {
        QFETCH(int, color);
        QFETCH(uint, rgb);
        QCOMPARE(ColorToRgb(color), QRgb(rgb));
        QCOMPARE(RgbToColor(rgb), color);
        // Qt's alpha byte never leaks into the program's colour.
        QCOMPARE(RgbToColor(rgb & 0x00FFFFFF), color);
    }

    // Bits above the third byte must not reach the result, which stays opaque red.
    void highByteIsDropped() { QCOMPARE(ColorToRgb(0x01000000 | 0x0000FF), qRgb(255, 0, 0)); }

    void pointerRules_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("displayed");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QPoint>("seed");
        QTest::addColumn<int>("width15");
        QTest::newRow("1.0") << 1.0 << QPoint(10, 20) << QPoint(10, 20) << 9 << QPoint(2, 15) << 15;
        QTest::newRow("2.2") << 2.2 << QPoint(11, 22) << QPoint(5, 10) << 4 << QPoint(1, 7) << 7;
        QTest::newRow("0.1") << 0.1 << QPoint(3, 7) << QPoint(30, 70) << 90 << QPoint(20, 150)
                             << 150;
        // Lengths are divided by the zoom and then rounded half to even: 5 / 2 = 2.5 gives 2, 3 /
        // 2 = 1.5 gives 2, the tip 9 / 2 = 4.5 gives 4 and the width 15 / 2 = 7.5 gives 8.
        QTest::newRow("2.0 halves to even")
            << 2.0 << QPoint(5, 3) << QPoint(2, 2) << 4 << QPoint(1, 8) << 8;
        QTest::newRow("0.2") << 0.2 << QPoint(1, 1) << QPoint(5, 5) << 45 << QPoint(10, 75) << 75;
        // Ties in both directions again: 3 / 1.2 = 2.5 gives 2, while 9 / 1.2 = 7.5 gives 8.
        QTest::newRow("1.2") << 1.2 << QPoint(3, 9) << QPoint(2, 8) << 8 << QPoint(2, 12) << 12;
    }
    void pointerRules()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, displayed);
        QFETCH(QPoint, pixel);
        QFETCH(int, tip);
        QFETCH(QPoint, seed);
        QFETCH(int, width15);
        QCOMPARE(PointerToPixel(displayed, zoom), pixel);
        QCOMPARE(TipOffset(zoom), tip);
        QCOMPARE(FillSeedOffset(zoom), seed);
        QCOMPARE(PenWidthOnImage(15, zoom), width15);
    }
};

QTEST_GUILESS_MAIN(BasicsTest)
#include "basics_test.moc"
