// The language switch and the settings file, seen through the main window.
#include "app/ColorSwatch.h"
#include "app/Unit1.h"
#include "core/i18n/Languages.h"
#include "core/i18n/MainTexts.h"
#include "i18n/Flags.h"
#include "tools/RsRuler.h"
#include "ui/ScratchDirectory.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using arealyx::MainTextProperty;
using arealyx::MainTextRow;

namespace {

// A file that is missing or cannot be opened gives the same empty result as an empty file, so
// tests that care about absence ask QFile::exists as well. A relative path is looked up in the
// current working directory.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the user sees of one element of the main window's text table.
QString ElementText(TForm1& form, const MainTextRow& row)
{
    const QString name = QString::fromLatin1(row.objectName);
    // findChild looks only below the form and never returns the form itself, so the form's own
    // name has to be compared first; the row may name the form.
    QObject* target = name == form.objectName() ? &form : form.findChild<QObject*>(name);
    // The marker text differs from a real caption, so a row whose name finds nothing fails the
    // caller's comparison and shows the name, where a null pointer would crash.
    if (!target) return QStringLiteral("<no element %1>").arg(name);
    switch (row.property) {
    // A caption lives in a different property for each kind of element, so the type found at run
    // time picks the getter: title for a menu, text for an action, button or label.
    case MainTextProperty::Caption:
        if (auto* menu = qobject_cast<QMenu*>(target)) return menu->title();
        if (auto* action = qobject_cast<QAction*>(target)) return action->text();
        if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->text();
        if (auto* label = qobject_cast<QLabel*>(target)) return label->text();
        return QStringLiteral("<no caption on %1>").arg(name);
    // A Hint row has to name a widget, as tooltips are read here through QWidget.
    case MainTextProperty::Hint:
        return qobject_cast<QWidget*>(target)->toolTip();
    case MainTextProperty::StatusPanel:
        return form.StatusText(arealyx::kPositionStatusPanel);
    case MainTextProperty::WindowTitle:
        return form.windowTitle();
    // The width goes out as decimal text to fit the common return type; everyRowInEveryLanguage
    // turns it back with toInt and checks it as a lower bound, not for equality.
    case MainTextProperty::MenuBarWidth:
        return QString::number(form.ToolBar1->width());
    }
    return QString();
}

// The order is the language index used throughout: 0 eng, 1 rus, 2 ukr, 3 ger, 4 fra. The tests
// use one index for this list, kLanguages and FlagPixmap, so a reordering here breaks them all.
QList<QAction*> LanguageItems(TForm1& form)
{
    return {form.mnuEng, form.mnuRus, form.mnuUkr, form.mnuGer, form.mnuFra};
}

// Compares pixels, since two icons made from one flag are still separate objects. Both sides are
// brought to ARGB32 first, because QImage equality also looks at the format and equal pictures in
// different formats could compare as different.
bool ShowsFlag(QAction* item, int languageIndex)
{
    const QImage shown =
        item->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    return shown == FlagPixmap(languageIndex).toImage().convertToFormat(QImage::Format_ARGB32);
}

// From a minute after it is made until it goes, a writer opens and closes the FIFO again and
// again, so a reader blocked on it goes on and a faulty test ends instead of hanging.
class FifoReleaser {
public:
    // The path is captured by value, so the thread keeps its own copy. The thread holds mutex_
    // except while it waits on stop_, which is when the destructor and Released() get their turn.
    explicit FifoReleaser(const QByteArray& fifo)
        : thread_([this, fifo] {
              std::unique_lock lock(mutex_);
              // The predicate is checked before the first sleep too, so a destructor that runs
              // before the thread gets here is not missed. A test that ends within the minute
              // leaves through this return and the FIFO is never opened.
              if (stop_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; })) return;
              // Set before the first open and with the lock held, so a reader set free by that
              // open already finds Released() true.
              released_ = true;
              // One round may not be enough: a reader could open the FIFO again after the first
              // release, and each open would block anew. The round is repeated every 100 ms until
              // the destructor sets done_.
              do {
                  // Opening a FIFO for writing without O_NONBLOCK would block until a reader
                  // comes, and the destructor's join would then hang. With it the open fails at
                  // once when nobody reads, so a negative fd is an ordinary outcome.
                  const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                  // Closing without writing gives the reader end of file, so it goes on with no
                  // data.
                  if (fd >= 0) ::close(fd);
              } while (
                  !stop_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; }));
          })
    {
    }
    // Stops the thread in a fixed order: flag, wake-up, join. A std::thread destroyed while still
    // joinable would end the whole program.
    ~FifoReleaser()
    {
        {
            // The flag changes under the mutex so that it cannot slip in between the thread's
            // check and its sleep. The inner block gives the lock back before join(), since the
            // thread needs it to return from its wait.
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        stop_.notify_one();
        thread_.join();
    }
    bool Released()
    {
        // The thread writes released_ while the test reads it, so both sides take the lock.
        const std::lock_guard lock(mutex_);
        return released_;
    }

private:
    std::mutex mutex_;
    std::condition_variable stop_;
    // Both flags are guarded by mutex_ and only ever go from false to true.
    bool done_ = false;
    bool released_ = false;
    std::thread thread_; // last, so it starts once the rest is made
};

} // namespace

