// The question before a changed picture is closed or replaced: asked after fills and drawings,
// not after an undo back to the picture as it was opened or saved; its three answers for exit,
// Open, a drop and Acquire; the real message box's texts in each language.
#include "SaneTestBackend.h"
#include "UiFixtures.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/job/MeasureJob.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"
#include "ui/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <csignal>
#include <memory>

using Answer = TForm1::SaveChangesAnswer;
Q_DECLARE_METATYPE(Answer)

namespace {

// What the user does to the picture before the question may come.
enum class Past { Nothing, Fill, FillUndone, FillSaved, Pen, RightRefill, Posterize };

// 60 x 40 with one frame and a patch of blue grey that posterizing changes: a left click at
// (20, 5) seeds inside the frame (the drip is 2 right, 15 down).
arealyx::Picture Framed()
{
    arealyx::Picture picture = DrawingWithFrames({60, 40}, {QRect(10, 10, 30, 20)});
    picture.pixels.setPixel(50, 30, qRgb(100, 150, 200));
    return picture;
}

void SaveAs(TForm1& form, const QString& path)
{
    form.SavePictureDialog1 = [path] { return TForm1::FileChoice{path, 2}; };
    form.btnSaveClick();
}

void Live(TForm1& form, Past past, const QString& savedAs)
{
    switch (past) {
    case Past::Nothing:
        break;
    case Past::Fill:
    case Past::FillUndone:
    case Past::FillSaved:
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(20, 5));
        if (past == Past::FillUndone) QTest::keyClick(form.Image1, Qt::Key_Z, Qt::ControlModifier);
        if (past == Past::FillSaved) SaveAs(form, savedAs);
        break;
    case Past::Pen:
        QTest::mouseClick(form.btnPen, Qt::LeftButton);
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseMove(form.Image1, QPoint(8, 35));
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, QPoint(8, 35));
        break;
    case Past::RightRefill:
        // Filled and saved, then turned white again with the right button.
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(20, 5));
        SaveAs(form, savedAs);
        QTest::mouseClick(form.Image1, Qt::RightButton, {}, QPoint(20, 5));
        break;
    case Past::Posterize:
        form.mnuPosterizeClick();
        break;
    }
}

// How the changed picture is put aside.
enum class Trigger { Exit, Open, Drop, Acquire };

} // namespace

Q_DECLARE_METATYPE(Past)
Q_DECLARE_METATYPE(Trigger)

class SaveChangesUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
    QStringList messages_;

    void Prepare(TForm1& form)
    {
        form.ShowMessage = [this](const QString&, const QString& text) { messages_ << text; };
        form.State.AutoPosterize = 0;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, Framed(), 100);
    }

    QString OtherPicture() const
    {
        const QString path = scratch_->filePath(QStringLiteral("other.png"));
        arealyx::SavePictureFile(DrawingWithFrames({33, 22}, {}), path, 200, 200);
        return path;
    }

    // Runs the trigger; true when it went on to put the picture aside.
    bool Run(TForm1& form, Trigger trigger)
    {
        switch (trigger) {
        case Trigger::Exit:
            QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Q));
            return !form.isVisible();
        case Trigger::Open: {
            const QString other = OtherPicture();
            bool offered = false;
            form.OpenDialog1 = [&] {
                offered = true;
                return std::optional(TForm1::FileChoice{other, 0});
            };
            QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_O));
            return offered && form.Document->picture().width() == 33;
        }
        case Trigger::Drop: {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(OtherPicture())});
            const QPoint at = form.rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&form, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&form, &drop);
            QTest::qWait(50); // the drop opens after it has ended
            return form.Document->picture().width() == 33;
        }
        case Trigger::Acquire: {
            const SaneTestBackend backend("grey");
            form.btnScanClick();
            return form.Document->picture().width() != 60;
        }
        }
        return false;
    }

