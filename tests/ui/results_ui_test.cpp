// The Results window: its rows after Calculate, the figure numbers over the picture, Copy, Save
// as CSV, its language and its place in the settings file.
#include "UiFixtures.h"
#include "core/NumberFormat.h"
#include "core/draw/FigureEdges.h"
#include "core/job/ResultsCsv.h"
#include "measure/TResultsForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"
#include "ui/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// At 254 dpi a pixel is 0.01 cm. Two 10 x 10 figures: the upper one on the right (interior
// columns 41..50, rows 11..20), the lower one on the left (columns 11..20, rows 31..40), so
// reading order numbers the right one first.
arealyx::Picture TwoSquares()
{
    return DrawingWithFrames({80, 60}, {QRect(40, 10, 11, 11), QRect(10, 30, 11, 11)});
}

// Fills both squares; the drip puts the seed 2 right and 15 below the pointer.
void FillBoth(TForm1& form)
{
    QTest::mouseClick(form.btnBrush, Qt::LeftButton);
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(43, 0));  // seed (45, 15)
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(11, 18)); // seed (13, 33)
}

// What Copy takes from a cell: a number's full value, else the text shown.
QString Cell(const TResultsForm& results, int row, int column)
{
    const QTableWidgetItem* item = results.Grid1->item(row, column);
    if (!item) return QString();
    const QVariant full = item->data(TResultsForm::FullTextRole);
    return full.isValid() ? full.toString() : item->text();
}

// The cells before the shape's, which the shape tests check on shapes of known geometry.
QStringList Row(const TResultsForm& results, int row)
{
    QStringList cells;
    for (int column = 0; column < TResultsForm::FeretMaxColumn; ++column)
        cells << Cell(results, row, column);
    return cells;
}

// A square's contour: the band between the pixel centres of a side of 10 is a square of side 9,
// plus the half-pixel rim, a circle of one pixel around.
const double kSquareContour = 4 * 9 + kPi;

// How many pixels of the view's picture inside rect differ from the picture itself (zoom 1).
int PaintedOver(TForm1& form, const QRect& rect)
{
    const QImage shown = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            differ += (shown.pixel(x, y) & 0xFFFFFF) !=
                      (form.Document->picture().pixels.pixel(x, y) & 0xFFFFFF);
    return differ;
}

} // namespace

class ResultsUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

