#include "core/Zoom.h"

#include <QList>
#include <QTest>
#include <cmath>

using namespace arealyx;

namespace {

// Runs a path of steps, '+' in and '-' out, and returns every level reached, in percent.
QList<int> Levels(double& factor, const QString& steps)
{
    QList<int> levels;
    for (const QChar step : steps) {
        factor = step == QLatin1Char('+') ? ZoomIn(factor) : ZoomOut(factor);
        levels << static_cast<int>(std::lrint(factor * 100));
    }
    return levels;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT
private slots:
    void paths_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("100 in to 220 and stays")
            << 1.0 << "+++++++" << QList<int>({120, 140, 160, 180, 200, 220, 220});
        QTest::newRow("10 in, in, in, out, out")
            << 0.1 << "+++--" << QList<int>({20, 40, 60, 40, 10});
        QTest::newRow("100 out to 10 and stays")
            << 1.0 << "------" << QList<int>({80, 60, 40, 20, 10, 10});
        QTest::newRow("10 in, in") << 0.1 << "++" << QList<int>({20, 40});
        QTest::newRow("10 in to 220")
            << 0.1 << "+++++++++++"
            << QList<int>({20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220});
        QTest::newRow("220 out to 10") << 1.0 << "++++++-----------"
                                       << QList<int>({120, 140, 160, 180, 200, 220, 200, 180, 160,
                                                      140, 120, 100, 80, 60, 40, 20, 10});
        QTest::newRow("20 from 100 goes in to 40")
            << 1.0 << "----+" << QList<int>({80, 60, 40, 20, 40});
        QTest::newRow("before any picture, in to 20") << 0.0 << "+" << QList<int>({20});
    }
    void paths()
    {
        QFETCH(double, start);
        QFETCH(QString, steps);
        QFETCH(QList<int>, levels);
        double factor = start;
        QCOMPARE(Levels(factor, steps), levels);
    }

    // The borderline factors that decide the next step.
    void borderlines()
    {
        double factor = 1.0;
        Levels(factor, QStringLiteral("+++++"));
        QVERIFY(factor < 2.0); // 200 % still zooms in once more
        factor = 0.1;
        Levels(factor, QStringLiteral("+++-"));
        QCOMPARE(factor, std::nextafter(0.4, 0.0)); // 40 % just under 0.4: out goes to 10 %
        factor = 1.0;
        Levels(factor, QStringLiteral("---"));
        QVERIFY(factor > 0.4); // 40 % from 100 %: out goes to 20 %
        Levels(factor, QStringLiteral("-"));
        QVERIFY(factor > 0.2); // 20 % from 100 %: out goes to 10 %
        QCOMPARE(ZoomOut(factor), 0.1);
    }
};

QTEST_GUILESS_MAIN(ZoomTest)
#include "zoom_test.moc"