private slots:
    // SANE's reader threads leave SIGPIPE as the program has it; see the scan tests.
    void initTestCase() { std::signal(SIGPIPE, SIG_DFL); }
    void init()
    {
        scratch_ = std::make_unique<ScratchDirectory>();
        messages_.clear();
    }
    void cleanup() { scratch_.reset(); }

    // Asked only when the pixels may differ from the file; the exit then waits for the answer.
    void askedOnlyAfterAChange_data()
    {
        QTest::addColumn<Past>("past");
        QTest::addColumn<bool>("asked");
        QTest::newRow("opened, nothing done") << Past::Nothing << false;
        QTest::newRow("a fill") << Past::Fill << true;
        QTest::newRow("a fill, undone with Ctrl+Z") << Past::FillUndone << false;
        QTest::newRow("a fill, then saved") << Past::FillSaved << false;
        QTest::newRow("a pen stroke") << Past::Pen << true;
        QTest::newRow("a right-button refill, never an undo step") << Past::RightRefill << true;
        QTest::newRow("posterize") << Past::Posterize << true;
    }
    void askedOnlyAfterAChange()
    {
        QFETCH(Past, past);
        QFETCH(bool, asked);
        TForm1 form;
        Prepare(form);
        // Things that change no pixel never count: Calculate, zoom, a click with the hand.
        form.btnCalcClick();
        QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(5, 5));
        Live(form, past, scratch_->filePath(QStringLiteral("saved")));
        // The please-wait window of Calculate took the activation with it.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList questions;
        form.AskSaveChanges = [&](const QString& title, const QString& text) {
            questions << title << text;
            return Answer::Cancel;
        };
        QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(questions.size(), asked ? 2 : 0);
        QCOMPARE(form.isVisible(), asked);
        if (asked) {
            QCOMPARE(questions[0], QStringLiteral("Unsaved changes"));
            // After Save as, the picture is the file it was saved as.
            const QString name = past == Past::RightRefill ? QStringLiteral("saved.png")
                                                           : QStringLiteral("test.bmp");
            QCOMPARE(questions[1], QStringLiteral("The picture \u201C%1\u201D has been "
                                                  "changed.\nSave the changes before closing it?")
                                       .arg(name));
        }
        QCOMPARE(messages_, QStringList());
    }

    // Save runs the Save command and goes on only once the file is written; Don't save goes on;
    // Cancel, a cancelled save dialog and a failed save stop, leaving the edited picture.
    void answers_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("saveTo"); // empty: the save dialog is cancelled
        QTest::addColumn<bool>("goesOn");
        const QList<std::pair<const char*, Trigger>> triggers = {{"Ctrl+Q", Trigger::Exit},
                                                                 {"Ctrl+O", Trigger::Open},
                                                                 {"drop", Trigger::Drop},
                                                                 {"Acquire", Trigger::Acquire}};
        for (const auto& [name, trigger] : triggers) {
            QTest::addRow("%s, Save", name) << trigger << Answer::Save << "kept" << true;
            QTest::addRow("%s, Don't save", name) << trigger << Answer::DontSave << "" << true;
            QTest::addRow("%s, Cancel", name) << trigger << Answer::Cancel << "" << false;
            QTest::addRow("%s, Save, dialog cancelled", name)
                << trigger << Answer::Save << "" << false;
            QTest::addRow("%s, Save into a missing folder", name)
                << trigger << Answer::Save << "no/such/folder/kept" << false;
        }
    }
    void answers()
    {
        QFETCH(Trigger, trigger);
        QFETCH(Answer, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, goesOn);
        TForm1 form;
        Prepare(form);
        Live(form, Past::Fill, QString());
        const QImage edited = form.Document->picture().pixels.copy();
        int asked = 0;
        form.AskSaveChanges = [&](const QString&, const QString&) {
            ++asked;
            return answer;
        };
        const QString target = scratch_->filePath(saveTo);
        form.SavePictureDialog1 = [&]() -> std::optional<TForm1::FileChoice> {
            if (saveTo.isEmpty()) return std::nullopt;
            return TForm1::FileChoice{target, 2};
        };
        QCOMPARE(Run(form, trigger), goesOn);
        QCOMPARE(asked, 1);
        const bool written = answer == Answer::Save && goesOn;
        QCOMPARE(QFileInfo::exists(target + QStringLiteral(".png")), written);
        if (written) {
            const arealyx::OpenedPicture saved =
                arealyx::OpenWorkingPicture(target + QStringLiteral(".png"), 0);
            QCOMPARE(saved.picture.pixels, edited);
        }
        if (!goesOn) {
            QCOMPARE(form.Document->picture().pixels, edited);
            QVERIFY(form.isVisible());
            // Asked again next time: nothing was saved.
            QVERIFY(form.Document->ChangedSinceSaved());
        }
        // Only a save into a missing folder has something to say.
        QCOMPARE(messages_.size(), saveTo.startsWith("no/") ? 1 : 0);
    }

    // The real question: its title, text and buttons in the current language, Save the default;
    // Cancel keeps the window open, Don't save lets it close.
    void realQuestion_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("texts"); // title, start of the text, the three buttons
        QTest::newRow("eng") << "eng"
                             << QStringList{"Unsaved changes", "The picture \u201Ctest.bmp\u201D",
                                            "Save", "Don't save", "Cancel"};
        QTest::newRow("rus") << "rus"
                             << QStringList{"Несохранённые изменения",
                                            "Изображение «test.bmp» изменено.", "Сохранить",
                                            "Не сохранять", "Отмена"};
        QTest::newRow("ukr") << "ukr"
                             << QStringList{"Незбережені зміни", "Зображення «test.bmp» змінено.",
                                            "Зберегти", "Не зберігати", "Скасувати"};
        QTest::newRow("ger") << "ger"
                             << QStringList{"Ungespeicherte Änderungen",
                                            "Das Bild „test.bmp“ wurde geändert.", "Speichern",
                                            "Nicht speichern", "Abbrechen"};
        QTest::newRow("fra") << "fra"
                             << QStringList{"Modifications non enregistrées",
                                            "L'image « test.bmp » a été modifiée.", "Enregistrer",
                                            "Ne pas enregistrer", "Annuler"};
    }
    void realQuestion()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        TForm1 form;
        Prepare(form);
        form.State.LangCode = lang;
        Live(form, Past::Fill, QString());
        for (const int press : {4, 3}) { // Cancel, then Don't save
            QStringList seen;
            QString defaultButton;
            WhenModal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (box != nullptr) {
                    seen << box->windowTitle() << box->text();
                    for (QMessageBox::StandardButton button :
                         {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
                        seen << (box->button(button) ? box->button(button)->text() : QString());
                    if (box->defaultButton()) defaultButton = box->defaultButton()->text();
                    for (QAbstractButton* button : box->buttons())
                        if (button->text() == texts[press]) {
                            button->click();
                            return;
                        }
                }
                modal->close();
            });
            form.close();
            QCOMPARE(seen.size(), 5);
            QCOMPARE(seen[0], texts[0]);
            QVERIFY2(seen[1].startsWith(texts[1]), qPrintable(seen[1]));
            QCOMPARE(seen.mid(2), texts.mid(2));
            QCOMPARE(defaultButton, texts[2]);
            QCOMPARE(form.isVisible(), press == 4);
        }
    }
};

QTEST_MAIN(SaveChangesUiTest)
#include "savechanges_ui_test.moc"
