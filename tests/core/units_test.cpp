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

    // p screen pixels at scale s read as p x 100 / s / ppi inches.
    void rulerLength_data()
    {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("ppi");
        QTest::addColumn<double>("in");
        QTest::newRow("an inch at 100") << 96.0 << 100.0 << 96.0 << 1.0;
        QTest::newRow("250 at 100") << 250.0 << 100.0 << 96.0 << 250.0 / 96;
        QTest::newRow("300 dpi at 100 %: 300 pixels are an inch") << 300.0 << 312.5 << 96.0 << 1.0;
        QTest::newRow("600 dpi at 220 %") << 1320.0 << 1375.0 << 96.0 << 1.0;
        QTest::newRow("72 ppi screen") << 36.0 << 100.0 << 72.0 << 0.5;
        QTest::newRow("0") << 0.0 << 100.0 << 96.0 << 0.0;
        QTest::newRow("no scale") << 250.0 << 0.0 << 96.0 << 0.0;
        QTest::newRow("negative scale") << 250.0 << -3.0 << 96.0 << 0.0;
        QTest::newRow("no screen resolution") << 250.0 << 100.0 << 0.0 << 0.0;
    }
    void rulerLength()
    {
        QFETCH(double, pixels);
        QFETCH(double, scale);
        QFETCH(double, ppi);
        QFETCH(double, in);
        QCOMPARE(RulerLength(pixels, scale, ppi, RulerUnit::ruInch), in);
        QCOMPARE(RulerLength(pixels, scale, ppi, RulerUnit::ruCenti), in * 2.54);
        QCOMPARE(RulerLength(pixels, scale, ppi, RulerUnit::ruMilli), in * 25.4);
    }
};

QTEST_GUILESS_MAIN(UnitsTest)
#include "units_test.moc"
