// Random sequences of user actions on the real window, checked after every action against a
// model simple enough to be right by reading it. A failure prints its seed and a shortened
// sequence, ready to paste into foundFaults_data() below.
//
// AREALYX_RANDOM_SEED=N runs that seed alone; AREALYX_SOAK_MINUTES=N runs fresh seeds for N
// minutes (make soak); AREALYX_RANDOM_ACTIONS sets the actions per session (default 120).
#include "ui/RandomSession.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

using namespace random_session;
Q_DECLARE_METATYPE(random_session::Sequence)

namespace {

int ActionsPerSession()
{
    const int n = qEnvironmentVariableIntValue("AREALYX_RANDOM_ACTIONS");
    return n > 0 ? n : 120;
}

// Runs one seed; on failure shrinks it and returns the report.
std::optional<QString> RunSeed(quint32 seed, int actions, int& actionsRun)
{
    const Sequence sequence = Generate(seed, actions);
    const Outcome outcome = Run(sequence);
    actionsRun += outcome.actionsRun;
    if (!outcome.failure) return std::nullopt;
    const Sequence shortest = Shrink(sequence, outcome);
    const Outcome again = Run(shortest);
    return QStringLiteral("seed %1 failed %2\nshortened to %3 actions, failing %4\n%5")
        .arg(seed)
        .arg(*outcome.failure)
        .arg(shortest.actions.size())
        .arg(again.failure.value_or(QStringLiteral("(no longer)")))
        .arg(AsTestRow(shortest, QStringLiteral("seed %1").arg(seed)));
}

} // namespace

class RandomActionsTest : public QObject {
    Q_OBJECT
private slots:
    // The model itself, on the history's worked sequences: a wrong model finds faults that are
    // not there and hides those that are.
    void modelHistory()
    {
        auto picture = [](int shade) {
            QImage image(2, 2, QImage::Format_RGB32);
            image.fill(qRgb(shade, shade, shade));
            return image;
        };
        model::History history;
        history.Reset(picture(0)); // A
        history.Record(picture(1));
        history.Record(picture(2));
        QCOMPARE(*history.Undo(), picture(1));
        QCOMPARE(history.position, 1);
        history.Record(picture(3)); // D after one undo: appended
        QCOMPARE(history.count, 4);
        QCOMPARE(*history.Undo(), picture(1));
        QCOMPARE(*history.Redo(), picture(2));
        QCOMPARE(*history.Redo(), picture(3));
        QVERIFY(!history.redo);
        // A full ring: ten snapshots, the eleventh drops A; nine undos reach F1.
        history.Reset(picture(0));
        for (int i = 1; i <= 10; ++i)
            history.Record(picture(10 + i));
        QCOMPARE(history.count, 10);
        QCOMPARE(*history.Undo(), picture(19));
        for (int i = 0; i < 8; ++i)
            history.Undo();
        QCOMPARE(history.snapshots[history.position], picture(11));
        QVERIFY(!history.undo);
        // At the limit after an undo: the record shifts the ring, Redo then finds nothing.
        history.Reset(picture(0));
        for (int i = 1; i <= 10; ++i)
            history.Record(picture(10 + i));
        history.Undo();
        history.Record(picture(50));
        QCOMPARE(history.position, 9);
        QVERIFY(history.redo);
        QCOMPARE(*history.Undo(), picture(20));
        history.Redo();
        QVERIFY(!history.Redo());
        QVERIFY(!history.redo);
    }

