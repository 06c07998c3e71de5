// Where the resolution came from, its warning look, and Tools > Set scale.
#include "UiFixtures.h"
#include "WhenModal.h"
#include "core/PictureFixtures.h"
#include "measure/TScaleForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include "core/Rounding.h"
#include "core/image/BmpFile.h"
#include "core/image/JpegFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

using namespace fixtures;

namespace {

// What the user does to the resolution after the file is opened. MoveBar puts one value into both
// fields, while StepUp raises only the horizontal one, so the two rows that use them expect 250 ×
// 250 and 101 × 100.
enum class Then { Nothing, MoveBar, StepUp };

// A file of that size whose resolution comes from the named place.
QByteArray FileOf(QSize size, const QString& source, int dpi)
{
    // The same small drawing goes into each kind of file, so the rows differ only in size, format
    // and the place the resolution is stored. A source other than the three tested for below gives
    // a bare JPEG and ignores `dpi`.
    const arealyx::Picture picture = DrawingWithFrames(size, {QRect(2, 2, 20, 10)});
    if (source == "BMP")
        return Encode([&](QIODevice& out) { arealyx::WriteBmpPicture(picture, out, dpi, dpi); });
    if (source == "JFIF")
        return Encode([&](QIODevice& out) { arealyx::WriteJpegPicture(picture, out, dpi, dpi); });
    // Both remaining cases start from a JPEG whose JFIF segment is taken out. Left in, it could
    // answer for the resolution and the EXIF row would no longer show that EXIF was read.
    const QByteArray bare =
        WithoutJfif(Encode([&](QIODevice& out) { arealyx::WriteJpegPicture(picture, out, 0, 0); }));
    // A JPEG starts with a two-byte start marker, so offset 2 is the first place a segment may
    // stand. Tags 282 and 283 are the horizontal and vertical resolution in TIFF, each written as
    // the fraction dpi/1.
    if (source == "EXIF")
        return InsertAt(
            bare, 2, ExifSegment(Tiff(false).Rational(282, dpi, 1).Rational(283, dpi, 1).Build()));
    return bare;
}

// The field's text part shows the warning colour, not the style's own.
bool LooksDoubtful(const QSpinBox* field)
{
    // A spin box draws its digits in a child line edit, so the warning colour has to be looked for
    // there. The comparison is with the application's palette for that widget, not a fixed colour,
    // so it holds under different styles.
    const QLineEdit* text = field->findChild<QLineEdit*>();
    return text->palette().color(QPalette::Base) !=
           QApplication::palette(text).color(QPalette::Base);
}

// Dark pixels the view shows within 3 pixels of the displayed centre of picture pixel `at`.
int DarkPixelsAround(PictureView* view, QPointF at)
{
    // Grabbing the widget renders what the user sees, overlay included, while the document's
    // pixels would not show the band.
    const QImage shown = view->grab().toImage();
    // Half a pixel is added to aim at the middle of the enlarged picture pixel, not its corner. At
    // zoom 2.2, pixel (114, 24) gives (251.9, 53.9), rounded to (252, 54); the 7 x 7 square around
    // that is then counted.
    const QPoint centre = ((at + QPointF(0.5, 0.5)) * view->Zoom()).toPoint();
    int dark = 0;
    for (int y = centre.y() - 3; y <= centre.y() + 3; ++y)
        for (int x = centre.x() - 3; x <= centre.x() + 3; ++x)
            dark += qGray(shown.pixel(x, y)) < 128;
    return dark;
}

// Presses at the first point, moves through the others, and leaves the button down.
void PressAndMove(TForm1& form, const QList<QPoint>& moves)
{
    // The list must hold at least one point. The button stays down so that the caller can look at
    // the band or press Escape in the middle of the drag, and then send the release itself.
    QTest::mousePress(form.Image1, Qt::LeftButton, {}, moves.first());
    for (qsizetype i = 1; i < moves.size(); ++i)
        QTest::mouseMove(form.Image1, moves[i]);
}

} // namespace

// Needed for a data column of this type. The macro specializes a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Then)

class ScaleUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

    // A shown window with a 400 x 300 drawing installed at zoom 1, the given resolution.
    static std::unique_ptr<TForm1> Window(int dpiX, int dpiY)
    {
        auto form = std::make_unique<TForm1>();
        form->show();
        // A null result means the window never appeared. Callers check the pointer first, because
        // a QVERIFY in here could not end the test function that called it.
        if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
        InstallForTest(*form, DrawingWithFrames({400, 300}, {QRect(20, 20, 300, 200)}), dpiX);
        // The install takes a single resolution, so the vertical field is set afterwards to let
        // the two differ.
        form->SpinEdit2->setValue(dpiY);
        return form;
    }

