/*
 * Checks two calculations behind the calibration controls: what a track bar position sets, and the
 * percentage at which the on-screen ruler is drawn. Both are plain function calls fed from data
 * rows, with no window or shared state.
 */
#include "core/measure/Calibration.h"

#include <QTest>
#include <limits>

using namespace arealyx;

class CalibrationTest : public QObject {
    Q_OBJECT
private slots:
    void trackBar_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("300") << 300 << "300";
        QTest::newRow("100, the reset position") << 100 << "100";
        QTest::newRow("minimum 1") << 1 << "1";
        QTest::newRow("maximum 1000") << 1000 << "1000";
    }
    void trackBar()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        // The position passes through unscaled into both numbers, and its plain decimal form into
        // both texts.
        QCOMPARE(TrackBarCalibration(position),
                 (CalibrationEffect{position, position, text, text}));
    }

    // The scale at which a ruler inch covers a picture inch: resolution x zoom / screen ppi.
    void rulerScale_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("zoomPercent");
        QTest::addColumn<double>("screenPpi");
        QTest::addColumn<double>("scale");
        QTest::newRow("96 dpi at 100 % on 96 ppi") << 96 << 100 << 96.0 << 100.0;
        // 300 x 100 / 96 = 312.5, so the fraction must survive; integer division would give 312.
        QTest::newRow("300 dpi at 100 %") << 300 << 100 << 96.0 << 312.5;
        QTest::newRow("300 dpi at 120 %") << 300 << 120 << 96.0 << 375.0;
        QTest::newRow("600 dpi at 220 %") << 600 << 220 << 96.0 << 1375.0;
        QTest::newRow("1200 dpi at 10 %") << 1200 << 10 << 96.0 << 125.0;
        QTest::newRow("72 dpi at 100 % on 72 ppi") << 72 << 100 << 72.0 << 100.0;
        QTest::newRow("100 dpi at 60 % on 120 ppi") << 100 << 60 << 120.0 << 50.0;
        // QCOMPARE on doubles allows only a relative error, so an expected 0 has to be met
        // exactly.
        QTest::newRow("before any picture the zoom is 0") << 300 << 0 << 96.0 << 0.0;
        QTest::newRow("0 dpi") << 0 << 100 << 96.0 << 0.0;
        QTest::newRow("-5 dpi: ignored by the ruler") << -5 << 100 << 96.0 << -5.0 * 100 / 96;
        // A screen resolution of 0 would be a division by zero; the result is 0 instead of
        // infinity.
        QTest::newRow("no screen resolution") << 300 << 100 << 0.0 << 0.0;
        // The product with 220 overflows an int, so the multiplication has to be done in floating
        // point.
        QTest::newRow("huge stays finite") << std::numeric_limits<int>::max() << 220 << 96.0
                                           << std::numeric_limits<int>::max() * 220.0 / 96;
    }
    void rulerScale()
    {
        QFETCH(int, resolution);
        QFETCH(int, zoomPercent);
        QFETCH(double, screenPpi);
        QFETCH(double, scale);
        QCOMPARE(RulerScale(resolution, zoomPercent, screenPpi), scale);
    }
};

QTEST_GUILESS_MAIN(CalibrationTest)
#include "calibration_test.moc"
