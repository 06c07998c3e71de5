// The drawing scale 1:N and the real-world units in the window: the scale field, the result
// fields, the Results window, the rulers, the Options window, Set scale and the settings file.
#include "UiFixtures.h"
#include "core/i18n/ShownTexts.h"
#include "core/measure/KnownLength.h"
#include "dialogs/TOptionsForm.h"
#include "measure/TResultsForm.h"
#include "measure/TScaleForm.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "ui/ScratchDirectory.h"
#include "ui/WhenModal.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

Q_DECLARE_METATYPE(arealyx::AreaUnit)

namespace {

constexpr QRgb kFill = qRgb(0, 255, 0); // the default fill colour, lime

// A white page with a filled 100 x 100 pixel square: at 100 dpi one square inch of paper, its
// outermost pixel centres 0.99 in apart and 396 edge pixels (3.96 in) around it.
arealyx::Picture FilledSquare()
{
    arealyx::Picture picture = DrawingWithFrames({160, 140}, {});
    QPainter painter(&picture.pixels);
    painter.fillRect(QRect(20, 15, 100, 100), QColor(kFill));
    painter.end();
    return picture;
}

// The field's text read back as a number, whatever the number format of the test.
double Number(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : -1;
}

bool Near(double value, double expected)
{
    return std::abs(value - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

// Types into the scale field as a user would and presses Enter.
void TypeScale(TForm1& form, const QString& text)
{
    QLineEdit* edit = form.cbMapScale->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

bool Amber(const QComboBox* field)
{
    return field->lineEdit()->palette().color(QPalette::Base) == QColor(255, 224, 138);
}

} // namespace

class UnitsUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
private slots:
    void init()
    {
        scratch_ = std::make_unique<ScratchDirectory>();
        QVERIFY(scratch_->isValid());
        QLocale::setDefault(QLocale::c());
    }
    void cleanup() { scratch_.reset(); }

    // One square inch of paper at 100 dpi, in each unit at each scale: the four fields and the
    // Results window's rows say the real-world sizes and their units.
    void resultsInRealUnits_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<arealyx::AreaUnit>("areaUnit");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<double>("inch"); // one inch of paper in the length unit, in the world
        QTest::addColumn<double>("area"); // the square inch in the area unit, in the world
        QTest::addColumn<QString>("lengthLabel");
        QTest::addColumn<QString>("areaLabel"); // Label2; the raised 2 shows only for "squared"
        QTest::addColumn<QString>("unitColumn");
        using A = arealyx::AreaUnit;
        QTest::newRow("cm at 1:1") << 0 << A::Squared << "1:1" << 2.54 << 6.4516 << "cm"
                                   << "cm"
                                   << "cm";
        QTest::newRow("in at 1:1") << 2 << A::Squared << "1" << 1.0 << 1.0 << "in"
                                   << "in"
                                   << "in";
        QTest::newRow("m at 1:100") << 3 << A::Squared << "1:100" << 2.54 << 6.4516 << "m"
                                    << "m"
                                    << "m, 1:100";
        QTest::newRow("m and ha at 1:100") << 3 << A::Hectare << "1/100" << 2.54 << 6.4516e-4 << "m"
                                           << "ha"
                                           << "m, ha, 1:100";
        // 100 in = 8 1/3 ft; 10 000 in² = 10 000 / 144 / 43 560 acre.
        QTest::newRow("ft and acre at 1:100")
            << 5 << A::Acre << "100" << 100.0 / 12 << 10000.0 / 144 / 43560 << "ft"
            << "acre"
            << "ft, acre, 1:100";
        QTest::newRow("mm and cm² at 1:1")
            << 1 << A::SquareCentimetre << "1:1" << 25.4 << 6.4516 << "mm"
            << "cm²"
            << "mm, cm²";
        // 2500 in = 63.5 m.
        QTest::newRow("km and km² at 1:2500")
            << 4 << A::SquareKilometre << "1:2500" << 0.0635 << 0.0635 * 0.0635 << "km"
            << "km²"
            << "km, km², 1:2500";
        QTest::newRow("yd at 1:36") << 6 << A::Squared << "1:36" << 1.0 << 1.0 << "yd"
                                    << "yd"
                                    << "yd, 1:36";
        // 63 360 in is a mile.
        QTest::newRow("mi and mi² at 1:63360")
            << 7 << A::SquareMile << "1:63360" << 1.0 << 1.0 << "mi"
            << "mi²"
            << "mi, mi², 1:63360";
    }
    void resultsInRealUnits()
    {
        QFETCH(int, unit);
        QFETCH(arealyx::AreaUnit, areaUnit);
        QFETCH(QString, scale);
        QFETCH(double, inch);
        QFETCH(double, area);
        QFETCH(QString, lengthLabel);
        QFETCH(QString, areaLabel);
        QFETCH(QString, unitColumn);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.State.UnitIndex = unit;
        form.State.AreaUnit = areaUnit;
        form.ApplyUnit(unit);
        InstallForTest(form, FilledSquare(), 100);
        TypeScale(form, scale);
        QVERIFY(!Amber(form.cbMapScale));
        form.mnuResults->trigger();
        QTest::mouseClick(form.btnCalc, Qt::LeftButton);

        // The fields show six digits; their tool tips hold the values whole.
        QVERIFY2(Near(Number(form.Edit1->toolTip()), area), qPrintable(form.Edit1->toolTip()));
        QVERIFY2(Near(Number(form.Edit2->toolTip()), 0.99 * inch),
                 qPrintable(form.Edit2->toolTip()));
        QVERIFY2(Near(Number(form.Edit3->toolTip()), 0.99 * inch),
                 qPrintable(form.Edit3->toolTip()));
        QVERIFY2(Near(Number(form.Edit4->toolTip()), 3.96 * inch),
                 qPrintable(form.Edit4->toolTip()));
        for (QLabel* label : {form.Label1, form.Label4, form.Label8})
            QCOMPARE(label->text(), lengthLabel);
        QCOMPARE(form.Label2->text(), areaLabel);
        QCOMPARE(form.Label3->isVisible(), areaUnit == arealyx::AreaUnit::Squared);
        // The scale is said beside the fields whenever it is not 1:1.
        const double n = *arealyx::ParseMapScale(scale);
        QCOMPARE(form.Label7->text(),
                 n == 1 ? QString()
                        : QStringLiteral("at %1, real size").arg(arealyx::MapScaleText(n)));

        // The calculation's row (sizes between the outermost pixel centres) and the one figure's
        // row (sizes of its bounding box, 100 pixels), in the same units.
        QTableWidget* grid = form.ResultsForm1->Grid1;
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, TResultsForm::UnitColumn)->text(), unitColumn);
        for (const auto& [row, side] : {std::pair{0, 0.99}, std::pair{1, 1.0}}) {
            const auto value = [&, row = row](int column) {
                return grid->item(row, column)->data(TResultsForm::FullTextRole).toString();
            };
            for (const auto& [column, expected] :
                 {std::pair{int(TResultsForm::AreaColumn), area},
                  std::pair{int(TResultsForm::HeightColumn), side * inch},
                  std::pair{int(TResultsForm::WidthColumn), side * inch}})
                QVERIFY2(Near(Number(value(column)), expected),
                         qPrintable(QStringLiteral("row %1 column %2: %3")
                                        .arg(row)
                                        .arg(column)
                                        .arg(value(column))));
        }
        // The CSV says the area unit and the scale of the real-world rows.
        const QByteArray csv = form.ResultsForm1->CsvBytes();
        const bool plain = unitColumn == lengthLabel;
        QCOMPARE(csv.split('\n').first().endsWith(",area_unit,map_scale"), !plain);
        if (!plain)
            QVERIFY2(
                csv.split('\n').at(1).endsWith(
                    (QStringLiteral(",") +
                     (areaUnit == arealyx::AreaUnit::Squared ? lengthLabel + QStringLiteral("²")
                                                             : areaLabel) +
                     QStringLiteral(",") + QString::number(n, 'g', 15))
                        .toUtf8()),
                csv.constData());
    }

    // A map at 1:2500: 400 pixels at 254 dpi are 4 cm of paper, 100 m in the world, so a filled
    // square of 400 x 400 pixels is one hectare.
    void oneHectareOnAMap()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.State.UnitIndex = 3;
        form.State.AreaUnit = arealyx::AreaUnit::Hectare;
        form.ApplyUnit(3);
        arealyx::Picture map = DrawingWithFrames({440, 430}, {});
        QPainter painter(&map.pixels);
        painter.fillRect(QRect(20, 10, 400, 400), QColor(kFill));
        painter.end();
        InstallForTest(form, std::move(map), 254);
        TypeScale(form, QStringLiteral("1:2500"));
        QTest::mouseClick(form.btnCalc, Qt::LeftButton);
        QVERIFY2(Near(Number(form.Edit1->text()), 1.0), qPrintable(form.Edit1->text()));
        QCOMPARE(QLocale::c().toString(Number(form.Edit1->text()), 'f', 3),
                 QStringLiteral("1.000"));
        QCOMPARE(form.Label2->text(), QStringLiteral("ha"));
    }

    // The scale's caption, tip and note in each language, the tip of a refused scale too.
    void scaleTexts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("refused"); // the start of the refused scale's tip
        QTest::newRow("eng") << "eng"
                             << "Scale"
                             << "at 1:100, real size"
                             << "\"x\" is not";
        QTest::newRow("rus") << "rus"
                             << "Масштаб"
                             << "в масштабе 1:100, в натуре"
                             << "«x» — не";
        QTest::newRow("ukr") << "ukr"
                             << "Масштаб"
                             << "у масштабі 1:100, в натурі"
                             << "«x» — не";
        QTest::newRow("ger") << "ger"
                             << "Maßstab"
                             << "bei 1:100, wirkliche Größe"
                             << "„x“ ist";
        QTest::newRow("fra") << "fra"
                             << "Échelle"
                             << "à l'échelle 1:100, grandeur réelle"
                             << "« x » n'est";
    }
    void scaleTexts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, caption);
        QFETCH(QString, note);
        QFETCH(QString, refused);
        TForm1 form;
        form.show();
        InstallForTest(form, FilledSquare(), 100);
        TypeScale(form, QStringLiteral("1:100"));
        TypeScale(form, QStringLiteral("x"));
        form.State.LangCode = lang;
        form.SetLanguage();
        QCOMPARE(form.labMapScale->text(), caption);
        QCOMPARE(form.Label7->text(), note);
        // The refusal is said again in the new language, and still stands.
        QVERIFY2(form.cbMapScale->toolTip().startsWith(refused),
                 qPrintable(form.cbMapScale->toolTip()));
        QVERIFY(Amber(form.cbMapScale));
        TypeScale(form, QStringLiteral("1:100"));
        QCOMPARE(form.cbMapScale->toolTip(),
                 arealyx::MessageText(arealyx::ShownText::MapScaleTip, lang));
        QVERIFY(form.cbMapScale->toolTip() !=
                    arealyx::MessageText(arealyx::ShownText::MapScaleTip, QStringLiteral("eng")) ||
                lang == QStringLiteral("eng"));
    }

    // The rulers and the pointer read-out count real-world units at the picture's scale.
    void rulersReadTheWorld()
    {
        TForm1 form;
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.State.UnitIndex = 3; // m
        form.ApplyUnit(3);
        InstallForTest(form, FilledSquare(), 96);
        QCOMPARE(int(form.RsRuler1->Units()), int(arealyx::RulerUnit::ruMeter));
        // 96 screen pixels at 100 % are an inch of paper: 0.0254 m, 2.54 m at 1:100.
        QVERIFY(Near(form.RsRuler1->Pos2Unit(96) - form.RsRuler1->Offset(), 0.0254));
        TypeScale(form, QStringLiteral("1:100"));
        QVERIFY(Near(form.RsRuler1->Pos2Unit(96) - form.RsRuler1->Offset(), 2.54));
        QVERIFY(Near(form.RsRuler2->Pos2Unit(48) - form.RsRuler2->Offset(), 1.27));
        QTest::mouseMove(form.Image1, QPoint(48, 96));
        QCOMPARE(form.StatusText(2), QStringLiteral("X=1.27"));
        QCOMPARE(form.StatusText(3), QStringLiteral("Y=2.54"));
    }

    // What the scale field takes, and what it refuses without changing anything.
    void scaleField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("n"); // 0: refused
        QTest::newRow("1:100") << "1:100" << 100.0;
        QTest::newRow("1/100") << "1/100" << 100.0;
        QTest::newRow("100") << "100" << 100.0;
        QTest::newRow("spaces") << " 1:2500 " << 2500.0;
        QTest::newRow("fraction") << "1:12.5" << 12.5;
        QTest::newRow("1:1") << "1:1" << 1.0;
        // An enlarged detail drawing: a length on the paper is half as long in the world.
        QTest::newRow("two to one") << "2:1" << 0.5;
        QTest::newRow("five to one") << "5:1" << 0.2;
        QTest::newRow("1:0.5 is 2:1") << "1:0.5" << 0.5;
        QTest::newRow("largest") << "1:1000000000" << 1e9;
        // Areas would overflow to infinity.
        QTest::newRow("1:1e308") << "1:1e308" << 0.0;
        QTest::newRow("beyond the largest") << "1:1000000001" << 0.0;
        QTest::newRow("beyond the smallest") << "1000001:1" << 0.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("negative") << "-100" << 0.0;
        QTest::newRow("words") << "hundred" << 0.0;
        QTest::newRow("no N") << "1:" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("infinite") << "inf" << 0.0;
    }
    void scaleField()
    {
        QFETCH(QString, typed);
        QFETCH(double, n);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, FilledSquare(), 100);
        TypeScale(form, QStringLiteral("1:50"));
        QCOMPARE(form.Document->MapScale(), 50.0);
        QTest::mouseClick(form.btnCalc, Qt::LeftButton);
        QVERIFY(!form.Edit1->text().isEmpty());
        const QString area = form.Edit1->text();

        TypeScale(form, typed);
        if (n > 0) {
            QCOMPARE(form.Document->MapScale(), n);
            QCOMPARE(form.cbMapScale->currentText(), arealyx::MapScaleText(n));
            QVERIFY(!Amber(form.cbMapScale));
            // The old results were of the old scale.
            QCOMPARE(form.Edit1->text(), n == 50 ? area : QString());
            QCOMPARE(form.State.LastMapScale, n == 1 ? 50.0 : n);
        } else {
            QCOMPARE(form.Document->MapScale(), 50.0);
            QVERIFY(Amber(form.cbMapScale));
            QVERIFY2(form.cbMapScale->toolTip().contains(QStringLiteral("is not a scale")),
                     qPrintable(form.cbMapScale->toolTip()));
            QCOMPARE(form.Edit1->text(), area);
            QCOMPARE(form.State.LastMapScale, 50.0);
            // A good scale afterwards takes the warning away.
            TypeScale(form, QStringLiteral("1:200"));
            QVERIFY(!Amber(form.cbMapScale));
            QCOMPARE(form.Document->MapScale(), 200.0);
        }
    }

    // A stray wheel over the field changes nothing; a new picture comes at 1:1 with the last used
    // scale first in the list.
    void newPictureStartsAtOneToOne()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.State.UnitIndex = 3;
        form.ApplyUnit(3);
        InstallForTest(form, FilledSquare(), 100);
        TypeScale(form, QStringLiteral("1:100"));
        // A scale that is not the list's first, so a wheel step to that item would show.
        form.Document->SetMapScale(300);
        form.Image1->setFocus();
        QWheelEvent wheel(QPointF(5, 5), form.cbMapScale->mapToGlobal(QPointF(5, 5)), {}, {0, -120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form.cbMapScale, &wheel);
        QCOMPARE(form.Document->MapScale(), 300.0);

        InstallForTest(form, FilledSquare(), 100);
        QCOMPARE(form.Document->MapScale(), 1.0);
        QCOMPARE(form.cbMapScale->currentText(), QStringLiteral("1:1"));
        QCOMPARE(form.Label7->text(), QString());
        QCOMPARE(form.cbMapScale->itemText(0), QStringLiteral("1:100"));
        QTest::mouseClick(form.btnCalc, Qt::LeftButton);
        QVERIFY(Near(Number(form.Edit1->text()), 6.4516e-4));
        // The last used scale is one pick away.
        QCOMPARE(form.cbMapScale->findText(QStringLiteral("1:100")), 0);
        emit form.cbMapScale->activated(0);
        QCOMPARE(form.Document->MapScale(), 100.0);
    }

    // The settings file keeps the units and the last scale; values it does not know fall back
    // and survive a run that leaves them alone.
    void settingsKeepUnitsAndScale()
    {
        QVERIFY(scratch_->WriteSettings("[Data]\nUnits=3\nAreaUnit=ha\nMapScale=250\n"));
        {
            TForm1 form;
            QCOMPARE(form.State.UnitIndex, 3);
            QCOMPARE(form.State.AreaUnit, arealyx::AreaUnit::Hectare);
            QCOMPARE(form.State.LastMapScale, 250.0);
            QCOMPARE(form.Label2->text(), QStringLiteral("ha"));
            QCOMPARE(form.Label1->text(), QStringLiteral("m"));
            QCOMPARE(form.cbMapScale->itemText(0), QStringLiteral("1:250"));
            form.show();
            InstallForTest(form, FilledSquare(), 100);
            // A leaf scan never inherits the plan's scale.
            QCOMPARE(form.Document->MapScale(), 1.0);
            TypeScale(form, QStringLiteral("1:500"));
            form.State.AreaUnit = arealyx::AreaUnit::Acre;
            form.State.UnitIndex = 7;
            QVERIFY(form.close());
        }
        const QByteArray written = [&] {
            QFile file(scratch_->filePath(QStringLiteral("arealyx.ini")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY2(written.contains("Units=7\n"), written.constData());
        QVERIFY2(written.contains("AreaUnit=acre\n"), written.constData());
        QVERIFY2(written.contains("MapScale=500\n"), written.constData());
        {
            TForm1 again;
            QCOMPARE(again.State.UnitIndex, 7);
            QCOMPARE(again.State.AreaUnit, arealyx::AreaUnit::Acre);
            QCOMPARE(again.State.LastMapScale, 500.0);
            QCOMPARE(again.Label1->text(), QStringLiteral("mi"));
        }

        QVERIFY(scratch_->WriteSettings("[Data]\nAreaUnit=furlong\nMapScale=1e308\n"));
        {
            TForm1 form;
            QCOMPARE(form.State.AreaUnit, arealyx::AreaUnit::Squared);
            QCOMPARE(form.State.LastMapScale, 1.0);
            QCOMPARE(form.Label2->text(), QStringLiteral("cm"));
            QVERIFY(form.close());
        }
        QFile file(scratch_->filePath(QStringLiteral("arealyx.ini")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        QVERIFY2(kept.contains("AreaUnit=furlong\n") && kept.contains("MapScale=1e308\n"),
                 kept.constData());
    }

    // Options: the eight length units after the three of old, the area units, OK and Cancel.
    void optionsRoundTrip()
    {
        TForm1 form;
        form.show();
        QStringList lengths;
        QStringList areas;
        const auto answer = [&](int unit, const QString& area, bool ok) {
            WhenModal([&, unit, area, ok](QWidget* dialog) {
                auto* options = qobject_cast<TOptionsForm*>(dialog);
                QVERIFY(options);
                lengths.clear();
                areas.clear();
                for (int i = 0; i < options->ComboBox1->count(); ++i)
                    lengths << options->ComboBox1->itemText(i);
                for (int i = 0; i < options->ComboBox2->count(); ++i)
                    areas << options->ComboBox2->itemData(i).toString() + QLatin1Char('=') +
                                 options->ComboBox2->itemText(i);
                options->ComboBox1->setCurrentIndex(unit);
                options->ComboBox2->setCurrentIndex(options->ComboBox2->findData(area));
                QTest::mouseClick(ok ? options->BitBtn1 : options->BitBtn2, Qt::LeftButton);
            });
            form.mnuOptions->trigger();
        };
        answer(5, QStringLiteral("acre"), true);
        QCOMPARE(lengths, (QStringList{"cm", "mm", "inch", "m", "km", "ft", "yd", "mi"}));
        QCOMPARE(areas,
                 (QStringList{"squared=unit squared", "mm2=mm²", "cm2=cm²", "m2=m²", "km2=km²",
                              "ha=ha", "in2=in²", "ft2=ft²", "yd2=yd²", "acre=acre", "mi2=mi²"}));
        QCOMPARE(form.State.UnitIndex, 5);
        QCOMPARE(form.State.AreaUnit, arealyx::AreaUnit::Acre);
        QCOMPARE(form.Label1->text(), QStringLiteral("ft"));
        QCOMPARE(form.Label2->text(), QStringLiteral("acre"));
        QVERIFY(!form.Label3->isVisible());
        QCOMPARE(int(form.RsRulerCorner1->Units()), int(arealyx::RulerUnit::ruFoot));

        // Cancel leaves both as they were, and the dialog opens on them.
        WhenModal([&](QWidget* dialog) {
            auto* options = qobject_cast<TOptionsForm*>(dialog);
            QVERIFY(options);
            QCOMPARE(options->ComboBox1->currentIndex(), 5);
            QCOMPARE(options->ComboBox2->currentData().toString(), QStringLiteral("acre"));
            options->ComboBox1->setCurrentIndex(0);
            options->ComboBox2->setCurrentIndex(0);
            QTest::mouseClick(options->BitBtn2, Qt::LeftButton);
        });
        form.mnuOptions->trigger();
        QCOMPARE(form.State.UnitIndex, 5);
        QCOMPARE(form.State.AreaUnit, arealyx::AreaUnit::Acre);

        // Back to the unit squared: the raised 2 comes back.
        answer(0, QStringLiteral("squared"), true);
        QCOMPARE(form.Label2->text(), QStringLiteral("cm"));
        QVERIFY(form.Label3->isVisible());
        QCOMPARE(form.State.AreaUnit, arealyx::AreaUnit::Squared);
    }

    // Set scale with a drawing scale: the typed length is the real one, the resolution comes
    // from the paper length, and the picture takes the scale.
    void setScaleWithDrawingScale()
    {
        // A 300-pixel line at 150 dpi is 2 in of paper: 5.08 m at 1:100.
        const arealyx::ScaleLine line{{10, 10}, {310, 10}, 150, 150};
        TScaleForm dialog(line, 3, QStringLiteral("eng"), 100);
        QVERIFY(Near(dialog.LengthEdit->value(), 5.08));
        QCOMPARE(dialog.UnitBox->currentText(), QStringLiteral("m"));
        // 2.54 m at 1:100 is an inch of paper: 300 dpi.
        dialog.LengthEdit->setValue(2.54);
        const arealyx::KnownLength known = dialog.Answer();
        QCOMPARE(known.mapScale, 100.0);
        QCOMPARE(arealyx::ScaleFromKnownLength(line, known).dpi, 300);
        QVERIFY(dialog.ResultLabel->text().startsWith(QStringLiteral("300.00 dpi")));
        for (const char* wrong : {"0", "1:1e308"}) {
            dialog.MapScaleEdit->setText(QString::fromLatin1(wrong));
            QVERIFY(!dialog.OkButton->isEnabled());
            QCOMPARE(dialog.ResultLabel->text(),
                     QStringLiteral("The drawing scale must be a number N of 1:N, or a scale such "
                                    "as 2:1, from 1000000:1 to 1:1000000000."));
        }
        // An enlarged detail: 2.54 m at 2:1 are 5.08 m of paper.
        dialog.MapScaleEdit->setText(QStringLiteral("2:1"));
        QVERIFY(dialog.OkButton->isEnabled());
        QCOMPARE(dialog.Answer().mapScale, 0.5);
        dialog.LengthEdit->setValue(0.0254);
        QCOMPARE(arealyx::ScaleFromKnownLength(line, dialog.Answer()).dpi, 150);
        dialog.LengthEdit->setValue(2.54);
        dialog.MapScaleEdit->setText(QStringLiteral("1:50"));
        QVERIFY(dialog.OkButton->isEnabled());
        QCOMPARE(arealyx::ScaleFromKnownLength(line, dialog.Answer()).dpi, 150);
        // Two inches of paper in kilometres and miles at 1:1 are still a length, not 0.
        for (const auto& [unit, twoInches] : {std::pair{4, 0.0000508}, std::pair{7, 2.0 / 63360}}) {
            TScaleForm small(line, unit, QStringLiteral("eng"), 1);
            QVERIFY2(std::abs(small.LengthEdit->value() - twoInches) < 0.01 * twoInches,
                     qPrintable(small.LengthEdit->text()));
            QVERIFY(small.OkButton->isEnabled());
            QCOMPARE(arealyx::ScaleFromKnownLength(line, small.Answer()).dpi, 150);
        }

        // Through the window: the answer sets the resolution and the picture's scale.
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({400, 100}, {}), 150);
        form.ScaleDialog1 = [](const arealyx::ScaleLine&) {
            return std::optional(arealyx::KnownLength{2.54, 3, 100});
        };
        form.mnuScale->trigger();
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(form.Image1, QPoint(160, 10));
        QTest::mouseMove(form.Image1, QPoint(310, 10));
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, QPoint(310, 10));
        QCOMPARE(form.SpinEdit1->value(), 300);
        QCOMPARE(form.Document->MapScale(), 100.0);
        QCOMPARE(form.cbMapScale->currentText(), QStringLiteral("1:100"));
        QCOMPARE(form.State.LastMapScale, 100.0);
    }
};

QTEST_MAIN(UnitsUiTest)
#include "units_ui_test.moc"
