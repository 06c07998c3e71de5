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
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale");
        QTest::newRow("300 at 1.0") << 300 << 1.0 << "300" << 304;
        QTest::newRow("300 at 1.2") << 300 << 1.2 << "300" << 364;
        QTest::newRow("before any picture the zoom is 0") << 300 << 0.0 << "300" << 4;
        QTest::newRow("100, the reset position") << 100 << 1.0 << "100" << 104;
        QTest::newRow("96 at 1.0") << 96 << 1.0 << "96" << 100;
        QTest::newRow("minimum 1") << 1 << 1.0 << "1" << 5;
        QTest::newRow("maximum 1000 at 0.5") << 1000 << 0.5 << "1000" << 504;
        QTest::newRow("5 at 0.5: 2.5 halves to 2") << 5 << 0.5 << "5" << 6;
        QTest::newRow("7 at 0.5: 3.5 halves to 4") << 7 << 0.5 << "7" << 8;
    }
    void trackBar()
    {
        QFETCH(int, position);
        QFETCH(double, zoom);
        QFETCH(QString, text);
        QFETCH(int, scale);
        const CalibrationEffect effect = TrackBarCalibration(position);
        QCOMPARE(effect, (CalibrationEffect{position, position, text, text}));
        QCOMPARE(RulerScale(effect.resolutionX, zoom), scale);
        QCOMPARE(RulerScale(effect.resolutionY, zoom), scale);
    }

    void rulerScale_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("scale");
        QTest::newRow("0 dpi") << 0 << 1.0 << 4;
        QTest::newRow("-1 dpi") << -1 << 1.0 << 3;
        QTest::newRow("-5 dpi: ignored by the ruler") << -5 << 1.0 << -1;
        QTest::newRow("200 at 2.0") << 200 << 2.0 << 404;
        QTest::newRow("huge stays in range")
            << std::numeric_limits<int>::max() << 8.0 << std::numeric_limits<int>::max();
    }
    void rulerScale()
    {
        QFETCH(int, resolution);
        QFETCH(double, zoom);
        QFETCH(int, scale);
        QCOMPARE(RulerScale(resolution, zoom), scale);
    }
};

QTEST_GUILESS_MAIN(CalibrationTest)
#include "calibration_test.moc"
