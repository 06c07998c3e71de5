#include "core/Units.h"

#include <QTest>

using namespace arealyx;

class UnitsTest : public QObject {
    Q_OBJECT
private slots:
    void units_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label"); // null: no unit
        QTest::addColumn<int>("rulerUnit");
        QTest::addColumn<double>("perInch");
        QTest::newRow("0 cm") << 0 << "cm" << int(RulerUnit::ruCenti) << 2.54;
        QTest::newRow("1 mm") << 1 << "mm" << int(RulerUnit::ruMilli) << 25.4;
        QTest::newRow("2 in") << 2 << "in" << int(RulerUnit::ruInch) << 1.0;
        QTest::newRow("-1") << -1 << QString() << 0 << 0.0;
        QTest::newRow("3") << 3 << QString() << 0 << 0.0;
        QTest::newRow("5") << 5 << QString() << 0 << 0.0;
    }
    void units()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(int, rulerUnit);
        QFETCH(double, perInch);
        const auto unit = UnitFromIndex(index);
        QCOMPARE(unit.has_value(), !label.isNull());
        if (!unit) return;
        QCOMPARE(QString::fromLatin1(unit->label), label);
        QCOMPARE(int(unit->rulerUnit), rulerUnit);
        QCOMPARE(unit->perInch, perInch);
    }

    void listItems() { QCOMPARE(UnitListItems(), (QStringList{"cm", "mm", "inch"})); }

    void rulerOffset_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("cm");
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("in");
        QTest::newRow("250 at 100") << 250.0 << 100.0 << 6.6 << 66.0 << 2.6;
        QTest::newRow("1000 at 400") << 1000.0 << 400.0 << 6.6 << 66.0 << 2.6;
        // 16.5 tenths of a centimetre: the half goes to the even neighbour.
        QTest::newRow("5 at 8") << 5.0 << 8.0 << 1.6 << 16.5 << 0.6;
        QTest::newRow("0") << 0.0 << 100.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("4960 at 4") << 4960.0 << 4.0 << 3273.6 << 32736.0 << 1288.8;
        QTest::newRow("no scale") << 250.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void rulerOffset()
    {
        QFETCH(double, position);
        QFETCH(double, scale);
        QFETCH(double, cm);
        QFETCH(double, mm);
        QFETCH(double, in);
        QCOMPARE(RulerOffset(position, scale, RulerUnit::ruCenti), cm);
        QCOMPARE(RulerOffset(position, scale, RulerUnit::ruMilli), mm);
        QCOMPARE(RulerOffset(position, scale, RulerUnit::ruInch), in);
    }
};

QTEST_GUILESS_MAIN(UnitsTest)
#include "units_test.moc"