private slots:
    void init()
    {
        scratch_ = std::make_unique<ScratchDirectory>();
        QLocale::setDefault(QLocale::c());
    }
    void cleanup()
    {
        scratch_.reset();
        QLocale::setDefault(QLocale::c());
    }

    void calculateAddsRowsAndNumbers()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        arealyx::Picture picture = TwoSquares();
        picture.pixels.setPixel(15, 35, qRgb(0, 0, 0)); // a speck: a hole in the lower square
        InstallForTest(form, std::move(picture), 254);
        FillBoth(form);

        // Closed, Calculate only counts.
        form.btnCalcClick();
        QCOMPARE(form.ResultsForm1, nullptr);
        QVERIFY(form.Image1->FigureNumbers().isEmpty());

        form.mnuResults->trigger();
        QVERIFY(form.ResultsOpen());
        TResultsForm& results = *form.ResultsForm1;
        QCOMPARE(results.Grid1->rowCount(), 0);
        QVERIFY(!results.btnCopy->isEnabled());
        const QImage before = form.Document->picture().pixels.copy();
        QTest::mouseClick(form.btnCalc, Qt::LeftButton);

        QCOMPARE(results.Grid1->rowCount(), 3);
        const QString time = results.Blocks().at(0).time.toString(QStringLiteral("HH:mm:ss"));
        QCOMPARE(Row(results, 0),
                 QStringList({"test.bmp", time, "254", "254", "cm", "", form.Edit1->text(),
                              form.Edit4->text(), form.Edit2->text(), form.Edit3->text(), "", "",
                              "", ""}));
        QCOMPARE(form.Edit1->text(), QStringLiteral("0.0199"));
        const auto n = [](double v) { return arealyx::FormatGeneral(v, QLatin1Char('.')); };
        QCOMPARE(Row(results, 1),
                 QStringList({"", "", "", "", "", "1", "0.01", n(kSquareContour * 0.01), "0.1",
                              "0.1", "0", "0", "0.46", "0.16"}));
        // The table shows six digits, the tip and Copy all of them.
        const QTableWidgetItem* contour = results.Grid1->item(1, TResultsForm::PerimeterColumn);
        QCOMPARE(contour->text(),
                 arealyx::FormatGeneral(kSquareContour * 0.01, QLatin1Char('.'), 6));
        QCOMPARE(contour->toolTip(), n(kSquareContour * 0.01));
        QVERIFY(contour->toolTip().size() > contour->text().size());
        // The lower square has 99 pixels around a one-pixel hole at (15, 35).
        const QStringList lower = Row(results, 2);
        QCOMPARE(lower.mid(5, 2), QStringList({"2", "0.0099"}));
        QCOMPARE(lower.mid(8, 6),
                 QStringList({"0.1", "0.1", "1", "0.0001", n((1600 - 15.5) / 99 * 0.01),
                              n((3600 - 35.5) / 99 * 0.01)}));

        // The numbers stand at the centroids, over the picture and not in it.
        QCOMPARE(
            form.Image1->FigureNumbers(),
            QList<QPointF>({QPointF(46, 16), QPointF((1600 - 15.5) / 99, (3600 - 35.5) / 99)}));
        QCOMPARE(form.Document->picture().pixels, before);
        const QRect label = form.Image1->FigureNumberRect(0);
        QVERIFY(label.contains(QPoint(46, 16)));
        QVERIFY(PaintedOver(form, label) > 0);

        // A second Calculate adds a block below the first.
        form.btnCalcClick();
        QCOMPARE(results.Grid1->rowCount(), 6);
        QCOMPARE(Cell(results, 3, TResultsForm::FileColumn), QStringLiteral("test.bmp"));

        // Any change to the picture takes the numbers away: they would no longer be true.
        form.mnuUndoClick(); // the lower square's fill
        QVERIFY(form.Image1->FigureNumbers().isEmpty());
        form.btnCalcClick();
        QCOMPARE(form.Image1->FigureNumbers().size(), 1);
        form.mnuRedoClick();
        QVERIFY(form.Image1->FigureNumbers().isEmpty());
        form.btnCalcClick();
        QCOMPARE(form.Image1->FigureNumbers().size(), 2);
        InstallForTest(form, TwoSquares(), 254);
        QVERIFY(form.Image1->FigureNumbers().isEmpty());
        FillBoth(form);

        // Closed, the window takes its numbers along and Calculate adds nothing.
        form.btnCalcClick();
        QCOMPARE(form.Image1->FigureNumbers().size(), 2);
        results.close();
        QVERIFY(!form.ResultsOpen());
        QVERIFY(form.Image1->FigureNumbers().isEmpty());
        QCOMPARE(PaintedOver(form, label), 0);
        const int rows = results.Grid1->rowCount();
        form.btnCalcClick();
        QCOMPARE(results.Grid1->rowCount(), rows);

        // Clear empties the table and the picture's numbers.
        form.mnuResultsClick();
        form.btnCalcClick();
        QCOMPARE(form.Image1->FigureNumbers().size(), 2);
        QTest::mouseClick(results.btnClear, Qt::LeftButton);
        QCOMPARE(results.Grid1->rowCount(), 0);
        QVERIFY(results.Blocks().isEmpty());
        QVERIFY(form.Image1->FigureNumbers().isEmpty());
    }

    // While the Results window is open the figures' edges are drawn over the view, never into
    // the picture; Save picture with outlines writes them with the numbers into a PNG of the
    // picture's size, and only while those figures are the picture's.
    void outlinesShownAndSaved()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Two squares large enough that their numbers leave most of their rims in view.
        const QList<QRect> insides = {QRect(21, 21, 60, 60), QRect(111, 61, 60, 60)};
        InstallForTest(
            form, DrawingWithFrames({200, 150}, {QRect(20, 20, 61, 61), QRect(110, 60, 61, 61)}),
            254);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        for (const QRect& inside : insides) // the drip puts the seed 2 right and 15 below
            QTest::mouseClick(form.Image1, Qt::LeftButton, {}, inside.center() - QPoint(2, 15));
        form.mnuResultsClick();
        TResultsForm& results = *form.ResultsForm1;
        QVERIFY(!results.btnSaveOverlay->isEnabled());
        const QImage before = form.Document->picture().pixels.copy();
        form.btnCalcClick();
        QVERIFY(results.btnSaveOverlay->isEnabled());
        QCOMPARE(form.Document->picture().pixels, before);
        QCOMPARE(form.Image1->FigureNumbers().size(), 2);
        const QRgb outline = arealyx::OverlayOutlineColour(form.State.CurFillColor) & 0xFFFFFF;
        // The pixels of both squares at least 12 pixels from their centres whose colour is not
        // `want` says of an edge pixel and of one inside; the first of them is named.
        const auto wrong = [&](const QImage& image,
                               const std::function<std::optional<QRgb>(int, int, bool)>& want) {
            QStringList found;
            for (const QRect& inside : insides)
                for (int y = inside.top(); y <= inside.bottom(); ++y)
                    for (int x = inside.left(); x <= inside.right(); ++x) {
                        const QPointF centre = QRectF(inside).center();
                        if (std::abs(x + 0.5 - centre.x()) < 12 &&
                            std::abs(y + 0.5 - centre.y()) < 12)
                            continue;
                        const bool edge = x == inside.left() || x == inside.right() ||
                                          y == inside.top() || y == inside.bottom();
                        const std::optional<QRgb> colour = want(x, y, edge);
                        if (colour && (image.pixel(x, y) & 0xFFFFFF) != *colour)
                            found << QStringLiteral("%1,%2").arg(x).arg(y);
                    }
            return found.join(' ');
        };
        const QImage shown = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(wrong(shown,
                       [&](int x, int y, bool edge) -> std::optional<QRgb> {
                           return edge ? outline : before.pixel(x, y) & 0xFFFFFF;
                       }),
                 QString());

        QStringList messages;
        form.ShowMessage = [&](const QString& title, const QString& text) {
            messages << title << text;
        };
        const QString path = scratch_->filePath(QStringLiteral("outlines.png"));
        form.SaveOverlayDialog1 = [&] { return std::optional<QString>(path); };
        QTest::mouseClick(results.btnSaveOverlay, Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        const arealyx::OpenedPicture saved = arealyx::OpenPictureFile(path);
        QCOMPARE(saved.picture.pixels.size(), before.size());
        QCOMPARE(saved.resolution.dpiX, 254);
        // Above the caption along the bottom.
        QCOMPARE(wrong(saved.picture.pixels,
                       [&](int, int y, bool edge) -> std::optional<QRgb> {
                           if (edge && y < 120) return outline;
                           return std::nullopt;
                       }),
                 QString());
        QCOMPARE(form.Document->picture().pixels, before);

        // Changed pixels take the outlines away with the numbers, and the button with them.
        form.mnuUndoClick();
        QVERIFY(!form.Image1->HasFigureEdges());
        QVERIFY(!results.btnSaveOverlay->isEnabled());
    }

    void copy_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<int>>("selected"); // rows; none copies all
        QTest::addColumn<QList<int>>("copied");
        QTest::newRow("all, C") << "C" << QList<int>() << QList<int>({0, 1, 2});
        QTest::newRow("all, comma") << "de_DE" << QList<int>() << QList<int>({0, 1, 2});
        QTest::newRow("selected, in table order")
            << "de_DE" << QList<int>({2, 0}) << QList<int>({0, 2});
    }
    void copy()
    {
        QFETCH(QString, locale);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, copied);
        QLocale::setDefault(QLocale(locale));
        const QChar point = QLocale().decimalPoint().at(0);
        const auto n = [&](double v) { return arealyx::FormatGeneral(v, point); };
        const auto d = [&](const char* text) {
            return QString::fromLatin1(text).replace('.', point);
        };

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, TwoSquares(), 254);
        FillBoth(form);
        form.mnuResultsClick();
        form.btnCalcClick();
        TResultsForm& results = *form.ResultsForm1;
        // Window shortcuts act in the active window; the offscreen platform activates none itself.
        QApplication::setActiveWindow(&results);
        QVERIFY(QTest::qWaitForWindowActive(&results));
        for (int row : selected)
            results.Grid1->selectionModel()->select(results.Grid1->model()->index(row, 0),
                                                    QItemSelectionModel::Select |
                                                        QItemSelectionModel::Rows);

        const QString time = results.Blocks().at(0).time.toString(QStringLiteral("HH:mm:ss"));
        const QString contour = n(kSquareContour * 0.01);
        const QStringList lines = {
            "File\tTime\tdpi X\tdpi Y\tUnit\tFigure\tArea\tPerimeter\tHeight\tWidth\tHoles",
            "test.bmp\t" + time + "\t254\t254\tcm\t\t" + d("0.02\t0.72\t0.29\t0.39") + "\t",
            "\t\t\t\t\t1\t" + d("0.01") + "\t" + contour + "\t" + d("0.1\t0.1\t0"),
            "\t\t\t\t\t2\t" + d("0.01") + "\t" + contour + "\t" + d("0.1\t0.1\t0")};
        QString expected = lines[0] + '\n';
        for (int row : copied)
            expected += lines[row + 1] + '\n';

        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(results.btnCopy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Ctrl+C in the table copies the same rows, not the table's single current cell.
        QGuiApplication::clipboard()->clear();
        results.Grid1->setFocus();
        QTest::keyClick(results.Grid1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    // A fill that leaves many specks out is said after Calculate: on the status line whether the
    // Results window is open or not, and under the window's table while its newest block has them.
    void specksLeftOutAreSaid()
    {
        TForm1 form;
        form.show();
        arealyx::Picture specky = DrawingWithFrames({60, 60}, {QRect(5, 5, 41, 41)});
        for (int y = 8; y < 46; y += 4)
            for (int x = 8; x < 46; x += 4)
                specky.pixels.setPixel(x, y, qRgb(200, 200, 200)); // 100 specks in 40 x 40
        InstallForTest(form, specky, 254);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(20, 10)); // seed (22, 25)
        const QString said = *SpecksLeftOutText(100.0 / 1600, form.State.LangCode);
        QVERIFY(said.contains(QStringLiteral("6.3")));

        form.btnCalcClick();
        QCOMPARE(form.ResultsForm1, nullptr);
        QCOMPARE(form.StatusText(4), said);

        form.mnuResultsClick();
        form.btnCalcClick();
        QCOMPARE(form.StatusText(4), said);
        QVERIFY(!form.ResultsForm1->labSpecks->isHidden());
        QCOMPARE(form.ResultsForm1->labSpecks->text(), said);

        // A clean fill: nothing to say, and the status line shows the zoom again.
        InstallForTest(form, TwoSquares(), 254);
        FillBoth(form);
        form.btnCalcClick();
        QCOMPARE(form.StatusText(4), form.ZoomText());
        QVERIFY(form.ResultsForm1->labSpecks->isHidden());
    }

    void saveAsCsv()
    {
        TForm1 form;
        form.show();
        InstallForTest(form, TwoSquares(), 254);
        form.mnuResultsClick();
        form.btnCalcClick(); // nothing filled yet: a calculation without figures
        FillBoth(form);
        form.btnCalcClick();
        QStringList shown;
        form.ShowMessage = [&](const QString& title, const QString& text) {
            shown << title << text;
        };
        const QString path = scratch_->filePath(QStringLiteral("results.csv"));
        form.SaveResultsDialog1 = [&] { return std::optional<QString>(path); };
        QLocale::setDefault(QLocale(QStringLiteral("de_DE"))); // the file keeps its '.'
        QTest::mouseClick(form.ResultsForm1->btnSaveCsv, Qt::LeftButton);
        QVERIFY(shown.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString contour = arealyx::ExactNumber(kSquareContour * 0.01);
        // One table: a row per figure under its calculation's columns, and one row with empty
        // figure columns for the calculation that found none. Every column, shown or not, as the
        // command line writes it; the shape's own values are checked on shapes of known geometry.
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], "file,dpi_x,dpi_y,unit,source,figure,area,perimeter,height,width,holes,"
                           "hole_area,centroid_x,centroid_y,left,top,right,bottom,fill_pixel_count,"
                           "touches_edge,feret_max,feret_angle,feret_min,major_axis,minor_axis,"
                           "orientation,convex_area,solidity,circularity,aspect_ratio,"
                           "equivalent_diameter");
        for (QString& line : lines)
            if (!line.isEmpty()) {
                QCOMPARE(line.count(','), 30);
                // The shape's eleven fields come last.
                line = line.section(',', 0, -12);
            }
        QCOMPARE(lines.mid(1).join('\n'), "test.bmp,254,254,cm,BMP header,,,,,,,,,,,,,,,\n"
                                          "test.bmp,254,254,cm,BMP header,1,0.01," +
                                              contour +
                                              ",0.1,0.1,0,0,0.46,0.16,41,11,50,20,100,false\n"
                                              "test.bmp,254,254,cm,BMP header,2,0.01," +
                                              contour +
                                              ",0.1,0.1,0,0,0.16,0.36,11,31,20,40,100,false\n");

        // A folder that is not there: the message names the file, the rows stay.
        form.SaveResultsDialog1 = [&] {
            return std::optional<QString>(scratch_->filePath(QStringLiteral("no/such.csv")));
        };
        QTest::mouseClick(form.ResultsForm1->btnSaveCsv, Qt::LeftButton);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QStringLiteral("Error"));
        QVERIFY2(shown[1].contains(QStringLiteral("such.csv")), qPrintable(shown[1]));
        QCOMPARE(form.ResultsForm1->Grid1->rowCount(), 4);
        QVERIFY(!QFile::exists(scratch_->filePath(QStringLiteral("no"))));
    }

    // A picture named like a formula is a text cell in the saved CSV: a spreadsheet shows the
    // name and runs nothing; the numbers stay as they are.
    void formulaNamesAreText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        QTest::newRow("=") << "=1+1.bmp"
                           << "'=1+1.bmp";
        QTest::newRow("+") << "+cmd|' -C calc'!A0.bmp"
                           << "'+cmd|' -C calc'!A0.bmp";
        QTest::newRow("@") << "@SUM(1).bmp"
                           << "'@SUM(1).bmp";
        QTest::newRow("-") << "-2+3.bmp"
                           << "'-2+3.bmp";
        QTest::newRow("quoted") << "=HYPERLINK(\"x\",\"y\").bmp"
                                << "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\").bmp\"";
        QTest::newRow("tab") << "\tx.bmp"
                             << "'\tx.bmp";
        QTest::newRow("plain") << "a=b.bmp"
                               << "a=b.bmp";
    }
    void formulaNamesAreText()
    {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        TForm1 form;
        InstallForTest(form, TwoSquares(), 254);
        form.Document->SavedAs(scratch_->filePath(name));
        form.mnuResultsClick();
        FillBoth(form);
        form.btnCalcClick();
        const QStringList lines = QString::fromUtf8(form.ResultsForm1->CsvBytes()).split('\n');
        QCOMPARE(lines.size(), 4);
        for (const QString& line : lines.mid(1, 2))
            QVERIFY2(line.startsWith(cell + ",254,254,cm,BMP header,"), qPrintable(line));
        QVERIFY2(lines[1].section(',', 0, -12).endsWith(",0.46,0.16,41,11,50,20,100,false"),
                 qPrintable(lines[1]));
    }

    // The real file dialog adds ".csv" to a bare name and asks itself before replacing a file.
    void saveDialogAddsTheSuffix()
    {
        TForm1 form;
        InstallForTest(form, TwoSquares(), 254);
        form.mnuResultsClick();
        form.btnCalcClick();
        bool confirms = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(scratch_->filePath(QStringLiteral("areas")));
            static_cast<QDialog*>(dialog)->accept();
        });
        form.ResultsSaveClick();
        QVERIFY(confirms);
        QFile file(scratch_->filePath(QStringLiteral("areas.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), form.ResultsForm1->CsvBytes());
    }

    void languageSwitch_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // title, area column, copy, save, clear
        QTest::newRow("eng") << 0
                             << QStringList({"Results", "Area", "Copy", "Save as CSV...", "Clear"});
        QTest::newRow("rus") << 1
                             << QStringList({"Результаты", "Площадь", "Копировать",
                                             "Сохранить как CSV...", "Очистить"});
        QTest::newRow("ukr") << 2
                             << QStringList({"Результати", "Площа", "Копіювати",
                                             "Зберегти як CSV...", "Очистити"});
        QTest::newRow("ger") << 3
                             << QStringList({"Ergebnisse", "Fläche", "Kopieren",
                                             "Als CSV speichern...", "Leeren"});
        QTest::newRow("fra") << 4
                             << QStringList({"Résultats", "Aire", "Copier", "Enregistrer en CSV...",
                                             "Effacer"});
    }
    // A picture whose name holds a line break is named on one line where the window shows it
    // (the Results table, the status line); its CSV keeps the name as it is.
    void nameWithLineBreak()
    {
        TForm1 form;
        arealyx::PictureOrigin origin;
        origin.resolution.dpiX = origin.resolution.dpiY = 254;
        origin.resolution.source = arealyx::ResolutionSource::BmpHeader;
        origin.path = scratch_->filePath(QStringLiteral("line\nbreak.bmp"));
        form.Document->Install(TwoSquares(), origin);
        form.mnuResultsClick();
        form.btnCalcClick();
        const TResultsForm& results = *form.ResultsForm1;
        QCOMPARE(Cell(results, 0, TResultsForm::FileColumn), QStringLiteral("line\\nbreak.bmp"));
        QCOMPARE(form.StatusText(0), QStringLiteral("line\\nbreak.bmp"));
        QVERIFY(results.CsvBytes().contains("\n\"line\nbreak.bmp\","));
    }

    void languageSwitch()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        TForm1 form;
        form.mnuResultsClick();
        TResultsForm& results = *form.ResultsForm1;
        QAction* const items[] = {form.mnuEng, form.mnuRus, form.mnuUkr, form.mnuGer, form.mnuFra};
        // From another language, so every text has to change.
        items[(language + 1) % 5]->trigger();
        items[language]->trigger();
        QCOMPARE(QStringList({results.windowTitle(),
                              results.Grid1->horizontalHeaderItem(TResultsForm::AreaColumn)->text(),
                              results.btnCopy->text(), results.btnSaveCsv->text(),
                              results.btnClear->text()}),
                 texts);
        QCOMPARE(form.mnuResults->text(), texts[0] + QStringLiteral("..."));
        // A window opened later starts in the language too.
        delete form.ResultsForm1;
        form.ResultsForm1 = nullptr;
        form.mnuResultsClick();
        QCOMPARE(form.ResultsForm1->windowTitle(), texts[0]);
    }

    void placeKeptInTheSettingsFile()
    {
        const QRect place(120, 90, 640, 300);
        {
            TForm1 form;
            form.mnuResultsClick();
            form.ResultsForm1->resize(place.size());
            form.ResultsForm1->move(place.topLeft());
            form.close(); // with the window still open
        }
        QFile ini(scratch_->configSettingsPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(
            ini.readAll().contains("[Results]\nLeft=120\nTop=90\nWidth=640\nHeight=300\nOpen=1\n"));
        TForm1 again;
        again.mnuResultsClick();
        QCOMPARE(QRect(again.ResultsForm1->pos(), again.ResultsForm1->size()), place);
    }

    // The columns chosen under Columns... come back in the next run, through the settings file;
    // the first run shows the five of the default.
    void columnsKeptInTheSettingsFile()
    {
        {
            TForm1 form;
            form.mnuResultsClick();
            TResultsForm& results = *form.ResultsForm1;
            QCOMPARE(results.ShownColumns(),
                     QStringList({"area", "perimeter", "height", "width", "holes"}));
            for (QAction* action : results.ColumnsMenu->actions()) {
                const QString name = TResultsForm::ColumnName(action->data().toInt());
                if (name == "perimeter" || name == "feret_max" || name == "solidity")
                    action->trigger();
            }
            QVERIFY(results.Grid1->isColumnHidden(TResultsForm::PerimeterColumn));
            QVERIFY(!results.Grid1->isColumnHidden(TResultsForm::FeretMaxColumn));
            form.close();
        }
        QFile ini(scratch_->configSettingsPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("Columns=area,height,width,holes,feret_max,solidity\n"));
        TForm1 again;
        again.mnuResultsClick();
        const TResultsForm& results = *again.ResultsForm1;
        QCOMPARE(results.ShownColumns(),
                 QStringList({"area", "height", "width", "holes", "feret_max", "solidity"}));
        for (int column = TResultsForm::FirstChosenColumn; column < TResultsForm::ColumnCount;
             ++column) {
            const bool shown = results.ShownColumns().contains(TResultsForm::ColumnName(column));
            QCOMPARE(results.Grid1->isColumnHidden(column), !shown);
            QCOMPARE(results.ColumnsMenu->actions()
                         .at(column - TResultsForm::FirstChosenColumn)
                         ->isChecked(),
                     shown);
        }
    }

    // Open when the program last closed, the window comes back with the first Calculate, in its
    // place; closed then, or closed by the user in this run, it stays closed.
    void reopenedByTheFirstCalculate()
    {
        const QRect place(150, 110, 660, 310);
        const auto lastRun = [&](bool leaveOpen) {
            TForm1 form;
            form.mnuResultsClick();
            form.ResultsForm1->resize(place.size());
            form.ResultsForm1->move(place.topLeft());
            if (!leaveOpen) form.ResultsForm1->close();
            form.close();
        };
        const auto calculated = [](TForm1& form) {
            InstallForTest(form, TwoSquares(), 254);
            FillBoth(form);
            form.btnCalcClick();
        };
        lastRun(true);
        {
            TForm1 form;
            QCOMPARE(form.ResultsForm1, nullptr); // nothing shows before the first Calculate
            calculated(form);
            QVERIFY(form.ResultsOpen());
            QCOMPARE(QRect(form.ResultsForm1->pos(), form.ResultsForm1->size()), place);
            QCOMPARE(form.ResultsForm1->Grid1->rowCount(), 3);
            QCOMPARE(form.Image1->FigureNumbers().size(), 2);
            // Closed by the user, the next Calculate leaves it closed.
            form.ResultsForm1->close();
            form.btnCalcClick();
            QVERIFY(!form.ResultsOpen());
        }
        lastRun(false);
        TForm1 form;
        calculated(form);
        QVERIFY(!form.ResultsOpen());
    }
};

QTEST_MAIN(ResultsUiTest)
#include "results_ui_test.moc"
