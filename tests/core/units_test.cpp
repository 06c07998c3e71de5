/*
 * Checks the tables and arithmetic that turn pixels and inches into lengths and areas in a chosen
 * unit, and the parsing and printing of drawing scales. A function ending in _data fills a table,
 * and Qt Test runs its namesake once for each row, fetching columns by name. Conversions start
 * from the inch: perInch is how many of a unit make up one inch, so a length in inches is
 * multiplied by it. QCOMPARE and qFuzzyCompare allow doubles a relative rounding error of about 1
 * in 10^12, which means an expected 0 has to be met exactly.
 */
#include "core/Units.h"

#include <QTest>

using namespace arealyx;

class UnitsTest : public QObject {
    Q_OBJECT
private slots:
    // The number in a row's name is the index under test, so reordering the units breaks these
    // rows. Factors for large units are fractions: a foot is 12 inches, so one inch is 1/12 ft,
    // and a mile is 5280 x 12 = 63360 inches.
    void units_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label"); // null: no unit
        QTest::addColumn<int>("rulerUnit");
        QTest::addColumn<double>("perInch");
        QTest::newRow("0 cm") << 0 << "cm" << int(RulerUnit::ruCenti) << 2.54;
        QTest::newRow("1 mm") << 1 << "mm" << int(RulerUnit::ruMilli) << 25.4;
        QTest::newRow("2 in") << 2 << "in" << int(RulerUnit::ruInch) << 1.0;
        QTest::newRow("3 m") << 3 << "m" << int(RulerUnit::ruMeter) << 0.0254;
        QTest::newRow("4 km") << 4 << "km" << int(RulerUnit::ruKilo) << 0.0000254;
        QTest::newRow("5 ft") << 5 << "ft" << int(RulerUnit::ruFoot) << 1.0 / 12;
        QTest::newRow("6 yd") << 6 << "yd" << int(RulerUnit::ruYard) << 1.0 / 36;
        QTest::newRow("7 mi") << 7 << "mi" << int(RulerUnit::ruMile) << 1.0 / 63360;
        // Valid indexes run from 0 to 7. One below and two above have to give no unit, and the
        // last two columns of these rows are fillers that are not compared.
        QTest::newRow("-1") << -1 << QString() << 0 << 0.0;
        QTest::newRow("8") << 8 << QString() << 0 << 0.0;
        QTest::newRow("9") << 9 << QString() << 0 << 0.0;
    }
    void units()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(int, rulerUnit);
        QFETCH(double, perInch);
        const auto unit = UnitFromIndex(index);
        // A null label marks a row that expects no unit, so isNull() is the test here and not
        // isEmpty().
        QCOMPARE(unit.has_value(), !label.isNull());
        // Ends a row without a unit before the optional is dereferenced below.
        if (!unit) return;
        QCOMPARE(QString::fromLatin1(unit->label), label);
        QCOMPARE(int(unit->rulerUnit), rulerUnit);
        QCOMPARE(unit->perInch, perInch);
        // The ruler, the result fields and the real-world results agree on the unit.
        QCOMPARE(RulerUnitPerInch(unit->rulerUnit), perInch);
        // The index has to lead to the same unit through LengthUnitOfIndex as through
        // UnitFromIndex, both in name and in factor.
        QCOMPARE(LengthUnitName(LengthUnitOfIndex(index)), label);
        QCOMPARE(LengthUnitPerInch(LengthUnitOfIndex(index)), perInch);
    }

    void listItems()
    {
        // The order matches the indexes in units_data. The text for index 2 is "inch" here, while
        // its label and its name are "in".
        QCOMPARE(UnitListItems(), (QStringList{"cm", "mm", "inch", "m", "km", "ft", "yd", "mi"}));
    }

    // p screen pixels at scale s read as p x 100 / s / ppi inches.
    void rulerLength_data()
    {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("ppi");
        QTest::addColumn<double>("in");
        QTest::newRow("an inch at 100") << 96.0 << 100.0 << 96.0 << 1.0;
        QTest::newRow("250 at 100") << 250.0 << 100.0 << 96.0 << 250.0 / 96;
        // The scale holds both the zoom and the ratio of picture to screen resolution: 300 / 96 x
        // 100 = 312.5. So 300 x 100 / 312.5 = 96 screen pixels, which is one inch at 96 ppi.
        QTest::newRow("300 dpi at 100 %: 300 pixels are an inch") << 300.0 << 312.5 << 96.0 << 1.0;
        // Here 600 / 96 x 220 = 1375, and an inch of picture covers 600 x 2.2 = 1320 screen
        // pixels: 1320 x 100 / 1375 / 96 = 1.
        QTest::newRow("600 dpi at 220 %") << 1320.0 << 1375.0 << 96.0 << 1.0;
        QTest::newRow("72 ppi screen") << 36.0 << 100.0 << 72.0 << 0.5;
        QTest::newRow("0") << 0.0 << 100.0 << 96.0 << 0.0;
        // A zero or negative scale and a zero resolution have to read as length 0, not as infinity
        // or a negative length.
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

    // One inch of paper at a drawing scale, in a real-world unit: lengths N times, areas N
    // squared times. Expected values from the units' definitions (1 in = 2.54 cm, 1 ft = 12 in,
    // 1 yd = 3 ft, 1 mi = 5280 ft, 1 ha = 10 000 m\u00B2, 1 acre = 43 560 ft\u00B2).
    void realUnits_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("area");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("perInch");
        QTest::addColumn<double>("perSquareInch");
        QTest::addColumn<QString>("areaLabel");
        QTest::newRow("cm 1:1") << "cm"
                                << "squared" << 1.0 << 2.54 << 6.4516 << "cm\u00B2";
        QTest::newRow("mm 1:1") << "mm"
                                << "squared" << 1.0 << 25.4 << 645.16 << "mm\u00B2";
        // At 1:100 one inch of paper stands for 254 cm, or 2.54 m. "squared" takes the area in the
        // square of the length unit, 2.54 x 2.54 = 6.4516 m², and its label follows the length
        // unit too.
        QTest::newRow("m 1:100") << "m"
                                 << "squared" << 100.0 << 2.54 << 6.4516 << "m\u00B2";
        // The area unit may differ from the length unit: the same 6.4516 m² divided by 10 000 is
        // 6.4516e-4 ha, while lengths stay in metres.
        QTest::newRow("m 1:100 in ha") << "m"
                                       << "ha" << 100.0 << 2.54 << 6.4516e-4 << "ha";
        QTest::newRow("km 1:50000") << "km"
                                    << "km2" << 50000.0 << 1.27 << 1.6129 << "km\u00B2";
        QTest::newRow("ft 1:12") << "ft"
                                 << "squared" << 12.0 << 1.0 << 1.0 << "ft\u00B2";
        QTest::newRow("yd 1:36") << "yd"
                                 << "yd2" << 36.0 << 1.0 << 1.0 << "yd\u00B2";
        QTest::newRow("mi 1:63360") << "mi"
                                    << "mi2" << 63360.0 << 1.0 << 1.0 << "mi\u00B2";
        // 2500 inches are 2500 / 12 ft. The square of that, 2500 x 2500 / 144 ft², divided by 43
        // 560 gives about 0.996 acre.
        QTest::newRow("acre 1:2500")
            << "ft"
            << "acre" << 2500.0 << 2500.0 / 12 << 2500.0 * 2500 / 144 / 43560 << "acre";
        QTest::newRow("m with m2 at 1:2500") << "m"
                                             << "m2" << 2500.0 << 63.5 << 4032.25 << "m\u00B2";
        QTest::newRow("in with ft2") << "in"
                                     << "ft2" << 1.0 << 1.0 << 1.0 / 144 << "ft\u00B2";
    }
    void realUnits()
    {
        QFETCH(QString, length);
        QFETCH(QString, area);
        QFETCH(double, scale);
        QFETCH(double, perInch);
        QFETCH(double, perSquareInch);
        QFETCH(QString, areaLabel);
        const auto l = LengthUnitNamed(length);
        const auto a = AreaUnitNamed(area);
        // Both names have to be known before the optionals are dereferenced on the next line.
        QVERIFY(l && a);
        const ResultUnits units{*l, *a, scale};
        QVERIFY(qFuzzyCompare(units.LengthPerInch(), perInch));
        // Prints the computed factor with 17 digits on failure, enough to tell any two doubles
        // apart.
        QVERIFY2(qFuzzyCompare(units.AreaPerSquareInch(), perSquareInch),
                 qPrintable(QString::number(units.AreaPerSquareInch(), 'g', 17)));
        QCOMPARE(units.LengthLabel(), length);
        QCOMPARE(units.AreaLabel(), areaLabel);
    }

    // The value is the right part divided by the left, so 2:100 gives 50 and the enlargement 2:1
    // gives 0.5. A bare number N reads as 1:N.
    void mapScale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("n"); // 0: refused
        QTest::newRow("1:100") << "1:100" << 100.0;
        QTest::newRow("1/2500") << "1/2500" << 2500.0;
        QTest::newRow("bare") << "50" << 50.0;
        QTest::newRow("1:1") << "1:1" << 1.0;
        QTest::newRow("spaces") << " 1:200 " << 200.0;
        QTest::newRow("2:1") << "2:1" << 0.5;
        QTest::newRow("5:1") << "5:1" << 0.2;
        QTest::newRow("1:0.5") << "1:0.5" << 0.5;
        QTest::newRow("2:100") << "2:100" << 50.0;
        // Both limits, 1e9 and 1e-6, are themselves accepted. The rows "past the largest" and
        // "past the smallest" go just beyond them and are refused.
        QTest::newRow("largest") << "1:1e9" << 1e9;
        QTest::newRow("smallest") << "1000000:1" << 1e-6;
        QTest::newRow("1:1e308") << "1:1e308" << 0.0;
        QTest::newRow("bare 1e308") << "1e308" << 0.0;
        QTest::newRow("past the largest") << "1:1000000001" << 0.0;
        QTest::newRow("past the smallest") << "1000001:1" << 0.0;
        QTest::newRow("1:0") << "1:0" << 0.0;
        QTest::newRow("0:1") << "0:1" << 0.0;
        // The left part is a positive number, but 1 / 1e-320 is too large for a double and
        // overflows to infinity, so testing the parts for zero is not enough.
        QTest::newRow("1e-320:1") << "1e-320:1" << 0.0;
        QTest::newRow("negative") << "-1:100" << 0.0;
        QTest::newRow("three parts") << "1:2:3" << 0.0;
        QTest::newRow("1:inf") << "1:inf" << 0.0;
        QTest::newRow("1:nan") << "1:nan" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("word") << "1:many" << 0.0;
    }
    void mapScale()
    {
        QFETCH(QString, text);
        QFETCH(double, n);
        const auto scale = ParseMapScale(text);
        // A refused text has n = 0, which no accepted scale can equal, so n > 0 tells the two
        // kinds of row apart.
        QCOMPARE(scale.has_value(), n > 0);
        if (scale) QCOMPARE(*scale, n);
    }

    // A scale is shown as it reads back, enlargements as N:1.
    void mapScaleText_data()
    {
        QTest::addColumn<double>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("1:1") << 1.0 << "1:1";
        QTest::newRow("1:2500") << 2500.0 << "1:2500";
        QTest::newRow("1:12.5") << 12.5 << "1:12.5";
        QTest::newRow("2:1") << 0.5 << "2:1";
        QTest::newRow("5:1") << 0.2 << "5:1";
        // A third has no exact decimal form, so it has to be written through its reciprocal, 3, to
        // read back as the same value.
        QTest::newRow("3:1") << 1.0 / 3 << "3:1";
        QTest::newRow("1000000:1") << kMinMapScale << "1000000:1";
        QTest::newRow("1:1000000000") << kMaxMapScale << "1:1000000000";
    }
    void mapScaleText()
    {
        QFETCH(double, n);
        QFETCH(QString, text);
        QCOMPARE(MapScaleText(n), text);
        // Optionals are compared with ==, without the tolerance given to plain doubles, so the
        // scale has to come back exactly.
        QCOMPARE(ParseMapScale(text), std::optional<double>(n));
    }

    // The three units of old at 1:1, squared, are computed exactly as before; every other choice
    // is a factor away from inches.
    void plainUnitIndex_data()
    {
        QTest::addColumn<int>("length"); // LengthUnit
        QTest::addColumn<int>("area");   // AreaUnit
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("plain"); // -1: none
        using L = LengthUnit;
        using A = AreaUnit;
        QTest::newRow("cm") << int(L::Centimetre) << int(A::Squared) << 1.0 << 0;
        QTest::newRow("mm") << int(L::Millimetre) << int(A::Squared) << 1.0 << 1;
        QTest::newRow("in") << int(L::Inch) << int(A::Squared) << 1.0 << 2;
        QTest::newRow("m") << int(L::Metre) << int(A::Squared) << 1.0 << -1;
        QTest::newRow("cm at 1:2") << int(L::Centimetre) << int(A::Squared) << 2.0 << -1;
        // Naming square centimetres outright is not the same choice as "squared", even though the
        // unit of area is the same, and gives no plain index.
        QTest::newRow("cm in cm2") << int(L::Centimetre) << int(A::SquareCentimetre) << 1.0 << -1;
    }
    void plainUnitIndex()
    {
        QFETCH(int, length);
        QFETCH(int, area);
        QFETCH(double, scale);
        QFETCH(int, plain);
        const ResultUnits units{LengthUnit(length), AreaUnit(area), scale};
        // The value -1 can stand for no index because the real ones are 0, 1 and 2, in the order
        // of the unit list.
        QCOMPARE(PlainUnitIndex(units).value_or(-1), plain);
    }

    // Names are matched exactly: the list text "inch", a capital "M" and the printed label "m²"
    // are all refused, where "in", "m" and "m2" are accepted.
    void unknownNames()
    {
        QVERIFY(!LengthUnitNamed(QStringLiteral("inch")));
        QVERIFY(!LengthUnitNamed(QStringLiteral("M")));
        QVERIFY(!AreaUnitNamed(QStringLiteral("m\u00B2")));
        QCOMPARE(LengthUnitNames(), (QStringList{"cm", "mm", "in", "m", "km", "ft", "yd", "mi"}));
    }
};

QTEST_GUILESS_MAIN(UnitsTest)
#include "units_test.moc"