// Runs the window against settings on disk. A test prepares the file or leaves it out, then makes
// a TForm1, which reads the settings while it is being built; closing or destroying the form
// writes them back. The preparation therefore has to come before the form, and a check of the
// written file after the form has closed or gone out of scope.
class LanguagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
private slots:
    void init()
    {
        // Qt Test calls init and cleanup around each data row as well as each plain test, so no
        // row sees settings written by another.
        scratch_ = std::make_unique<ScratchDirectory>();
        // A failed check in init makes Qt Test skip the test function, so no form is built without
        // a usable folder.
        QVERIFY(scratch_->isValid());
    }
    // The forms are locals of the test functions and are gone by now, so their last write happens
    // while the folder still exists.
    void cleanup() { scratch_.reset(); }

    // The stored code at start-up, over a sample of the main window's texts. An empty current
    // item means an unrecognised code: the built-in texts stay and no width is set.
    void languageAtStart_data()
    {
        QTest::addColumn<QByteArray>("lng");
        // An index into LanguageItems, or -1 when no language is current.
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("texts"); // btnOpen, labBrush, title, mnuFile, mnuBlackWhite,
                                                // btnZoom hint, PenColor hint, status 1, mnuGer
        QTest::addColumn<int>("menuBarWidth");
        QTest::newRow("eng") << QByteArray("eng") << 0
                             << QStringList{"Open",
                                            "Calibration",
                                            "Arealyx (Calculation area) v5.0 by Tarvelo",
                                            "File",
                                            "Black and White",
                                            "Zoom",
                                            "Pen and border color",
                                            "Position:",
                                            "German"}
                             << 130;
        QTest::newRow("rus") << QByteArray("rus") << 1
                             << QStringList{"Открыть",
                                            "Калибровка",
                                            "Arealyx (Вычисление площади) v5.0 by Tarvelo",
                                            "Файл",
                                            "Черно-белое",
                                            "Масштаб",
                                            "Цвет карандаша и границы",
                                            "Позиция:",
                                            "Немецкий"}
                             << 227;
        QTest::newRow("ukr") << QByteArray("ukr") << 2
                             << QStringList{"Відкрити",
                                            "Калібрування",
                                            "Arealyx (Обчислення площі) v5.0 від Tarvelo",
                                            "Файл",
                                            "Чорно-біле",
                                            "Масштаб",
                                            "Колір олівця та межі",
                                            "Позиція:",
                                            "Німецька"}
                             << 227;
        QTest::newRow("ger") << QByteArray("ger") << 3
                             << QStringList{"Offnen",
                                            "Kalibrierung",
                                            "Arealyx (Berechnung Bereich) v5.0 von Tarvelo",
                                            "Datei",
                                            "Schwarz und Wei?",
                                            "Zoom",
                                            "Stift und Rahmenfarbe",
                                            "Position:",
                                            "Deutsch"}
                             << 180;
        QTest::newRow("fra") << QByteArray("fra") << 4
                             << QStringList{"Ouvert",
                                            "D'etalonnage",
                                            "Arealyx (Calcul de l'aire) v5.0 par Tarvelo",
                                            "Fichier",
                                            "Noir et Blanc",
                                            "Zoom",
                                            "Stylo et la couleur de la bordure",
                                            "Position:",
                                            "Allemand"}
                             << 170;
        // Three entries differ from the rus row: the window title, mnuBlackWhite and the PenColor
        // hint. A code that wrongly fell back to Russian would therefore fail these rows although
        // the other six texts agree.
        const QStringList builtIn{"Открыть",        "Калибровка",      "Вычисление площади v5.0",
                                  "Файл",           "Black and White", "Масштаб",
                                  "Цвет карандаша", "Позиция:",        "Немецкий"};
        // Codes are matched with regard to case, so ENG is not eng. The last -1 switches off the
        // width check, which runs only for values above 0.
        QTest::newRow("capitals") << QByteArray("ENG") << -1 << builtIn << -1;
        QTest::newRow("empty") << QByteArray("") << -1 << builtIn << -1;
        QTest::newRow("other") << QByteArray("deu") << -1 << builtIn << -1;
    }
    void languageAtStart()
    {
        QFETCH(QByteArray, lng);
        QFETCH(int, current);
        QFETCH(QStringList, texts);
        QFETCH(int, menuBarWidth);
        // Has to precede the form, which reads the file in its constructor.
        QVERIFY(scratch_->WriteSettings("[Data]\nLng=" + lng + "\n"));
        TForm1 form;
        // The code is kept as read, even when it is not recognised; the check of the written file
        // at the end depends on that.
        QCOMPARE(form.State.LangCode, QString::fromLatin1(lng));
        const QStringList shown{
            form.btnOpen->text(),     form.labBrush->text(),      form.windowTitle(),
            form.mnuFile->title(),    form.mnuBlackWhite->text(), form.btnZoom->toolTip(),
            form.PenColor->toolTip(), form.StatusText(1),         form.mnuGer->text()};
        QCOMPARE(shown, texts);
        // The table's width, or more where this platform's font needs it for the whole menu.
        if (menuBarWidth > 0) QVERIFY(form.ToolBar1->width() >= menuBarWidth);
        // The menu bar's item positions are settled when the window is laid out, so they are
        // measured only once it is on screen.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QAction* menu : form.MainMenu1->actions()) {
            // QMenuBar moves items that do not fit into an extension menu, and their geometry is
            // then empty or outside the bar. This is how a bar too narrow for a language's menu
            // names shows up.
            const QRect place = form.MainMenu1->actionGeometry(menu);
            QVERIFY2(!place.isEmpty() && form.MainMenu1->rect().contains(place),
                     qPrintable(menu->text()));
        }
        const QList<QAction*> items = LanguageItems(form);
        for (int i = 0; i < items.size(); ++i) {
            // The current item alone has its check mark and flag; with no language all five
            // keep their flags.
            QCOMPARE(items[i]->isChecked(), i == current);
            // For ukr, current is 2: item 2 shows its flag and the other four have no icon. For
            // current -1 the first half holds for every i, so all five show theirs.
            QCOMPARE(ShowsFlag(items[i], i), current < 0 || i == current);
            QCOMPARE(items[i]->icon().isNull(), current >= 0 && i != current);
        }
        // The stored value goes back unchanged.
        form.close();
        // The line breaks on both sides pin the whole line, so neither a longer key ending in Lng
        // nor a longer value can match.
        QVERIFY(ReadFile(QStringLiteral("arealyx.ini")).contains("\nLng=" + lng + "\n"));
    }

    // Every row of the text table reaches its element, in each language.
    void everyRowInEveryLanguage()
    {
        // No language has the code none, so the form keeps its built-in texts and the first loop
        // can compare them before a language is chosen.
        QVERIFY(scratch_->WriteSettings("[Data]\nLng=none\n"));
        TForm1 form;
        // Rows without a built-in text are passed over here; the language loop below covers them.
        for (const MainTextRow& row : arealyx::MainTexts())
            if (const auto builtIn = arealyx::MainBuiltInText(row))
                QCOMPARE(ElementText(form, row), *builtIn);
        const QList<QAction*> items = LanguageItems(form);
        // One form goes through all the languages in turn, so a row that a switch fails to update
        // still holds the previous language's text and fails where the two differ.
        for (int language = 0; language < arealyx::kLanguageCount; ++language) {
            items[language]->trigger();
            QCOMPARE(form.State.LangCode, QString::fromLatin1(arealyx::kLanguages[language].code));
            for (const MainTextRow& row : arealyx::MainTexts()) {
                // The width is a minimum, as a wider font may need more room, while the texts have
                // to match exactly.
                if (row.property == MainTextProperty::MenuBarWidth)
                    QVERIFY(ElementText(form, row).toInt() >= arealyx::MenuBarWidth(language));
                else
                    QCOMPARE(ElementText(form, row), arealyx::MainText(row, language));
            }
        }
    }

    // With no settings file the form starts in English, so the first step below is a real change
    // of language.
    void menuCheckMarks()
    {
        TForm1 form;
        QCOMPARE(form.State.LangCode, QStringLiteral("eng"));
        const QList<QAction*> items = LanguageItems(form);
        // German, then German again, then French: the mark follows, the flag with it.
        for (int chosen : {3, 3, 4}) {
            // Triggering a checkable action normally flips its mark. The second 3 hits an item
            // that is already checked, and the mark has to stay on.
            items[chosen]->trigger();
            for (int i = 0; i < items.size(); ++i) {
                QCOMPARE(items[i]->isChecked(), i == chosen);
                QCOMPARE(ShowsFlag(items[i], i), i == chosen);
            }
        }
        QCOMPARE(form.State.LangCode, QStringLiteral("fra"));
        // The form is in French at this point, so German names can only come from a new switch.
        // The chosen item's own name is translated too.
        items[3]->trigger();
        QStringList names;
        for (QAction* item : items)
            names << item->text();
        QCOMPARE(names,
                 QStringList({"Englisch", "Russisch", "Ukrainisch", "Deutsch", "Franzosisch"}));
    }

    void startWithoutSettingsFile()
    {
        {
            // The form is neither shown nor closed; leaving the block destroys it, and that alone
            // has to write the settings read below.
            TForm1 form;
            QCOMPARE(form.State.StartDir, scratch_->path());
            QCOMPARE(form.State.LangCode, QStringLiteral("eng"));
            QCOMPARE(form.windowTitle(),
                     QStringLiteral("Arealyx (Calculation area) v5.0 by Tarvelo"));
            QVERIFY(form.mnuEng->isChecked());
            // The stored form of this colour is 65280, which is 0x00FF00: full green with red and
            // blue at 0.
            QCOMPARE(form.BrushColor->Color(), QColor(0, 255, 0));
            QCOMPARE(form.PenColor->Color(), QColor(0, 0, 0));
            QVERIFY(form.btnPWidth1->isChecked());
            QCOMPARE(form.State.AutoPosterize, 1);
            QCOMPARE(form.Label2->text(), QStringLiteral("cm"));
        }
        // Without a file in the start folder the settings go to the configuration folder.
        QVERIFY(!QFile::exists(scratch_->filePath(QStringLiteral("arealyx.ini"))));
        // Compared byte for byte, so the order of the keys, the line ends and the final line break
        // are all part of the check.
        QCOMPARE(
            ReadFile(scratch_->configSettingsPath()),
            QByteArray("[Data]\nClr=65280\nClrPen=0\nLng=eng\nLineWidth=1\nAutoPost=1\nUnits=0\n"));
    }

    // The start folder's file wins over the configuration folder's; without it the latter is
    // read and written, its folder made on the first write.
    void settingsLocation_data()
    {
        QTest::addColumn<bool>("inStartFolder");
        QTest::addColumn<bool>("inConfigFolder");
        QTest::newRow("both: the start folder's") << true << true;
        QTest::newRow("start folder only") << true << false;
        QTest::newRow("configuration folder only") << false << true;
        QTest::newRow("neither: a new one in the configuration folder") << false << false;
    }
    void settingsLocation()
    {
        QFETCH(bool, inStartFolder);
        QFETCH(bool, inConfigFolder);
        const QString startFile = scratch_->filePath(QStringLiteral("arealyx.ini"));
        const QString configFile = scratch_->configSettingsPath();
        // The two files hold different units, 1 here and 2 in the configuration folder, and the
        // default is 0, so the unit the form ends up with tells which file it read.
        if (inStartFolder) QVERIFY(scratch_->WriteSettings("[Data]\nUnits=1\n"));
        if (inConfigFolder) {
            QVERIFY(QDir().mkpath(QFileInfo(configFile).absolutePath()));
            // The QFile is local to this block: its destructor flushes and closes the file before
            // the form reads it.
            QFile file(configFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Data]\nUnits=2\n");
        }
        // Empty when there is no such file, so the later comparison also notices a file with
        // content appearing where none was.
        const QByteArray configBefore = ReadFile(configFile);
        {
            TForm1 form;
            QCOMPARE(form.State.UnitIndex, inStartFolder ? 1 : inConfigFolder ? 2 : 0);
            // Neither prepared file holds a line width and the default is 1, so a 7 on disk can
            // only come from this form's write.
            form.State.CurPenWidth = 7;
        }
        const QString used = inStartFolder ? startFile : configFile;
        QVERIFY(ReadFile(used).contains("\nLineWidth=7\n"));
        if (inStartFolder) QCOMPARE(ReadFile(configFile), configBefore);
        // With no file in the start folder the form must not make one there, whether or not the
        // configuration folder had one.
        if (!inStartFolder) QVERIFY(!QFile::exists(startFile));
    }

    // Stored values reach the swatches, the width buttons and the unit; odd ones apply nothing.
    void storedValuesApplied_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("pen");
        QTest::addColumn<QString>("widthButton"); // empty: none pressed
        QTest::addColumn<QString>("unitLabel");
        QTest::addColumn<int>("rulerUnit");
        // Red sits in the low byte: 0xFF is (255, 0, 0) and 16711680, which is 0xFF0000, is (0, 0,
        // 255). The row also shows that the case of section and key names and spaces around the
        // equals sign do not matter, and that hex is accepted.
        QTest::newRow("hex red, blue pen, 7, mm")
            << QByteArray("[DATA]\nclr = 0xFF\nClrPen=16711680\nLineWidth=7\nUnits=1\n")
            << QColor(255, 0, 0) << QColor(0, 0, 255) << "btnPWidth7"
            << "mm" << int(arealyx::RulerUnit::ruMilli);
        // A word is not a number, so Clr falls back to the default green, while the width and unit
        // after it still apply. The missing ClrPen leaves the pen black.
        QTest::newRow("word, 15, inches") << QByteArray("[Data]\nClr=red\nLineWidth=15\nUnits=2\n")
                                          << QColor(0, 255, 0) << QColor(0, 0, 0) << "btnPWidth15"
                                          << "in" << int(arealyx::RulerUnit::ruInch);
        // There are buttons for 1, 3, 5, 7, 9 and 15 only, so width 4 presses none of them; it
        // does not round to a neighbour. Unit 9 is shown as centimetres.
        QTest::newRow("width 4, unit 9") << QByteArray("[Data]\nLineWidth=4\nUnits=9\n")
                                         << QColor(0, 255, 0) << QColor(0, 0, 0) << ""
                                         << "cm" << int(arealyx::RulerUnit::ruCenti);
    }
    void storedValuesApplied()
    {
        QFETCH(QByteArray, file);
        QFETCH(QColor, fill);
        QFETCH(QColor, pen);
        QFETCH(QString, widthButton);
        QFETCH(QString, unitLabel);
        QFETCH(int, rulerUnit);
        QVERIFY(scratch_->WriteSettings(file));
        TForm1 form;
        QCOMPARE(form.BrushColor->Color(), fill);
        QCOMPARE(form.PenColor->Color(), pen);
        // Checks all six buttons, so a second one left pressed fails as surely as the right one
        // not pressed.
        for (QToolButton* b : {form.btnPWidth1, form.btnPWidth3, form.btnPWidth5, form.btnPWidth7,
                               form.btnPWidth9, form.btnPWidth15})
            QCOMPARE(b->isChecked(), b->objectName() == widthButton);
        for (QLabel* l : {form.Label2, form.Label1, form.Label4, form.Label8})
            QCOMPARE(l->text(), unitLabel);
        // Compared as int because the data column holds the enum value as an int.
        QCOMPARE(int(form.RsRuler1->Units()), rulerUnit);
        QCOMPARE(int(form.RsRulerCorner1->Units()), rulerUnit);
    }

    void writtenToStartDirAfterDirectoryChange()
    {
        ScratchDirectory elsewhere;
        // The form takes its start folder from the working directory at the time it is made, so
        // this has to come before the constructor.
        QDir::setCurrent(scratch_->path());
        // A portable setup: the file in the start folder is used and kept there.
        QVERIFY(scratch_->WriteSettings("[Data]\n"));
        {
            TForm1 form;
            form.show();
            form.mnuGer->trigger();
            // Not one of the units 0 to 2 that the other tests use. It has to reach the file and
            // come back as 5, not be replaced by the unit shown in its place.
            form.State.UnitIndex = 5;
            form.State.CurPenWidth = 9;
            // An open dialog may move the working directory during the run.
            QDir::setCurrent(elsewhere.path());
            // Closed while the working directory is elsewhere, so a write by relative path would
            // land in the wrong folder.
            QVERIFY(form.close());
        }
        QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("arealyx.ini"))));
        QCOMPARE(
            ReadFile(scratch_->filePath(QStringLiteral("arealyx.ini"))),
            QByteArray("[Data]\nClr=65280\nClrPen=0\nLng=ger\nLineWidth=9\nAutoPost=1\nUnits=5\n"));
        // The next start in the same folder finds the choices again.
        QDir::setCurrent(scratch_->path());
        // A second form built from the written file closes the loop: what one run saves, the next
        // one reads.
        TForm1 again;
        QCOMPARE(again.btnOpen->text(), QStringLiteral("Offnen"));
        QVERIFY(again.mnuGer->isChecked());
        QVERIFY(again.btnPWidth9->isChecked());
        QCOMPARE(again.State.UnitIndex, 5);
    }

    void failedWriteIsReportedAndWindowCloses()
    {
        // A folder in the file's place cannot be replaced by the settings file.
        QVERIFY(QDir(scratch_->path()).mkdir(QStringLiteral("arealyx.ini")));
        TForm1 form;
        QStringList messages;
        // Takes the place of the message box, which would wait for a click, and keeps the text for
        // the comparison.
        form.ShowMessage = [&messages](const QString&, const QString& text) { messages << text; };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The failed write must not veto the close: close() still returns true and the window goes
        // away.
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        // A list with exactly one entry, so reporting the same failure twice fails as well.
        QCOMPARE(messages, QStringList{QStringLiteral("Unable to write to %1: Is a directory.")
                                           .arg(QDir::toNativeSeparators(scratch_->filePath(
                                               QStringLiteral("arealyx.ini"))))});
    }

    // A FIFO planted as the settings file holds nothing up: the window starts with the defaults,
    // and the close leaves the FIFO alone and says why.
    void settingsFifoNotRead()
    {
        const QString path = scratch_->filePath(QStringLiteral("arealyx.ini"));
        // The POSIX calls take the file name as bytes in the system's encoding, not as a QString.
        const QByteArray fifo = QFile::encodeName(path);
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // Should the window wait for a writer, writers come after a minute and the test fails.
        FifoReleaser releaser(fifo);
        // Held by pointer so that the test can destroy the form at a chosen point, before it looks
        // at the messages.
        auto form = std::make_unique<TForm1>();
        // False means the constructor came back before the minute was up, with no writer ever
        // having opened the FIFO.
        QVERIFY2(!releaser.Released(), "the window waited for a writer on the settings FIFO");

        QStringList messages;
        form->ShowMessage = [&messages](const QString&, const QString& text) { messages << text; };
        QCOMPARE(form->State.UnitIndex, 0);
        form->State.UnitIndex = 2;
        form->close();
        // Destroying the form after its close must not report a second time; the single expected
        // message covers both steps.
        form.reset();
        QCOMPARE(messages, QStringList{QStringLiteral("Unable to write to %1: it is not a regular "
                                                      "file.")
                                           .arg(path)});
        // lstat looks at the directory entry itself and opens nothing, so it cannot block. The
        // type check fails if the close replaced the FIFO with a regular file.
        struct stat info {};
        QVERIFY(::lstat(fifo.constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    }

    // A configuration folder that cannot be made is named with the system's reason, not reported
    // as a missing settings file.
    void configFolderRefused()
    {
        // A file system that makes no folders, for root as for anyone else.
        const QString refused = QStringLiteral("/sys/arealyx-ui-test");
        // The test makes the same attempt first, both to confirm that it fails here and to learn
        // the reason the window should give.
        QVERIFY(::mkdir(QFile::encodeName(refused).constData(), 0777) != 0);
        // errno is read right after the failed call, because a later system call may overwrite it.
        const QString why = qt_error_string(errno);
        // Has to be set before the form exists, as the configuration folder is found through this
        // variable.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(refused));
        // Declared outside the block so that it outlives the form, whose handler keeps a reference
        // to it.
        QStringList messages;
        {
            TForm1 form;
            form.ShowMessage = [&messages](const QString&, const QString& text) {
                messages << text;
            };
            form.close();
        }
        // The two-argument arg() fills both %1 places with the folder and %2 with the reason in
        // one pass. The reason is the system's own text from above, so the test does not depend on
        // its wording.
        QCOMPARE(messages,
                 QStringList{QStringLiteral("Unable to write to %1/arealyx/arealyx.ini: the folder "
                                            "%1 could not be made: %2.")
                                 .arg(refused, why)});
    }
};

// The generated code included next needs the full class definition, as the Q_OBJECT class lives in
// this source file and not in a header.
QTEST_MAIN(LanguagesTest)
#include "languages_test.moc"
