// The options dialog with the unit, the rulers' offsets, the help and about windows and the links.
#include "app/TSplashForm.h"
#include "app/Unit1.h"
#include "core/i18n/HelpTexts.h"
#include "dialogs/TAboutForm.h"
#include "dialogs/THelpForm.h"
#include "dialogs/TOptionsForm.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "ui/ScratchDirectory.h"
#include "ui/WhenModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Puts text straight into the result fields, so a test can tell cleared results from kept ones
// without a picture or a calculation.
void FillResults(TForm1& form)
{
    for (QLineEdit* e : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
        e->setText(QStringLiteral("12.5"));
}

QStringList Results(TForm1& form)
{
    return {form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.Edit4->text()};
}

// The callers expect the same unit in all four labels, so the order here does not matter to them.
QStringList UnitLabels(TForm1& form)
{
    return {form.Label2->text(), form.Label1->text(), form.Label4->text(), form.Label8->text()};
}

} // namespace

// Tests of modal windows share one pattern. WhenModal is set up first, because the command blocks
// in exec() until the window closes; the callback notes what it sees in locals and closes the
// window; the comparisons follow. A failed QVERIFY inside the callback would leave only the
// callback, with the window still open and the test stuck.
class DialogsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
private slots:
    void init()
    {
        scratch_ = std::make_unique<ScratchDirectory>();
        // The settings are written in this folder. When init() fails, Qt Test skips the test
        // function.
        QVERIFY(scratch_->isValid());
    }
    void cleanup() { scratch_.reset(); }

    // The rows set what the settings file holds against how the dialog is closed. Keys missing
    // from the file act as AutoPost 1 and Units 0, as the row "inches, Cancel" shows: ticked, item
    // 0, and the same values afterwards.
    void options_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ticked");       // as the dialog opens
        QTest::addColumn<int>("item");          // selected as the dialog opens
        // -2 is used for "none" because -1 is itself a choice: an index that clears the selection.
        QTest::addColumn<int>("choose");        // item the user picks, -2 for none
        QTest::addColumn<QString>("close");     // "ok", "cancel" or "window"
        QTest::addColumn<int>("autoPost");      // afterwards
        QTest::addColumn<int>("units");         // afterwards
        QTest::addColumn<QString>("label");     // unit labels afterwards
        QTest::addColumn<bool>("cleared");      // results afterwards
        QTest::addColumn<QStringList>("texts"); // title, check box, unit label
        const QStringList english{"Options", "Auto posterize", "Units"};
        // Values out of range show as an unticked box and no selected item. OK then stores what
        // the dialog shows, 0 and -1, and as -1 is no unit, the labels and the results stay as
        // they were.
        QTest::newRow("AutoPost 2, Units 9, OK")
            << QByteArray("[Data]\nAutoPost=2\nUnits=9\n") << false << -1 << -2 << "ok" << 0 << -1
            << "cm" << false << english;
        // The same file with Cancel: the odd values 2 and 9 are kept as read, not brought into
        // range.
        QTest::newRow("AutoPost 2, Units 9, Cancel")
            << QByteArray("[Data]\nAutoPost=2\nUnits=9\n") << false << -1 << -2 << "cancel" << 2
            << 9 << "cm" << false << english;
        // OK with a valid unit clears the results even when the unit is the one already in use.
        QTest::newRow("OK without change clears")
            << QByteArray("[Data]\nUnits=1\n") << true << 1 << -2 << "ok" << 1 << 1 << "mm" << true
            << english;
        QTest::newRow("inches, OK, German")
            << QByteArray("[Data]\nLng=ger\n") << true << 0 << 2 << "ok" << 1 << 2 << "in" << true
            << QStringList{"Optionen", "Automatische posterization", "Einheit"};
        QTest::newRow("inches, Cancel")
            << QByteArray("[Data]\nLng=fra\n") << true << 0 << 2 << "cancel" << 1 << 0 << "cm"
            << false << QStringList{"Options", "Auto posteriser", "L'unite de mesure"};
        // Closing the window counts as Cancel: inches were picked, but the unit stays 0. For an
        // unknown language the expected title is English while the other two texts are Russian.
        QTest::newRow("inches, closed, unknown language")
            << QByteArray("[Data]\nLng=xx\nAutoPost=0\n") << false << 0 << 2 << "window" << 0 << 0
            << "cm" << false << QStringList{"Options", "Автоматическая постеризация", "Единицы"};
    }
    void options()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ticked);
        QFETCH(int, item);
        QFETCH(int, choose);
        QFETCH(QString, close);
        QFETCH(int, autoPost);
        QFETCH(int, units);
        QFETCH(QString, label);
        QFETCH(bool, cleared);
        QFETCH(QStringList, texts);
        // Written before the form is built, so that the window starts with these settings.
        QVERIFY(scratch_->WriteSettings(file));
        TForm1 form;
        form.show();
        FillResults(form);
        // The starting values are ones the comparisons below reject: the opposite tick, an index
        // no combo box returns, an editable box, a dialog already closed. If the callback never
        // sees the Options dialog, the test fails instead of passing on defaults.
        bool seenTick = !ticked;
        int seenItem = -3;
        bool editable = true;
        bool stillOpenAfterKeys = false;
        QStringList seenTexts;
        WhenModal([&](QWidget* dialog) {
            auto* options = qobject_cast<TOptionsForm*>(dialog);
            // Some other modal window is closed at once, so that trigger() returns and the
            // untouched starting values fail the test, rather than leaving it hanging.
            if (!options) {
                dialog->close();
                return;
            }
            // Read before the test presses or picks anything, so these are the values the dialog
            // opened with.
            seenTick = options->cbAutoPost->isChecked();
            seenItem = options->ComboBox1->currentIndex();
            editable = options->ComboBox1->isEditable();
            seenTexts = {options->windowTitle(), options->cbAutoPost->text(),
                         options->labUnit->text()};
            // Enter and Escape press neither button.
            QTest::keyClick(options, Qt::Key_Escape);
            QTest::keyClick(options, Qt::Key_Return);
            // Noted before the dialog is closed below, since afterwards it is hidden in every
            // case.
            stillOpenAfterKeys = options->isVisible();
            if (choose >= -1) options->ComboBox1->setCurrentIndex(choose);
            if (close == QLatin1String("ok"))
                QTest::mouseClick(options->BitBtn1, Qt::LeftButton);
            else if (close == QLatin1String("cancel"))
                QTest::mouseClick(options->BitBtn2, Qt::LeftButton);
            else
                options->close();
        });
        // Returns only when the dialog has closed, which is why the callback may use the locals
        // above by reference.
        form.mnuOptions->trigger();
        QCOMPARE(seenTick, ticked);
        QCOMPARE(seenItem, item);
        QVERIFY(!editable);
        QVERIFY(stillOpenAfterKeys);
        QCOMPARE(seenTexts, texts);
        QCOMPARE(form.State.AutoPosterize, autoPost);
        QCOMPARE(form.State.UnitIndex, units);
        QCOMPARE(UnitLabels(form), QStringList(4, label));
        // QStringList(4, x) is a list of four copies of x: four empty texts when cleared,
        // otherwise the four that FillResults wrote.
        QCOMPARE(Results(form), cleared ? QStringList(4, QString()) : QStringList(4, "12.5"));
        // The dialog must not stay behind as a child of the window after it closes, or each
        // opening would add another.
        QVERIFY(form.findChildren<TOptionsForm*>().isEmpty());
    }

    // In every language the Options window shows its texts whole: the area unit in its closed
    // box, and every caption inside the window.
    void optionsTextsReadWhole_data()
    {
        QTest::addColumn<QByteArray>("lng");
        for (const char* lng : {"eng", "rus", "ukr", "ger", "fra"})
            QTest::newRow(lng) << QByteArray(lng);
    }
    void optionsTextsReadWhole()
    {
        QFETCH(QByteArray, lng);
        QVERIFY(scratch_->WriteSettings("[Data]\nLng=" + lng + "\n"));
        TForm1 form;
        form.show();
        // Gathers the texts and parts that do not fit, so a failing comparison names them in place
        // of a bare false.
        QStringList cut;
        WhenModal([&](QWidget* dialog) {
            auto* options = qobject_cast<TOptionsForm*>(dialog);
            if (!options) {
                dialog->close();
                return;
            }
            QComboBox* box = options->ComboBox2;
            // Describes the combo box to its style as it is drawn now. The style then gives the
            // rectangle left for the text, without the frame and the arrow, which differs from one
            // style to another.
            QStyleOptionComboBox look;
            look.initFrom(box);
            look.currentText = box->currentText();
            const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &look,
                                                            QStyle::SC_ComboBoxEditField, box);
            // Measured in the box's own font; text wider than the field would be cut off.
            if (box->fontMetrics().horizontalAdvance(box->currentText()) > text.width())
                cut << box->currentText();
            // geometry() is in the parent's coordinates, so comparing it with the dialog's rect()
            // needs these parts to be direct children of the dialog. The casts give the list a
            // single element type.
            for (QWidget* part :
                 {static_cast<QWidget*>(options->cbAutoPost),
                  static_cast<QWidget*>(options->labUnit),
                  static_cast<QWidget*>(options->labAreaUnit), static_cast<QWidget*>(box)})
                if (!options->rect().contains(part->geometry())) cut << part->objectName();
            options->close();
        });
        form.mnuOptions->trigger();
        QCOMPARE(cut, QStringList());
    }

    // 250 pixels scrolled at a ruler scale of 100 on a 96 ppi screen: 250 / 96 in.
    void rulerOffsets_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("rulerUnit");
        // 250 / 96 is about 2.604 inches, which makes 6.615 cm here and 66.15 mm in the next row.
        QTest::newRow("cm") << 0 << 250 / 96.0 * 2.54 << int(arealyx::RulerUnit::ruCenti);
        QTest::newRow("mm") << 1 << 250 / 96.0 * 25.4 << int(arealyx::RulerUnit::ruMilli);
        QTest::newRow("in") << 2 << 250 / 96.0 << int(arealyx::RulerUnit::ruInch);
    }
    void rulerOffsets()
    {
        QFETCH(int, unit);
        QFETCH(double, offset);
        QFETCH(int, rulerUnit);
        TForm1 form;
        // Fixes the screen resolution for both rulers; otherwise the expected offsets would depend
        // on the machine running the test.
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        QImage picture(2000, 2000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        form.Image1->SetPicture(&picture);
        // One picture pixel for each screen pixel, so scrolling by 250 moves the picture by 250 of
        // its own pixels.
        form.Image1->SetZoom(1.0);
        form.Image1->show();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.State.UnitIndex = unit;
        form.ApplyUnit(unit);
        QCOMPARE(form.RsRuler1->Offset(), 0.0);
        // Scrolling moves the numbering at once.
        form.ScrollBox1->horizontalScrollBar()->setValue(250);
        // Checks that the scroll range reaches 250. A smaller range would clamp the value, and the
        // offset below would then look like a fault of the ruler.
        QCOMPARE(form.ScrollBox1->horizontalScrollBar()->value(), 250);
        QCOMPARE(int(form.RsRuler1->Units()), rulerUnit);
        QCOMPARE(int(form.RsRuler2->Units()), rulerUnit);
        QCOMPARE(int(form.RsRulerCorner1->Units()), rulerUnit);
        // QCOMPARE compares doubles with a small relative tolerance, which suits these fractions.
        // Against 0.0, as on the next line, only an exact zero passes.
        QCOMPARE(form.RsRuler1->Offset(), offset);
        // Horizontal scrolling moves RsRuler1 alone; RsRuler2 follows the vertical bar, which has
        // not moved yet.
        QCOMPARE(form.RsRuler2->Offset(), 0.0);
        form.ScrollBox1->verticalScrollBar()->setValue(250);
        QCOMPARE(form.RsRuler2->Offset(), offset);
        // A resize of the work area keeps them up to date with the scroll position.
        form.resize(form.width() + 40, form.height() + 30);
        // Lets the pending resize and layout events run, so that the offsets are read after the
        // work area has changed.
        QCoreApplication::processEvents();
        QCOMPARE(form.RsRuler2->Offset(), offset);
        QCOMPARE(form.RsRuler1->Offset(), offset);
    }

    // Tries both edges of the valid range: -1 just below the first unit and kUnitCount just past
    // the last. Results, labels and ruler offset must all survive.
    void unknownUnitTouchesNothing()
    {
        TForm1 form;
        FillResults(form);
        // An offset that an unscrolled view would not give, so any recalculation would show.
        form.RsRuler1->SetOffset(3.5);
        form.State.UnitIndex = -1;
        form.ApplyUnit(-1);
        form.ApplyUnit(arealyx::kUnitCount);
        form.UpdateRulerOffsets();
        QCOMPARE(Results(form), QStringList(4, "12.5"));
        QCOMPARE(UnitLabels(form), QStringList(4, "cm"));
        QCOMPARE(form.RsRuler1->Offset(), 3.5);
    }

    void helpPage_data()
    {
        QTest::addColumn<QByteArray>("lng");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("inFront");
        QTest::newRow("eng") << QByteArray("eng") << "Help"
                             << "TabSheet1";
        QTest::newRow("rus") << QByteArray("rus") << "Помощь"
                             << "TabSheet2";
        QTest::newRow("ukr") << QByteArray("ukr") << "Допомога"
                             << "TabSheet3";
        QTest::newRow("ger") << QByteArray("ger") << "Helfen"
                             << "TabSheet4";
        QTest::newRow("fra") << QByteArray("fra") << "Aide"
                             << "TabSheet5";
        // Differs from "rus" only in its capital letter: codes are matched exactly, and the help
        // falls back to English.
        QTest::newRow("unrecognised") << QByteArray("Rus") << "Help"
                                      << "TabSheet1";
    }
    void helpPage()
    {
        QFETCH(QByteArray, lng);
        QFETCH(QString, title);
        QFETCH(QString, inFront);
        QVERIFY(scratch_->WriteSettings("[Data]\nLng=" + lng + "\n"));
        TForm1 form;
        form.show();
        QString seenTitle;
        QString front;
        QStringList pages;
        WhenModal([&](QWidget* dialog) {
            auto* help = qobject_cast<THelpForm*>(dialog);
            if (!help) {
                dialog->close();
                return;
            }
            seenTitle = help->windowTitle();
            front = help->PageControl1->currentWidget()->objectName();
            // The tab's index is used as the page, which requires the tabs to stand in the order
            // of the HelpPage values. The loop goes by the window's own count, so an extra or
            // missing tab makes the list differ from the expected one.
            for (int i = 0; i < help->PageControl1->count(); ++i) {
                const auto page = static_cast<arealyx::HelpPage>(i);
                pages << help->PageControl1->tabText(i) << help->Memo(page)->toPlainText();
            }
            QTest::mouseClick(help->btnOK, Qt::LeftButton);
        });
        form.mnuHelpD->trigger();
        QCOMPARE(seenTitle, title);
        QCOMPARE(front, inFront);
        // Built in the same pattern as pages, caption then text for each page, so one comparison
        // covers captions, texts and order.
        QStringList expected;
        for (auto page :
             {arealyx::HelpPage::English, arealyx::HelpPage::Russian, arealyx::HelpPage::Ukrainian,
              arealyx::HelpPage::German, arealyx::HelpPage::French})
            expected << arealyx::HelpPageCaption(page) << arealyx::HelpText(page);
        QCOMPARE(pages, expected);
    }

    // Opens the help twice: text typed into the first window must be gone from the second, which
    // shows the built-in text again.
    void helpTypingIsLost()
    {
        TForm1 form;
        form.show();
        QString typed;
        WhenModal([&](QWidget* dialog) {
            auto* help = qobject_cast<THelpForm*>(dialog);
            help->Memo1->setFocus();
            QTest::keyClicks(help->Memo1, QStringLiteral("scribble"));
            // Kept to prove that the typing reached the memo. If it had not, the second opening
            // would show the original text whatever the window did.
            typed = help->Memo1->toPlainText();
            QTest::mouseClick(help->btnOK, Qt::LeftButton);
        });
        form.mnuHelpDClick();
        QVERIFY(typed.contains(QStringLiteral("scribble")));
        QString again;
        // WhenModal acts on one window only, so it is set up again before the help is opened a
        // second time.
        WhenModal([&](QWidget* dialog) {
            auto* help = qobject_cast<THelpForm*>(dialog);
            again = help->Memo1->toPlainText();
            QTest::mouseClick(help->btnOK, Qt::LeftButton);
        });
        form.mnuHelpDClick();
        QCOMPARE(again, arealyx::HelpText(arealyx::HelpPage::English));
    }

    void aboutBox_data()
    {
        QTest::addColumn<QByteArray>("lng");
        QTest::addColumn<QString>("title");
        QTest::newRow("eng") << QByteArray("eng") << "About";
        QTest::newRow("ger") << QByteArray("ger") << "Uber das Programm";
        QTest::newRow("unrecognised") << QByteArray("") << "О программе";
    }
    void aboutBox()
    {
        QFETCH(QByteArray, lng);
        QFETCH(QString, title);
        QVERIFY(scratch_->WriteSettings("[Data]\nLng=" + lng + "\n"));
        TForm1 form;
        form.show();
        QList<QUrl> opened;
        // Takes the place of the real opener, so the click on the link is recorded and no browser
        // starts.
        form.OpenUrl = [&opened](const QUrl& url) { opened << url; };
        QStringList seen;
        WhenModal([&](QWidget* dialog) {
            auto* about = qobject_cast<TAboutForm*>(dialog);
            if (!about) {
                dialog->close();
                return;
            }
            // The window title and the caption of the first tab are the same text, which is why
            // title stands twice in the expected list.
            seen = {about->windowTitle(),  about->PageControl1->tabText(0), about->Label3->text(),
                    about->Label8->text(), about->Label4->text(),           about->Label7->text()};
            // The link is clicked before OK, as OK closes the window.
            QTest::mouseClick(about->Label7, Qt::LeftButton);
            QTest::mouseClick(about->btnOK, Qt::LeftButton);
        });
        form.mnuAbout->trigger();
        QCOMPARE(seen, QStringList({title, title, "Arealyx", "Calculation area", "version 5.0",
                                    arealyx::HomeUrl()}));
        QCOMPARE(opened, QList<QUrl>{QUrl(arealyx::HomeUrl())});
    }

    // Triggers the menu items of a window that is never shown. The comparison of the whole list
    // checks that each item opens one address, in the order triggered.
    void webLinks()
    {
        TForm1 form;
        QList<QUrl> opened;
        form.OpenUrl = [&opened](const QUrl& url) { opened << url; };
        form.mnuTarvelo->trigger();
        form.mnuDonate->trigger();
        QCOMPARE(opened, QList<QUrl>({QUrl(arealyx::HomeUrl()), QUrl(arealyx::DonateUrl())}));
        QVERIFY(opened[0].host().endsWith(QStringLiteral("example.org")));
        QVERIFY(!form.mnuTarvelo->icon().isNull());
    }

    void messageBoxes_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("message, long title") << false << "Помилка сканування пристрою";
        QTest::newRow("question") << true << "Save image";
    }
    // Uses the window's own ShowMessage and AskQuestion, with nothing put in their place, and
    // answers the real message box through WhenModal.
    void messageBoxes()
    {
        QFETCH(bool, question);
        QFETCH(QString, title);
        TForm1 form;
        form.show();
        // Starts with an icon and a default button that no row expects, so a box that never
        // appears fails the comparisons.
        QMessageBox::Icon icon = QMessageBox::Warning;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        int width = 0;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) {
                modal->close();
                return;
            }
            icon = box->icon();
            buttons = box->standardButtons();
            // Turns the default push button back into its standard value, to be compared with No
            // or Ok.
            defaultButton = box->standardButton(box->defaultButton());
            width = box->width();
            // The question is answered with Yes although No is the default, so a true answer can
            // only come from this click.
            box->button(question ? QMessageBox::Yes : QMessageBox::Ok)->click();
        });
        bool answer = false;
        if (question)
            answer = form.AskQuestion(title, QStringLiteral("x"));
        else
            form.ShowMessage(title, QStringLiteral("Error scan."));
        QCOMPARE(icon, QMessageBox::NoIcon);
        // Yes | No is already a set of flags; the explicit conversion of Ok gives both branches
        // the same type.
        QCOMPARE(buttons, question ? QMessageBox::Yes | QMessageBox::No
                                   : QMessageBox::StandardButtons(QMessageBox::Ok));
        // With No as the default, pressing Enter does not agree to the question by accident.
        QCOMPARE(defaultButton, question ? QMessageBox::No : QMessageBox::Ok);
        QCOMPARE(answer, question);
        // Room for the whole title beside the title bar's own buttons.
        QVERIFY2(width > QFontMetrics(form.font()).horizontalAdvance(title) + 100,
                 qPrintable(QString::number(width)));
    }

    // The test runs no events of its own between ShowPainted and the check, so the painting must
    // be finished by the time ShowPainted returns.
    void splashIsPaintedBeforeTheWindowIsBuilt()
    {
        TSplashForm splash;
        splash.ShowPainted();
        QVERIFY(splash.Painted());
        QVERIFY(splash.isVisible());
        // The splash must still be on screen when this call returns; taking it down is a separate
        // step.
        splash.KeepUpFor(300);
        QVERIFY(splash.isVisible());
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