private slots:
    // Runs before each data row, so settings and pictures written by one row are not there for the
    // next.
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    void resolutionOrigin_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lng");
        QTest::addColumn<Then>("then");
        QTest::addColumn<QString>("tip"); // the tool tip's first line
        // Doubtful rows expect both signs of it: the warning colour in the two fields and a second
        // line in the tool tip.
        QTest::addColumn<bool>("doubtful");
        QTest::addColumn<QString>("status"); // panel 0 after opening

        const QSize small(200, 100);
        const QSize a4(2480, 3508); // A4 at 300 dpi
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("JFIF") << FileOf(small, "JFIF", 600) << "plan.jpg"
                    << "eng" << Then::Nothing << "600 × 600 dpi from the file (JFIF)" << false
                    << "plan.jpg";
        row("EXIF") << FileOf(small, "EXIF", 150) << "photo.jpg"
                    << "eng" << Then::Nothing << "150 × 150 dpi from the file (EXIF)" << false
                    << "photo.jpg";
        row("BMP") << FileOf(small, "BMP", 300) << "scan.bmp"
                   << "eng" << Then::Nothing << "300 × 300 dpi from the file (BMP)" << false
                   << "scan.bmp";
        row("JPEG without a resolution")
            << FileOf(small, "none", 0) << "bare.jpg"
            << "eng" << Then::Nothing << "Not in the file: 100 dpi assumed" << true
            << "100 dpi assumed";
        row("BMP without a resolution")
            << FileOf(small, "BMP", 0) << "bare.bmp"
            << "eng" << Then::Nothing << "Not in the file: 96 dpi assumed" << true
            << "96 dpi assumed";
        // At 72 dpi this page would be 2480 / 72 = 34.4 inches wide, so the value is read from the
        // file but still doubted. The 64 pixel icon in the next row would be 0.89 inches, and
        // there 72 dpi passes.
        row("72 dpi on an A4-sized picture")
            << FileOf(a4, "JFIF", 72) << "page.jpg"
            << "eng" << Then::Nothing << "72 × 72 dpi from the file (JFIF)" << true
            << "72 × 72 dpi: placeholder?";
        row("72 dpi on a small icon")
            << FileOf({64, 64}, "JFIF", 72) << "icon.jpg"
            << "eng" << Then::Nothing << "72 × 72 dpi from the file (JFIF)" << false << "icon.jpg";
        // The last column is still the text right after opening. That the warning gives way to the
        // file name after the user's change is checked separately in the test.
        row("the bar moved after a guess")
            << FileOf(small, "none", 0) << "bare.jpg"
            << "eng" << Then::MoveBar << "250 × 250 dpi set with the calibration bar" << false
            << "100 dpi assumed";
        row("a spin button after a guess")
            << FileOf(small, "none", 0) << "bare.jpg"
            << "eng" << Then::StepUp << "101 × 100 dpi set by hand" << false << "100 dpi assumed";
        row("German, no resolution")
            << FileOf(small, "none", 0) << "bare.jpg"
            << "ger" << Then::Nothing << "Nicht in der Datei: 100 dpi angenommen" << true
            << "100 dpi angenommen";
    }
    // Opening tells where the resolution came from; a guess shows until the user sets one.
    void resolutionOrigin()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, lng);
        QFETCH(Then, then);
        QFETCH(QString, tip);
        QFETCH(bool, doubtful);
        QFETCH(QString, status);
        // Written before the form is made. Nothing later in the test chooses the language, so the
        // German row depends on this file.
        QVERIFY(scratch_->WriteSettings("[Data]\nLng=" + lng.toLatin1() + "\n"));
        const QString path = scratch_->filePath(name);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        // Closing flushes the buffered bytes, so the form finds the whole file when it opens the
        // path.
        out.close();

        TForm1 form;
        form.OpenDialog1 = [=] { return TForm1::FileChoice{path, 0}; };
        form.ShowMessage = [](const QString& title, const QString& text) {
            // QFAIL returns only from this lambda. The failure is recorded, but the test body
            // carries on after the message.
            QFAIL(qPrintable(title + ": " + text));
        };
        form.btnOpenClick();
        // Checked before the bar or key is used, since a resolution set by the user replaces this
        // text.
        QCOMPARE(form.StatusText(0), status);
        if (then == Then::MoveBar) form.TrackBar1->setValue(250);
        if (then == Then::StepUp) QTest::keyClick(form.SpinEdit1, Qt::Key_Up);
        // A resolution the user set ends the warning line; the file name is back.
        if (then != Then::Nothing) QCOMPARE(form.StatusText(0), name);

        for (const QSpinBox* field : {form.SpinEdit1, form.SpinEdit2}) {
            const QStringList lines = field->toolTip().split('\n');
            QCOMPARE(lines.first(), tip);
            QCOMPARE(lines.size(), doubtful ? 2 : 1);
            QCOMPARE(LooksDoubtful(field), doubtful);
            // Dark digits on the light warning colour.
            const QPalette look = field->findChild<QLineEdit*>()->palette();
            // Checked for plain fields as well as doubtful ones, so the digits must stay readable
            // in both looks.
            QVERIFY(qGray(look.color(QPalette::Base).rgb()) -
                        qGray(look.color(QPalette::Text).rgb()) >
                    120);
        }
    }

    void setScale_data()
    {
        QTest::addColumn<int>("zoom"); // percent
        QTest::addColumn<QList<int>>("fields");
        // The crosshair's centre lies 9 displayed pixels right of and below the pointer. At 100 %
        // pointer (41, 61) means picture pixel (50, 70); at 220 % pointer (22, 44) means (31 /
        // 2.2, 53 / 2.2), which is pixel (14, 24).
        QTest::addColumn<QPoint>("from"); // pointer positions in displayed pixels
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("start"); // the picture pixels under the crosshair's centre
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<double>("length"); // what the dialog answers; 0: Cancel
        // Index into the length units as the rows use it: 0 is cm, 1 is mm, 2 is inches.
        QTest::addColumn<int>("unit");
        // Horizontal, then vertical. In the vertical line's row 250 pixels are 50.8 mm, or 2
        // inches, so the vertical field becomes 125 and the horizontal one keeps its 100.
        QTest::addColumn<QList<int>>("expected");

        // 300 pixels across are 2.54 cm: 300 dpi.
        QTest::newRow("100 %, 1 inch in cm")
            << 100 << QList<int>{100, 100} << QPoint(41, 61) << QPoint(341, 61) << QPoint(50, 70)
            << QPoint(350, 70) << 2.54 << 0 << QList<int>{300, 300};
        // 200 pixels are 3 cm: 169.33 dpi, rounded to 169.
        QTest::newRow("220 %, rounded")
            << 220 << QList<int>{100, 100} << QPoint(22, 44) << QPoint(462, 44) << QPoint(14, 24)
            << QPoint(214, 24) << 3.0 << 0 << QList<int>{169, 169};
        // A diagonal of 3-4-5: 250 pixels are 0.5 in, 500 dpi.
        QTest::newRow("220 %, diagonal in inches")
            << 220 << QList<int>{100, 100} << QPoint(22, 44) << QPoint(352, 484) << QPoint(14, 24)
            << QPoint(164, 224) << 0.5 << 2 << QList<int>{500, 500};
        // Fields that differ: a vertical line sets only the vertical one.
        QTest::newRow("different fields, vertical line")
            << 100 << QList<int>{100, 200} << QPoint(41, 1) << QPoint(41, 251) << QPoint(50, 10)
            << QPoint(50, 260) << 50.8 << 1 << QList<int>{100, 125};
        // The fields start unequal and away from the other rows' values, so a cancelled question
        // that still wrote to either of them would show.
        QTest::newRow("Cancel") << 220 << QList<int>{120, 90} << QPoint(22, 44) << QPoint(462, 44)
                                << QPoint(14, 24) << QPoint(214, 24) << 0.0 << 0
                                << QList<int>{120, 90};
    }
    // The drag shows a band over the picture and never draws into it; the answer sets the fields.
    void setScale()
    {
        QFETCH(int, zoom);
        QFETCH(QList<int>, fields);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(double, length);
        QFETCH(int, unit);
        QFETCH(QList<int>, expected);
        const auto form = Window(fields[0], fields[1]);
        QVERIFY(form);
        // The percentage in the state and the factor in the view are set separately, so both are
        // brought to the row's zoom before any pointer position is used.
        form->State.ZoomPercent = zoom;
        form->Image1->SetZoom(form->State.ZoomFactor());
        // Picks a known tool first, so that the end of the test can tell that Set scale handed
        // back to it.
        QTest::mouseClick(form->btnLine, Qt::LeftButton);
        // A deep copy, independent of the document's own image, to compare with during and after
        // the drag.
        const QImage before = form->Document->picture().pixels.copy();
        const int snapshots = form->Document->history().SnapshotCount();
        const QString tipBefore = form->SpinEdit1->toolTip();

        // Stays empty unless the dialog is asked for, so it records both that the question came
        // and which line it was about.
        std::optional<arealyx::ScaleLine> asked;
        form->ScaleDialog1 = [&](const arealyx::ScaleLine& line) {
            asked = line;
            return length > 0 ? std::optional(arealyx::KnownLength{length, unit}) : std::nullopt;
        };
        QVERIFY(form->mnuScale->isEnabled());
        form->mnuScale->trigger();
        QCOMPARE(form->CurrentToolButton(), form->btnScale);
        const QPointF middle = QPointF(start + end) / 2;
        // The picture must be light at the middle of the line before the drag. Only then do the
        // dark pixels counted later prove that the band is drawn.
        QCOMPARE(DarkPixelsAround(form->Image1, middle), 0);
        // Passing through the midpoint gives the band an intermediate position, and the overlay
        // must then follow to the last point.
        PressAndMove(*form, {from, (from + to) / 2, to});
        // The overlay is kept in picture pixels, so it is compared with the row's start and end
        // and not with the pointer positions.
        QCOMPARE(form->Image1->OverlayLine(), std::optional(QLine(start, end)));
        QVERIFY(DarkPixelsAround(form->Image1, middle) > 0);
        QCOMPARE(form->Document->picture().pixels, before);
        QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, to);
        QCOMPARE(DarkPixelsAround(form->Image1, middle), 0);

        QVERIFY(asked);
        QCOMPARE(asked->start, start);
        QCOMPARE(asked->end, end);
        // The question also carries the resolution as it stood before the answer. The extra
        // parentheses keep the macro from splitting its arguments at the commas inside the braces.
        QCOMPARE((QList<int>{asked->dpiX, asked->dpiY}), fields);
        QCOMPARE((QList<int>{form->SpinEdit1->value(), form->SpinEdit2->value()}), expected);
        QCOMPARE(form->Image1->OverlayLine(), std::nullopt);
        QCOMPARE(form->Document->picture().pixels, before);
        // Setting the scale is not an edit of the picture: no snapshot is added and Undo stays
        // off, whether the answer was a length or Cancel.
        QCOMPARE(form->Document->history().SnapshotCount(), snapshots);
        QVERIFY(!form->mnuUndo->isEnabled());
        // The tool chosen before comes back after one measurement, also when the dialog was
        // cancelled.
        QCOMPARE(form->CurrentToolButton(), form->btnLine);
        if (length > 0)
            QCOMPARE(form->SpinEdit1->toolTip(),
                     QStringLiteral("%1 × %2 dpi set from a known length")
                         .arg(expected[0])
                         .arg(expected[1]));
        else
            QCOMPARE(form->SpinEdit1->toolTip(), tipBefore);
    }

    // Escape during the drag drops it: no question, no band, nothing recorded at the release.
    // A second Escape leaves Set scale for the tool chosen before.
    void escapeCancelsTheDrag()
    {
        const auto form = Window(100, 100);
        QVERIFY(form);
        QTest::mouseClick(form->btnPen, Qt::LeftButton);
        const QImage before = form->Document->picture().pixels.copy();
        const int snapshots = form->Document->history().SnapshotCount();
        bool asked = false;
        // Answers with 1 inch, which would turn this 160 pixel drag into 160 dpi. The field
        // staying at 100 below therefore also shows that no answer was applied.
        form->ScaleDialog1 = [&](const arealyx::ScaleLine&) {
            asked = true;
            return std::optional(arealyx::KnownLength{1, 2});
        };
        form->mnuScale->trigger();
        PressAndMove(*form, {{40, 40}, {200, 40}});
        QVERIFY(form->Image1->OverlayLine());
        // Sent while the button is still down. The release that follows belongs to a dropped drag
        // and must neither ask nor draw.
        QTest::keyClick(form->Image1, Qt::Key_Escape);
        QCOMPARE(form->Image1->OverlayLine(), std::nullopt);
        QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, {200, 40});
        QVERIFY(!asked);
        QCOMPARE(form->SpinEdit1->value(), 100);
        QCOMPARE(form->Document->picture().pixels, before);
        QCOMPARE(form->Document->history().SnapshotCount(), snapshots);
        // The first Escape ends only the drag; the tool stays, so the user can start the line
        // again.
        QCOMPARE(form->CurrentToolButton(), form->btnScale);
        QTest::keyClick(form->Image1, Qt::Key_Escape);
        QCOMPARE(form->CurrentToolButton(), form->btnPen);
    }

    void realDialog_data()
    {
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QPoint>("to"); // the drag starts at (41, 61): picture pixel (50, 70)
        QTest::addColumn<double>("pixels");
        // For the first row 300 pixels at 100 dpi are 3 inches, and 3 × 25.4 gives the 76.2
        // expected in the dialog.
        QTest::addColumn<double>("prefillMm"); // the line's length at the fields
        QTest::addColumn<double>("typedMm");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<QString>("axisNote"); // empty: none shown
        // 300 pixels at 100 dpi are 3 in, 76.2 mm; in 70 mm they are 108.857 dpi, set as 109.
        QTest::newRow("equal fields") << QList<int>{100, 100} << QPoint(341, 61) << 300.0 << 76.2
                                      << 70.0 << QList<int>{109, 109} << QString();
        // 200 pixels down at 200 dpi are 1 in, 25.4 mm; in 40 mm exactly 127 dpi.
        QTest::newRow("fields that differ")
            << QList<int>{100, 200} << QPoint(41, 261) << 200.0 << 25.4 << 40.0
            << QList<int>{100, 127} << "The two resolutions differ: only the vertical one is set.";
    }
    // The real dialog: prefilled with the line's length at the current resolution in the
    // options' unit, it shows the exact resolution, the rounding error and which field changes.
    void realDialog()
    {
        QFETCH(QList<int>, fields);
        QFETCH(QPoint, to);
        QFETCH(double, pixels);
        QFETCH(double, prefillMm);
        QFETCH(double, typedMm);
        QFETCH(QList<int>, expected);
        QFETCH(QString, axisNote);
        const auto form = Window(fields[0], fields[1]);
        QVERIFY(form);
        // Set before the drag, because the dialog is to open in the unit the options hold at that
        // time.
        form->State.UnitIndex = 1; // mm
        form->mnuScale->trigger();
        const QLocale locale;
        QString prefill, unitShown, result, axis;
        // Has to be arranged before the release: the release opens the modal dialog, whose own
        // event loop holds up the test until this callback closes it.
        WhenModal([&](QWidget* dialog) {
            auto* scale = qobject_cast<TScaleForm*>(dialog);
            if (!scale) {
                // Some other modal window is closed as well, or the test would hang in it. The
                // strings then stay empty and the comparisons below fail.
                dialog->close();
                return;
            }
            // Read before the typed length replaces it. The result and the axis note are read
            // after that, and all of them before OK ends the dialog.
            prefill = locale.toString(scale->LengthEdit->value(), 'f', 3);
            unitShown = scale->UnitBox->currentText();
            scale->LengthEdit->setValue(typedMm);
            result = scale->ResultLabel->text();
            // Asks whether the label is hidden within its dialog, regardless of whether the dialog
            // itself is on screen; a hidden note counts as an empty text.
            axis = scale->AxisLabel->isVisibleTo(scale) ? scale->AxisLabel->text() : QString();
            scale->OkButton->click();
        });
        PressAndMove(*form, {{41, 61}, to});
        QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, to);
        // Compared as text with three decimals, so tiny differences in the floating-point length
        // do not matter.
        QCOMPARE(prefill, locale.toString(prefillMm, 'f', 3));
        QCOMPARE(unitShown, QStringLiteral("mm"));
        // Works out the expected numbers separately from the dialog. In the first row 300 / (70 /
        // 25.4) is 108.857, rounded to 109, an error of +0.13 %. A plus sign is added by hand
        // because the locale writes only the minus.
        const double exact = pixels / (typedMm / 25.4);
        const int rounded = arealyx::RoundInt(exact);
        const double error = (rounded - exact) / exact * 100;
        QCOMPARE(result, QStringLiteral("%1 dpi exactly, set as %2 dpi (rounding error %3%4 %)")
                             .arg(locale.toString(exact, 'f', 2))
                             .arg(rounded)
                             .arg(error > 0 ? "+" : "")
                             .arg(locale.toString(error, 'f', 2)));
        QCOMPARE(axis, axisNote);
        QCOMPARE((QList<int>{form->SpinEdit1->value(), form->SpinEdit2->value()}), expected);
    }
};

// Supplies a main function with a QApplication, which widgets need. The moc file is included after
// it because the test class with its Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(ScaleUiTest)
#include "scale_ui_test.moc"
