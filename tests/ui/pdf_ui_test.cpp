// A PDF in the window: the page chooser from Open, the command line and a drop, the page as a
// picture with its exact resolution, and a save that never writes over the PDF.
#include "UiFixtures.h"
#include "core/PdfFixtures.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "image/TPdfPageForm.h"
#include "measure/TResultsForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"
#include "ui/WhenModal.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <memory>

namespace {

constexpr double kInch = 72; // points

// Page 1: 4 x 3 inches with a one-inch square. Page 2: 3 x 2 inches with a room of 1 x 0.5 inch
// inside walls of 3 points, its inside from (0.5, 0.5) to (1.5, 1) inches above the bottom left.
QByteArray TwoPagePlan()
{
    return fixtures::MakePdf(
        {{4 * kInch, 3 * kInch, fixtures::FilledRect(kInch, kInch, kInch, kInch)},
         {3 * kInch, 2 * kInch, fixtures::Room(kInch / 2, kInch / 2, kInch, kInch / 2, 3)}});
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the chooser showed when it came up, and whether OK took the answers typed into it.
struct ChooserSeen {
    bool shown = false;
    QString title;
    bool pageEnabled = false;
    QString page;   // the page line after the page was typed
    QString pixels; // the pixel line after the resolution was typed
    bool okEnabled = false;
};

// Types the page and the resolution into the chooser as a user would, then presses OK (or
// Cancel); a refused OK does nothing, so Cancel closes the chooser then.
void AnswerChooser(ChooserSeen& seen, int page, int dpi, bool ok)
{
    WhenModal([&seen, page, dpi, ok](QWidget* modal) {
        auto* form = qobject_cast<TPdfPageForm*>(modal);
        if (form == nullptr) {
            modal->close();
            return;
        }
        seen.shown = true;
        seen.title = form->windowTitle();
        seen.pageEnabled = form->sePage->isEnabled();
        if (form->sePage->isEnabled()) {
            form->sePage->selectAll();
            QTest::keyClicks(form->sePage, QString::number(page));
        }
        form->seDpi->selectAll();
        QTest::keyClicks(form->seDpi, QString::number(dpi));
        seen.page = form->labPage->text();
        seen.pixels = form->labPixels->text();
        seen.okEnabled = form->OkButton->isEnabled();
        if (ok) QTest::mouseClick(form->OkButton, Qt::LeftButton);
        if (form->isVisible()) QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    });
}

// Drags the file over the window and drops it, as a file manager does.
bool DropOn(TForm1& form, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = form.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    return true;
}

// Once the window's progress for a page being drawn is up, acts on it (clicks its Cancel, or
// types Ctrl+Q into it); tells whether it came up.
std::shared_ptr<bool> WhenDrawing(std::function<void(QProgressDialog*)> act)
{
    auto seen = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [seen, act, poll] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(top);
                progress != nullptr && progress->objectName() == "PdfDrawingProgress" &&
                progress->isVisible()) {
                *seen = true;
                act(progress);
                *poll = nullptr; // the chain ends here
                return;
            }
        QTimer::singleShot(20, *poll);
    };
    QTimer::singleShot(20, *poll);
    return seen;
}

} // namespace

class PdfUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
    QStringList messages_;

    void Prepare(TForm1& form)
    {
        form.ShowMessage = [this](const QString&, const QString& text) { messages_ << text; };
        form.State.AutoPosterize = 0;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        return fixtures::WritePdf(scratch_->filePath(name), bytes);
    }

