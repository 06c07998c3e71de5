// The resolution from a line of known length, as Set scale and --scale-line compute it.
#include "core/measure/KnownLength.h"
#include "core/measure/Measurement.h"

#include <QTest>

using namespace arealyx;

Q_DECLARE_METATYPE(ScaleAxis)
Q_DECLARE_METATYPE(ScaleProblem)

class KnownLengthTest : public QObject {
    Q_OBJECT
private slots:
    void scale_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("unit");
        QTest::addColumn<ScaleProblem>("problem");
        QTest::addColumn<ScaleAxis>("axis");
        QTest::addColumn<double>("exact");
        QTest::addColumn<int>("dpi");

        const QList<int> same{100, 100};
        const auto none = ScaleProblem::None;
        // 300 pixels in 1 in.
        QTest::newRow("across, inches") << QPoint(0, 0) << QPoint(300, 0) << same << 1.0
                                        << kUnitInches << none << ScaleAxis::Both << 300.0 << 300;
        // 3-4-5: 500 pixels in 2.54 cm.
        QTest::newRow("diagonal, cm")
            << QPoint(10, 10) << QPoint(310, 410) << same << 2.54 << kUnitCentimetres << none
            << ScaleAxis::Both << 500.0 << 500;
        // 301 pixels in 2 in: 150.5 goes to the even 150.
        QTest::newRow("half to even") << QPoint(0, 0) << QPoint(301, 0) << same << 2.0
                                      << kUnitInches << none << ScaleAxis::Both << 150.5 << 150;
        // Fields 200 x 100: 100 pixels down are 1 in at the kept 100 dpi, so a line of sqrt(5)
        // in leaves 2 in for the 300 pixels across: 150 dpi horizontally.
        QTest::newRow("different fields, mostly across")
            << QPoint(0, 0) << QPoint(300, 100) << QList<int>{200, 100} << std::sqrt(5.0)
            << kUnitInches << none << ScaleAxis::Horizontal << 150.0 << 150;
        QTest::newRow("different fields, too short for the part across")
            << QPoint(0, 0) << QPoint(300, 100) << QList<int>{200, 100} << 1.0 << kUnitInches
            << ScaleProblem::TooShortAcross << ScaleAxis::Horizontal << 0.0 << 0;
        // A field of 0 says nothing about the picture's aspect: both are set.
        QTest::newRow("one field 0") << QPoint(0, 0) << QPoint(0, 254) << QList<int>{300, 0} << 25.4
                                     << kUnitMillimetres << none << ScaleAxis::Both << 254.0 << 254;
        QTest::newRow("no line") << QPoint(5, 5) << QPoint(5, 5) << same << 1.0 << kUnitInches
                                 << ScaleProblem::NoLine << ScaleAxis::Both << 0.0 << 0;
        QTest::newRow("length 0") << QPoint(0, 0) << QPoint(10, 0) << same << 0.0 << kUnitInches
                                  << ScaleProblem::LengthNotPositive << ScaleAxis::Both << 0.0 << 0;
        QTest::newRow("below 1 dpi")
            << QPoint(0, 0) << QPoint(10, 0) << same << 100.0 << kUnitInches
            << ScaleProblem::OutOfRange << ScaleAxis::Both << 0.1 << 0;
    }
    void scale()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QList<int>, fields);
        QFETCH(double, length);
        QFETCH(int, unit);
        QFETCH(ScaleProblem, problem);
        QFETCH(ScaleAxis, axis);
        QFETCH(double, exact);
        QFETCH(int, dpi);
        const KnownLengthScale scale =
            ScaleFromKnownLength({start, end, fields[0], fields[1]}, {length, unit});
        QCOMPARE(scale.problem, problem);
        QCOMPARE(scale.axis, axis);
        if (problem == ScaleProblem::None || problem == ScaleProblem::OutOfRange)
            QVERIFY2(std::abs(scale.exactDpi - exact) < 1e-9,
                     qPrintable(QString::number(scale.exactDpi)));
        if (problem != ScaleProblem::None) return;
        QCOMPARE(scale.dpi, dpi);
        QVERIFY(std::abs(scale.errorPercent - (dpi - exact) / exact * 100) < 1e-9);
        // The prefill of the dialog is the length at the fields the scale produces.
        const int newX = axis == ScaleAxis::Vertical ? fields[0] : dpi;
        const int newY = axis == ScaleAxis::Horizontal ? fields[1] : dpi;
        if (dpi == exact)
            QVERIFY(std::abs(LineLengthIn({start, end, newX, newY}, unit) - length) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(KnownLengthTest)
#include "knownlength_test.moc"