    void modelMeasure()
    {
        // The 10 x 10 square at rows 10..19, columns 20..29 of 100 x 100 at 254 dpi.
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 10; y < 20; ++y)
            for (int x = 20; x < 30; ++x)
                image.setPixel(x, y, qRgb(0, 255, 0));
        const model::Results cm = model::Measure(image, 65280, 0, 254, 254);
        QCOMPARE(cm.area, 100 * 6.4516 / (254.0 * 254));
        QCOMPARE(cm.perimeter, 36 * 2.54 / 254);
        QCOMPARE(cm.height, 9 * 2.54 / 254);
        QCOMPARE(cm.width, 9 * 2.54 / 254);
        QCOMPARE(model::Measure(image, 65280, 2, 100, 100).perimeter, 0.36);
        // A fill by colour from inside takes exactly the square.
        model::FillSurface(image, {25, 15}, 0x0000FF);
        QCOMPARE(model::Measure(image, 0x0000FF, 2, 1, 1).area, 100.0);
        model::FillBorder(image, {0, 0}, 0x000000, 0x0000FF);
        QCOMPARE(model::Measure(image, 0x000000, 2, 1, 1).area, 100.0 * 100 - 100);
    }

    // Shortened sequences, each pinning a fault the random sessions found (or were shown to find
    // when it was put back), as the sessions print them.
    void foundFaults_data()
    {
        QTest::addColumn<Sequence>("sequence");
        QTest::newRow("settings only: opened and closed") << Sequence{{}, {}};
        // A pen stroke that Undo ends must not go on drawing over the restored picture.
        QTest::newRow("stroke ended by Undo")
            << Sequence{{255, 0, 2, 5, 0, 0},
                        {
                            {Act::Open, 0, 0, 0, 0, 0, 0},
                            {Act::FillLeft, 396, 346, 0, 1, 315, 2},
                            {Act::DrawInterrupted, 0, 3, 8342, 6, 0, 0},
                        }};
        // The figure numbers leave with the stroke that changed the picture under them.
        QTest::newRow("numbers leave with a stroke")
            << Sequence{{65280, 0, 3, 15, 0, 0},
                        {
                            {Act::Open, 0, 0, 0, 0, 0, 0},
                            {Act::ResultsOpen, 796, 513, 4461, 4, 782, 0},
                            {Act::Calculate, 836, 452, 9821, 3, 585, 1},
                            {Act::DrawInterrupted, 0, 0, 5105, 6, 3, 0},
                        }};
        // An answer changed just before OK: its find, still queued, ran during the Calculate
        // that OK starts and put the tint back over the painted picture.
        QTest::newRow("find's tint gone after OK") << Sequence{{65280, 0, 3, 15, 0, 0},
                                                               {
                                                                   {Act::Open, 0, 0, 0, 0, 0, 0},
                                                                   {Act::Find, 0, 0, 1, 1, 186, 1},
                                                               }};
        // Figures found that have the fill colour already change nothing: OK adds no undo step.
        QTest::newRow("find that changes nothing is no step")
            << Sequence{{65280, 0, 2, 7, 0, 2},
                        {
                            {Act::Colour, 1, 4, 8821, 1, 315, 2},
                            {Act::Drop, 10, 1, 4794, 4, 416, 1},
                            {Act::Find, 0, 0, 1, 0, 812, 2},
                        }};
        // A find that painted nothing still went through the pixels: unnoted, that left the
        // picture "changed" for good, so a save did not make it saved and the drop after it
        // opened nothing.
        QTest::newRow("find that paints nothing leaves the picture saveable")
            << Sequence{{65280, 0, 1, 15, 1, 0},
                        {
                            {Act::Open, 1, 0, 4653, 2, 18, 0},
                            {Act::FillLeft, 542, 370, 0, 3, 438, 1},
                            {Act::Open, 3, 0, 81, 4, 954, 2},
                            {Act::ViewDragInterrupted, 268, 453, 6466, 6, 549, 1},
                            {Act::FillInterrupted, 293, 503, 0, 3, 2, 0},
                            {Act::Find, 1, 156, 1, 0, 221, 2},
                            {Act::Draw, 4, 5, 9921, 6, 357, 0},
                            {Act::FillLeft, 484, 775, 1, 1, 143, 1},
                            {Act::Draw, 0, 2, 7452, 6, 820, 1},
                            {Act::Find, 0, 100, 1, 1, 818, 2},
                            {Act::Drop, 8, 0, 7253, 2, 953, 0},
                        }};
    }
    void foundFaults()
    {
        QFETCH(Sequence, sequence);
        const Outcome outcome = Run(sequence);
        QVERIFY2(!outcome.failure, qPrintable(outcome.failure.value_or(QString())));
    }

    // A short run with fixed seeds: the same sessions on every machine.
    void fixedSeeds()
    {
        const QByteArray one = qgetenv("AREALYX_RANDOM_SEED");
        QList<quint32> seeds;
        if (!one.isEmpty())
            seeds << one.toUInt();
        else
            for (quint32 seed = 1; seed <= 12; ++seed)
                seeds << seed;
        int actions = 0;
        for (quint32 seed : seeds) {
            const auto report = RunSeed(seed, ActionsPerSession(), actions);
            QVERIFY2(!report, qPrintable(report.value_or(QString())));
        }
        std::printf("random actions: %d in %d sessions\n", actions, int(seeds.size()));
    }

    // make soak: fresh seeds until the minutes are up; each seed is printed before it runs.
    void soak()
    {
        const int minutes = qEnvironmentVariableIntValue("AREALYX_SOAK_MINUTES");
        if (minutes <= 0) QSKIP("AREALYX_SOAK_MINUTES is not set");
        QElapsedTimer clock;
        clock.start();
        quint32 seed = quint32(QDateTime::currentMSecsSinceEpoch() & 0x7FFFFFFF);
        int actions = 0, sessions = 0;
        while (clock.elapsed() < minutes * 60000LL) {
            std::printf("seed %u\n", seed);
            std::fflush(stdout);
            const auto report = RunSeed(seed, ActionsPerSession(), actions);
            ++sessions;
            QVERIFY2(!report, qPrintable(report.value_or(QString())));
            seed = seed * 1103515245u + 12345u;
        }
        std::printf("random actions: %d in %d sessions, %lld s\n", actions, sessions,
                    clock.elapsed() / 1000);
    }
};

QTEST_MAIN(RandomActionsTest)
#include "random_actions_test.moc"