private slots:
    void init()
    {
        scratch_ = std::make_unique<ScratchDirectory>();
        messages_.clear();
        // Sizes read with a decimal point, whatever the machine's language.
        QLocale::setDefault(QLocale::c());
    }
    void cleanup() { scratch_.reset(); }

    void choosePage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how"); // "open", "argument" or "drop"
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("chooser");   // the chooser came up
        QTest::addColumn<bool>("okEnabled"); // at the typed resolution
        QTest::addColumn<QString>("said");   // in the chooser's lines or the message
        QTest::addColumn<QSize>("opened");   // the picture now shown; empty: the old one stays
        QTest::newRow("page 2 at 150 dpi")
            << "plan.pdf"
            << "open" << 2 << 150 << true << true << true
            << "Page 2 of 2 — 7.62 × 5.08 cm|The picture will be 450 × 300 pixels."
            << QSize(450, 300);
        QTest::newRow("the command line")
            << "plan.pdf"
            << "argument" << 2 << 150 << true << true << true << "Page 2 of 2" << QSize(450, 300);
        QTest::newRow("a drop") << "plan.pdf"
                                << "drop" << 1 << 72 << true << true << true
                                << "Page 1 of 2 — 10.2 × 7.62 cm" << QSize(288, 216);
        QTest::newRow("cancel") << "plan.pdf"
                                << "open" << 2 << 150 << false << true << true << "450 × 300 pixels"
                                << QSize();
        // 200 x 200 inches: 60000 pixels a side at 300 dpi; 81 dpi gives 16200, 82 would not fit.
        QTest::newRow("too large") << "huge.pdf"
                                   << "open" << 1 << 300 << true << true << false
                                   << "60000 × 60000 pixels|the largest resolution that fits is "
                                      "81 dpi"
                                   << QSize();
        QTest::newRow("largest that fits, cancelled")
            << "huge.pdf"
            << "open" << 1 << 81 << false << true << true << "16200 × 16200 pixels" << QSize();
        QTest::newRow("broken") << "broken.pdf"
                                << "open" << 1 << 300 << true << false << false
                                << "is not a readable PDF" << QSize();
        QTest::newRow("broken, dropped")
            << "broken.pdf"
            << "drop" << 1 << 300 << true << false << false << "is not a readable PDF" << QSize();
        QTest::newRow("locked") << "locked.pdf"
                                << "argument" << 1 << 300 << true << false << false
                                << "is locked with a password" << QSize();
    }
    void choosePage()
    {
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(int, page);
        QFETCH(int, dpi);
        QFETCH(bool, ok);
        QFETCH(bool, chooser);
        QFETCH(bool, okEnabled);
        QFETCH(QString, said);
        QFETCH(QSize, opened);
        const QByteArray key(32, 'A');
        Write("plan.pdf", TwoPagePlan());
        Write("huge.pdf", fixtures::MakePdf({{200 * kInch, 200 * kInch, {}}}));
        Write("broken.pdf", "%PDF-1.4\nnothing that a PDF holds\n");
        Write("locked.pdf",
              fixtures::MakePdf({{}}, "/Encrypt << /Filter /Standard /V 1 /R 2 /O <" + key.toHex() +
                                          "> /U <" + key.toHex() +
                                          "> /P -4 >> /ID [<00112233445566778899AABBCCDDEEFF> "
                                          "<00112233445566778899AABBCCDDEEFF>]"));
        const QString path = scratch_->filePath(file);
        const QByteArray pdfBefore = ReadAll(path);

        TForm1 form;
        Prepare(form);
        // An old picture with a past, to see that a PDF that does not open leaves it alone.
        InstallForTest(form, DrawingWithFrames({40, 30}, {QRect(5, 5, 10, 10)}), 400);
        GiveHistoryAndResults(form);
        const QStringList windowBefore = DescribeWindow(form);
        const QImage pixelsBefore = form.Document->picture().pixels;
        // The question about the old picture comes before the chooser, as for any file.
        form.AskSaveChanges = [](const QString&, const QString&) {
            return TForm1::SaveChangesAnswer::DontSave;
        };

        // Only a chooser that will come up is answered: a watcher left waiting would take the next
        // test's dialogs.
        ChooserSeen seen;
        if (chooser) AnswerChooser(seen, page, dpi, ok);
        if (how == "open") {
            form.OpenDialog1 = [&] { return TForm1::FileChoice{path, 6}; };
            form.btnOpenClick();
        } else if (how == "argument") {
            QCOMPARE(form.OpenStartFiles({path}), QString());
        } else {
            QVERIFY(DropOn(form, path));
            QTRY_VERIFY(seen.shown || !messages_.isEmpty());
        }
        QCOMPARE(seen.shown, chooser);
        if (!chooser) QCOMPARE(messages_.size(), 1);
        const QString shown = seen.page + "|" + seen.pixels + "|" + messages_.join("|");
        for (const QString& part : said.split('|'))
            QVERIFY2(shown.contains(part), qPrintable(shown));
        if (chooser) {
            QCOMPARE(seen.okEnabled, okEnabled);
            QCOMPARE(seen.pageEnabled, file == "plan.pdf");
            QCOMPARE(messages_, QStringList());
        }

        if (opened.isEmpty()) {
            QCOMPARE(DescribeWindow(form), windowBefore);
            QCOMPARE(form.Document->picture().pixels, pixelsBefore);
        } else {
            QCOMPARE(form.Document->picture().pixels.size(), opened);
            QCOMPARE(form.SpinEdit1->value(), dpi);
            QCOMPARE(form.SpinEdit2->value(), dpi);
            QCOMPARE(form.Document->FileDpiX(), dpi);
            QCOMPARE(form.Document->Source(), arealyx::ResolutionSource::PdfPage);
            QCOMPARE(form.Document->Path(), path);
            QCOMPARE(form.StatusText(0), file);
            QVERIFY(!form.Document->CanUndo());
        }
        QCOMPARE(ReadAll(path), pdfBefore);
    }

    // The chooser speaks the window's language; the paper size follows the window's unit.
    void chooserSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("seen"); // title, page line, pixel line
        QTest::newRow("eng, in") << "eng" << 2
                                 << QStringList{"Open a PDF page", "Page 2 of 2 — 3.00 × 2.00 in",
                                                "The picture will be 450 × 300 pixels."};
        QTest::newRow("rus, mm") << "rus" << 1
                                 << QStringList{"Открыть страницу PDF",
                                                "Страница 2 из 2 — 76.2 × 50.8 mm",
                                                "Изображение будет 450 × 300 пикселей."};
        QTest::newRow("ukr") << "ukr" << 0
                             << QStringList{"Відкрити сторінку PDF",
                                            "Сторінка 2 з 2 — 7.62 × 5.08 cm",
                                            "Зображення буде 450 × 300 пікселів."};
        QTest::newRow("ger") << "ger" << 0
                             << QStringList{"PDF-Seite öffnen", "Seite 2 von 2 — 7.62 × 5.08 cm",
                                            "Das Bild wird 450 × 300 Pixel groß."};
        QTest::newRow("fra") << "fra" << 0
                             << QStringList{"Ouvrir une page PDF", "Page 2 sur 2 — 7.62 × 5.08 cm",
                                            "L'image fera 450 × 300 pixels."};
    }
    void chooserSpeaksTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(int, unit);
        QFETCH(QStringList, seen);
        const QString path = Write("plan.pdf", TwoPagePlan());
        TForm1 form;
        Prepare(form);
        form.State.LangCode = lang;
        form.State.UnitIndex = unit;
        ChooserSeen chooser;
        AnswerChooser(chooser, 2, 150, false);
        QCOMPARE(form.OpenStartFiles({path}), QString());
        QCOMPARE(QStringList({chooser.title, chooser.page, chooser.pixels}), seen);
        QVERIFY(form.Document->isNull());
    }

    // The page is a picture like any scan: the room filled with one click measures its size on
    // paper, 1 x 0.5 inch = 3.2258 cm², within the antialiased rim of the walls.
    // A page whose drawing would take days: stopped at the time limit with a message, by Cancel,
    // or by Ctrl+Q (which closes the window); the window waits responsive meanwhile, and the old
    // picture stays as it was.
    void slowPage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("time limit") << "limit"
                                    << "was still being drawn after 1 s";
        QTest::newRow("Cancel") << "cancel" << QString();
        QTest::newRow("Ctrl+Q") << "quit" << QString();
    }
    void slowPage()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        const QString path = Write("bomb.pdf", fixtures::NestedFormBomb(30));
        TForm1 form;
        Prepare(form);
        InstallForTest(form, DrawingWithFrames({40, 30}, {QRect(5, 5, 10, 10)}), 400);
        const QStringList windowBefore = DescribeWindow(form);
        const QImage pixelsBefore = form.Document->picture().pixels;
        // Long enough for the progress window to be found, short enough to end a failed run.
        form.SetPdfTimeLimit(how == "limit" ? 1 : 60);
        ChooserSeen seen;
        AnswerChooser(seen, 1, 72, true);
        bool enabledWhileDrawing = true;
        const auto drawing = WhenDrawing([&](QProgressDialog* progress) {
            enabledWhileDrawing = form.isEnabled();
            if (how == "cancel")
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            else if (how == "quit")
                QTest::keyClick(progress->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        });
        QVERIFY(!form.OpenPictureFromPath(path));
        QVERIFY(seen.shown);
        QVERIFY(*drawing);
        QVERIFY(!enabledWhileDrawing);
        QVERIFY(form.isEnabled());
        QCOMPARE(form.isVisible(), how != "quit");
        if (message.isEmpty()) {
            QCOMPARE(messages_, QStringList());
        } else {
            QCOMPARE(messages_.size(), 1);
            QVERIFY2(messages_[0].contains(message), qPrintable(messages_[0]));
        }
        QCOMPARE(form.Document->picture().pixels, pixelsBefore);
        // A closed window has let go of its history; one still open shows all it showed.
        if (how != "quit") QCOMPARE(DescribeWindow(form), windowBefore);
    }

    void pageMeasuresLikeAScan()
    {
        const QString path = Write("plan.pdf", TwoPagePlan());
        TForm1 form;
        Prepare(form);
        ChooserSeen seen;
        AnswerChooser(seen, 2, 150, true);
        form.OpenDialog1 = [&] { return TForm1::FileChoice{path, 0}; };
        form.btnOpenClick();
        QVERIFY(seen.shown);
        QCOMPARE(form.Document->picture().pixels.size(), QSize(450, 300));
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        // The room's middle is at (150, 187); the bucket's drip lies 2 right and 15 below the
        // pointer.
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(148, 172));
        QTest::mouseClick(form.btnCalc, Qt::LeftButton);
        bool number = false;
        const double area = QLocale().toDouble(form.Edit1->text(), &number);
        QVERIFY2(number, qPrintable(form.Edit1->text()));
        QVERIFY2(std::abs(area / 3.2258 - 1) < 0.02, qPrintable(form.Edit1->text()));
    }

    // The Results rows of a PDF page name the page, a Calculate's and a polygon's alike, in the
    // window's language; the polygon's row stays, still naming its page, when the next page opens.
    void resultsNameThePage_data()
    {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("page2");
        QTest::addColumn<QString>("page1");
        QTest::newRow("eng") << "eng"
                             << "plan.pdf, page 2"
                             << "plan.pdf, page 1";
        QTest::newRow("ger") << "ger"
                             << "plan.pdf, Seite 2"
                             << "plan.pdf, Seite 1";
    }
    void resultsNameThePage()
    {
        QFETCH(QString, lng);
        QFETCH(QString, page2);
        QFETCH(QString, page1);
        const QString path = Write("plan.pdf", TwoPagePlan());
        TForm1 form;
        Prepare(form);
        form.State.LangCode = lng;
        form.mnuResultsClick();
        const QTableWidget* grid = form.ResultsForm1->Grid1;
        const auto fileCells = [grid] {
            QStringList cells;
            for (int row = 0; row < grid->rowCount(); ++row)
                if (const QTableWidgetItem* item = grid->item(row, TResultsForm::FileColumn))
                    cells << item->text();
            return cells;
        };
        form.OpenDialog1 = [&] { return TForm1::FileChoice{path, 0}; };
        ChooserSeen seen;
        AnswerChooser(seen, 2, 72, true);
        form.btnOpenClick();
        QVERIFY(seen.shown);
        QCOMPARE(form.Document->PdfPage(), 2);
        form.btnCalcClick();
        QTest::mouseClick(form.btnPolygon, Qt::LeftButton);
        for (QPoint p : {QPoint(10, 10), QPoint(60, 10), QPoint(60, 60)})
            QTest::mouseClick(form.Image1, Qt::LeftButton, Qt::AltModifier, p);
        QTest::keyClick(form.Image1, Qt::Key_Return);
        QCOMPARE(fileCells(), QStringList({page2, page2}));

        AnswerChooser(seen, 1, 72, true);
        form.btnOpenClick();
        QCOMPARE(form.Document->PdfPage(), 1);
        form.btnCalcClick();
        QCOMPARE(fileCells(), QStringList({page2, page2, page1}));
        QVERIFY(form.ResultsForm1->CsvBytes().contains(("\"" + page2 + "\"").toUtf8()));
    }

    // Save offers a PNG beside the PDF under the page's name; whatever name the user types, the
    // PDF itself is never written.
    void saveLeavesThePdf_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the offered name as it stands
        QTest::addColumn<QString>("written");
        QTest::newRow("the offered name") << ""
                                          << "plan-page2.png";
        QTest::newRow("the PDF's own name") << "plan.pdf"
                                            << "plan.pdf.png";
    }
    void saveLeavesThePdf()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString path = Write("plan.pdf", TwoPagePlan());
        const QByteArray pdfBefore = ReadAll(path);
        TForm1 form;
        Prepare(form);
        ChooserSeen seen;
        AnswerChooser(seen, 2, 150, true);
        form.OpenDialog1 = [&] { return TForm1::FileChoice{path, 0}; };
        form.btnOpenClick();
        QVERIFY(seen.shown);
        QStringList questions;
        form.AskQuestion = [&](const QString&, const QString& text) {
            questions << text;
            return true;
        };

        QString offered;
        QString filter;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            offered = dialog->selectedFiles().value(0);
            filter = dialog->selectedNameFilter();
            if (!typed.isEmpty()) dialog->selectFile(scratch_->filePath(typed));
            static_cast<QDialog*>(dialog)->accept();
        });
        form.btnSaveClick();
        QCOMPARE(offered, scratch_->filePath("plan-page2.png"));
        QCOMPARE(filter, QString("PNG Image File (*.png)"));
        QCOMPARE(questions, QStringList());
        QCOMPARE(ReadAll(path), pdfBefore);
        const arealyx::OpenedPicture saved = arealyx::OpenPictureFile(scratch_->filePath(written));
        QCOMPARE(saved.picture.pixels.size(), QSize(450, 300));
        QCOMPARE(saved.resolution.dpiX, 150);
        QCOMPARE(form.StatusText(0), written);
        QVERIFY(!form.Document->ChangedSinceSaved());
    }

    // After a PDF page was saved, a PNG opened and filled: the save question's Save offers the
    // PNG under its own name with the PNG entry, not the page's name, and a typed .png name is
    // written as PNG, not as a JPEG with .jpg added.
    void saveAfterAPdfOffersThePictureShown()
    {
        const QString path = Write("plan.pdf", TwoPagePlan());
        const QString leaves = scratch_->filePath("leaves.png");
        arealyx::SavePictureFile(DrawingWithFrames({40, 30}, {QRect(5, 5, 20, 15)}), leaves, 300,
                                 300);
        TForm1 form;
        Prepare(form);
        form.AskQuestion = [](const QString&, const QString&) { return true; };
        ChooserSeen seen;
        AnswerChooser(seen, 2, 150, true);
        form.OpenDialog1 = [&] { return TForm1::FileChoice{path, 0}; };
        form.btnOpenClick();
        QVERIFY(seen.shown);
        QStringList offered;
        QStringList filters;
        QString typed;
        const auto answerSaveDialog = [&] {
            WhenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (dialog == nullptr) {
                    modal->close();
                    return;
                }
                offered << QFileInfo(dialog->selectedFiles().value(0)).fileName();
                filters << dialog->selectedNameFilter();
                if (!typed.isEmpty()) dialog->selectFile(scratch_->filePath(typed));
                static_cast<QDialog*>(dialog)->accept();
            });
        };
        answerSaveDialog();
        form.btnSaveClick();
        QVERIFY(QFile::exists(scratch_->filePath("plan-page2.png")));

        form.OpenDialog1 = [&] { return TForm1::FileChoice{leaves, 3}; };
        form.btnOpenClick();
        QCOMPARE(form.Document->Path(), leaves);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(10, 0)); // drip at (12, 15)
        QVERIFY(form.Document->ChangedSinceSaved());
        form.AskSaveChanges = [](const QString&, const QString&) {
            return TForm1::SaveChangesAnswer::Save;
        };
        typed = QStringLiteral("leaves_filled.png");
        answerSaveDialog();
        form.OpenDialog1 = [] { return std::optional<TForm1::FileChoice>(); };
        form.btnOpenClick();
        QCOMPARE(offered, (QStringList{"plan-page2.png", "leaves.png"}));
        QCOMPARE(filters, QStringList(2, QStringLiteral("PNG Image File (*.png)")));
        QVERIFY(ReadAll(scratch_->filePath("leaves_filled.png")).startsWith("\x89PNG"));
        QVERIFY(!QFile::exists(scratch_->filePath("leaves_filled.png.jpg")));
        QVERIFY(!form.Document->ChangedSinceSaved());
    }

    // The open dialog lists PDF documents, and the "All" entry takes them too.
    void openDialogListsPdf()
    {
        TForm1 form;
        Prepare(form);
        QStringList filters;
        WhenModal([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) filters = dialog->nameFilters();
            modal->close();
        });
        form.btnOpenClick();
        QVERIFY2(filters.contains("PDF documents (*.pdf)"), qPrintable(filters.join('\n')));
        QVERIFY2(filters.value(0).contains("*.pdf"), qPrintable(filters.value(0)));
    }
};

QTEST_MAIN(PdfUiTest)
#include "pdf_ui_test.moc"
