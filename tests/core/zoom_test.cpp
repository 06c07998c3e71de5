/*
 * Checks stepping through the zoom levels, which run from 10 to 220 percent. The levels are 20
 * apart except at the bottom, where 10 is followed by 20. Levels feeds each result into the next
 * step, so a row tests a whole path and not just single steps.
 */
#include "core/Zoom.h"

#include <QList>
#include <QTest>

using namespace arealyx;

namespace {

// Runs a path of steps, '+' in and '-' out, and returns every level reached, in percent.
QList<int> Levels(int percent, const QString& steps)
{
    QList<int> levels;
    for (const QChar step : steps) {
        // Any character other than '+' counts as a step out.
        percent = step == QLatin1Char('+') ? ZoomIn(percent) : ZoomOut(percent);
        levels << percent;
    }
    return levels;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT
private slots:
    void paths_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("100 in to 220 and stays")
            << 100 << "+++++++" << QList<int>({120, 140, 160, 180, 200, 220, 220});
        QTest::newRow("10 in, in, in, out, out: 40 and then 20")
            << 10 << "+++--" << QList<int>({20, 40, 60, 40, 20});
        QTest::newRow("100 out to 10 and stays")
            << 100 << "------" << QList<int>({80, 60, 40, 20, 10, 10});
        QTest::newRow("10 in, in") << 10 << "++" << QList<int>({20, 40});
        QTest::newRow("10 in to 220")
            << 10 << "+++++++++++"
            << QList<int>({20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220});
        // The start is 100, and six steps in reach 220 first. The eleven steps out then pass
        // through every level down to 10.
        QTest::newRow("220 out to 10") << 100 << "++++++-----------"
                                       << QList<int>({120, 140, 160, 180, 200, 220, 200, 180, 160,
                                                      140, 120, 100, 80, 60, 40, 20, 10});
        QTest::newRow("20 from 100 goes in to 40")
            << 100 << "----+" << QList<int>({80, 60, 40, 20, 40});
        QTest::newRow("up and down the small levels")
            << 40 << "-+-+--++" << QList<int>({20, 40, 20, 40, 20, 10, 20, 40});
        // A percent of 0 lies below the first level: a step in enters the list at 10, and a step
        // out leaves 0 as it is.
        QTest::newRow("before any picture, in to the first level") << 0 << "+" << QList<int>({10});
        QTest::newRow("before any picture, out stays") << 0 << "-" << QList<int>({0});
        // A percent that is not a level goes to the nearest level in the direction of the step, so
        // 50 becomes 60 or 40.
        QTest::newRow("between two levels, in") << 50 << "+" << QList<int>({60});
        QTest::newRow("between two levels, out") << 50 << "-" << QList<int>({40});
    }
    void paths()
    {
        QFETCH(int, start);
        QFETCH(QString, steps);
        QFETCH(QList<int>, levels);
        QCOMPARE(Levels(start, steps), levels);
    }

    // Whatever the path, one step in and one out come back to the level it started from.
    void inThenOutReturns()
    {
        for (int percent : kZoomLevels) {
            // The ends are exceptions, since a step beyond them stays put: 220 in and out would
            // end at 200, and 10 out and in at 20.
            if (percent == kZoomLevels[std::size(kZoomLevels) - 1]) continue;
            QCOMPARE(ZoomOut(ZoomIn(percent)), percent);
            if (percent != kZoomLevels[0]) QCOMPARE(ZoomIn(ZoomOut(percent)), percent);
        }
    }
};

QTEST_GUILESS_MAIN(ZoomTest)
#include "zoom_test.moc"
