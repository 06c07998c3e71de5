/*
 * Tests the path from a drawn figure to its measurements: a known picture is installed at a known
 * resolution, figures are filled by clicking, and the calculated fields, messages and labels are
 * compared with values worked out by hand. Fills start at the bucket cursor's drip and not at the
 * pointer, so click positions are offset from the pixels they affect. Some cases click in an
 * exposed window, while others call the handlers on a form that is not shown. The default locale
 * is shared by the whole process, so it is put back after each case.
 */
#include "UiFixtures.h"
#include "core/NumberFormat.h"
#include "dialogs/TDeskForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

class MeasureUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

    // No waiting window may outlive a calculation.
    static int WaitWindows()
    {
        int count = 0;
        // topLevelWidgets includes hidden windows, so a waiting window that was merely hidden and
        // not destroyed is counted too.
        for (QWidget* w : QApplication::topLevelWidgets())
            count += qobject_cast<TDeskForm*>(w) != nullptr;
        return count;
    }

private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup()
    {
        scratch_.reset();
        // This runs even when a failed check has left the case early, so the German row cannot
        // change the decimal separator for later cases.
        QLocale::setDefault(QLocale::c());
    }

    void seedIsAtTheDrip()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({60, 60}, {QRect(10, 20, 10, 10)}), 254);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        // Pointer (10, 8): the drip is at (12, 23), inside the frame.
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(10, 8));
        // The mask removes the alpha byte, leaving only red, green and blue to compare.
        QCOMPARE(form.Document->picture().pixels.pixel(12, 23) & 0xFFFFFF, 0x00FF00u);
        // The pixel under the pointer stays white and the frame's corner stays black, so the fill
        // began at the drip and was held in by the frame.
        QCOMPARE(form.Document->picture().pixels.pixel(10, 8) & 0xFFFFFF, 0xFFFFFFu);
        QCOMPARE(form.Document->picture().pixels.pixel(10, 20) & 0xFFFFFF, 0x000000u);
        // A middle click neither fills nor records.
        const int recorded = form.Document->history().SnapshotCount();
        // The drip would be at (42, 55), inside the picture, so a middle click handled as a fill
        // would have somewhere to act.
        QTest::mouseClick(form.Image1, Qt::MiddleButton, {}, QPoint(40, 40));
        QCOMPARE(form.Document->history().SnapshotCount(), recorded);
        // A seed outside the picture fills nothing but the release still records.
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(50, 50));
        // The drip is (50 + 2, 50 + 15) = (52, 65), below the last row, 59.
        QCOMPARE(form.Document->history().SnapshotCount(), recorded + 1);
    }

    // The red speck differs from the white around it, so a fill that keeps to the seed's colour
    // would leave it alone. In border mode it is painted over, while (5, 5) outside the frame
    // stays white.
    void byBorderStopsOnlyAtThePenColour()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({60, 60}, {QRect(10, 20, 20, 20)}), 100);
        EditPicture(
            form, [](QImage& pixels) { pixels.setPixel(20, 30, qRgb(200, 0, 0)); },
            false); // a red speck inside
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.btnBorder, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(13, 10)); // seed (15, 25)
        QCOMPARE(form.Document->picture().pixels.pixel(20, 30) & 0xFFFFFF, 0x00FF00u);
        QCOMPARE(form.Document->picture().pixels.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    }

    // At 254 dpi a centimetre is 100 pixels, so 200 pixels give 200 / 10000 = 0.02 and 72 edge
    // pixels give 0.72. A millimetre is 10 pixels, hence 2 and 7.2. At 100 dpi an inch is 100
    // pixels, so that row repeats the centimetre numbers.
    void calculate_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("results"); // area, perimeter, height, width
        QTest::newRow("cm") << 254 << 0 << "C" << QStringList({"0.02", "0.72", "0.09", "0.39"});
        QTest::newRow("mm") << 254 << 1 << "C" << QStringList({"2", "7.2", "0.9", "3.9"});
        QTest::newRow("in") << 100 << 2 << "C" << QStringList({"0.02", "0.72", "0.09", "0.39"});
        QTest::newRow("comma") << 254 << 0 << "de_DE"
                               << QStringList({"0,02", "0,72", "0,09", "0,39"});
    }
    void calculate()
    {
        QFETCH(int, dpi);
        QFETCH(int, unit);
        QFETCH(QString, locale);
        QFETCH(QStringList, results);
        // Set before the form is built, so that anything read from the default locale, during
        // construction or later, follows this row.
        QLocale::setDefault(QLocale(locale));
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Each figure has 4 x 10 - 4 = 36 edge pixels, 72 for both. Height and width are
        // differences between the outermost pixels, 30 - 21 = 9 and 50 - 11 = 39, not counts of
        // rows and columns.
        form.State.UnitIndex = unit;
        // Two 10 x 10 figures side by side (interiors columns 11..20 and 41..50, rows 21..30):
        // measured together, 200 pixels, 72 edge pixels, 9 rows and 39 columns apart.
        InstallForTest(
            form, DrawingWithFrames({80, 60}, {QRect(10, 20, 11, 11), QRect(40, 20, 11, 11)}), dpi);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        // The two seeds fall at (15, 25) and (45, 25), one in each figure.
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(13, 10));
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(43, 10));
        QTest::mouseClick(form.btnCalc, Qt::LeftButton);
        QCOMPARE(QStringList({form.Edit1->text(), form.Edit4->text(), form.Edit2->text(),
                              form.Edit3->text()}),
                 results);
        // Once the calculation is over, this panel must show the zoom again, captioned with the
        // zoom button's tool tip.
        QCOMPARE(form.StatusText(4), form.btnZoom->toolTip() + QStringLiteral("=100%"));
        QCOMPARE(WaitWindows(), 0);
    }

    void calculateWithoutResolution()
    {
        TForm1 form;
        InstallForTest(form, DrawingWithFrames({40, 40}, {}), 100);
        // A leftover value makes the later emptiness check meaningful: a refused calculation must
        // clear old results, not leave them looking current.
        form.Edit1->setText(QStringLiteral("old"));
        // Only SpinEdit2 is made invalid here; further down SpinEdit2 is 100 and only SpinEdit1 is
        // negative, so either field alone must be enough to refuse.
        form.SpinEdit2->setValue(0);
        QStringList shown;
        // Collects title and text in place of a message box, which would wait for a user.
        form.ShowMessage = [&](const QString& title, const QString& text) {
            shown << title << text;
        };
        form.State.LangCode = QStringLiteral("eng");
        form.btnCalcClick();
        QCOMPARE(shown, QStringList({"Error", "The resolution must be greater than 0 dpi."}));
        for (QLineEdit* result : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
            QVERIFY(result->text().isEmpty());
        QCOMPARE(form.StatusText(4), form.ZoomText());
        QCOMPARE(WaitWindows(), 0);

        // Below zero as well, and in another language.
        shown.clear();
        form.SpinEdit2->setValue(100);
        form.SpinEdit1->setValue(-3);
        form.State.LangCode = QStringLiteral("ger");
        form.btnCalcClick();
        QCOMPARE(shown, QStringList({"Fehler", "Die Auflosung muss grosser als 0 dpi sein."}));

        // An unrecognised language still reports the failure, in English.
        shown.clear();
        form.State.LangCode = QStringLiteral("xyz");
        form.btnCalcClick();
        QCOMPARE(shown, QStringList({"Error", "The resolution must be greater than 0 dpi."}));
    }

    void longResultsCanBeReadWhole()
    {
        TForm1 form;
        form.State.UnitIndex = 1;
        // One filled pixel at 7 dpi: 3.6286... mm, far more digits than the field shows.
        arealyx::Picture picture = DrawingWithFrames({40, 40}, {});
        picture.pixels.setPixel(5, 5, qRgb(0, 255, 0));
        InstallForTest(form, std::move(picture), 7);
        form.btnCalcClick();
        // The field shows six digits, whole in its width; the tool tip holds every digit.
        for (QLineEdit* result : {form.Edit1, form.Edit4}) {
            bool shownIsNumber = false;
            bool wholeIsNumber = false;
            const double shown = QLocale().toDouble(result->text(), &shownIsNumber);
            const double whole = QLocale().toDouble(result->toolTip(), &wholeIsNumber);
            QVERIFY2(shownIsNumber && wholeIsNumber, qPrintable(result->toolTip()));
            // The tool tip is parsed back and formatted to six digits, which must give exactly the
            // field's text; both therefore come from the same number.
            QCOMPARE(result->text(), arealyx::FormatGeneral(whole, QLocale().decimalPoint()[0], 6));
            // Rounding to six significant digits shifts a value by at most 5 parts in a million.
            // The area, 13.16653..., shows as 13.1665, off by about 0.00003 where 0.00007 is
            // allowed.
            QVERIFY(std::abs(shown - whole) <= 5e-6 * whole);
            QVERIFY(result->fontMetrics().horizontalAdvance(result->text()) <
                    result->contentsRect().width());
        }
        // The fields refuse edits but still accept focus, so a user can select and copy a result.
        for (QLineEdit* result : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
            QVERIFY(result->isReadOnly() && result->focusPolicy() != Qt::NoFocus);
        QVERIFY(form.Edit4->toolTip().size() > 12);
        // The pixel's area, (25.4 / 7 mm) squared, to the last digit.
        QCOMPARE(QLocale().toDouble(form.Edit1->toolTip()), (25.4 / 7) * (25.4 / 7));
        // A unit change clears the values, and their tips with them.
        form.ApplyUnit(0);
        QCOMPARE(form.Edit1->toolTip(), QString());
    }

    void unitLabelsHaveRoom_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("lang");
        // Five languages times three units give 15 rows, named like "ger 1", so a failure tells
        // which caption is too wide.
        for (const char* lang : {"eng", "rus", "ukr", "ger", "fra"})
            for (int unit : {0, 1, 2})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang).arg(unit)))
                    << unit << QString::fromLatin1(lang);
    }
    void unitLabelsHaveRoom()
    {
        QFETCH(int, unit);
        QFETCH(QString, lang);
        TForm1 form;
        form.State.LangCode = lang;
        form.SetLanguage();
        form.State.UnitIndex = unit;
        form.ApplyUnit(unit);
        // Shown only after language and unit are applied, so the widths below are measured with
        // the final texts in place.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QLabel* label : {form.Label2, form.Label1, form.Label4, form.Label8})
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
        // The area's square mark sits after the unit, before the perimeter caption.
        QVERIFY(form.Label3->x() >= form.Label2->geometry().right());
        QVERIFY(form.labPerim->x() >= form.Label3->geometry().right());
    }
};

QTEST_MAIN(MeasureUiTest)
#include "measure_ui_test.moc"
