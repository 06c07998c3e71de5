// The window as the desktop starts and feeds it: file arguments, drops, the wheel and the keys.
#include "UiFixtures.h"
#include "core/image/PictureFile.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <memory>

namespace {

// A 40 x 30 PNG at 300 x 150 dpi in the scratch folder.
QString SavedPng(const ScratchDirectory& scratch, const QString& name)
{
    const QString path = scratch.filePath(name);
    // The two resolutions differ, 300 across and 150 down, so a test that reads them back from
    // SpinEdit1 and SpinEdit2 notices when the axes are swapped or one value is used for both.
    arealyx::SavePictureFile(DrawingWithFrames({40, 30}, {QRect(5, 5, 20, 10)}), path, 300, 150);
    return path;
}

// Drags the URLs over the window and drops them, as a file manager does.
bool DropOn(TForm1& form, const QList<QUrl>& urls)
{
    // The drag events keep only a pointer to the mime data, so data must stay alive until both
    // have been delivered.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = form.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    // A window that refuses the enter never gets the drop, just as in a real drag. The false
    // returned here is what the refusal rows of openByDrop compare with.
    if (!enter.isAccepted()) return false;
    // The true returned after this drop says only that the enter was accepted. Whether a file was
    // opened is left to the callers, which wait for the outcome with QTRY_COMPARE.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    return true;
}

// Sends one wheel event to Image1. The point is in Image1's own coordinates, so it includes what
// is scrolled out of view. A delta of 120 is one notch away from the user, -120 one notch towards
// them.
void Wheel(TForm1& form, QPoint at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent wheel(at, form.Image1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // As from the window system: only such wheel events travel on to the parent widgets.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // sendEvent delivers at once, so callers can read the zoom and the scroll bars on the next
    // line without running the event loop.
    QApplication::sendEvent(form.Image1, &wheel);
}

// The point of the displayed picture at the top left of the view. Adding a place in the view gives
// a point on Image1, and subtracting goes back; ctrlWheelZooms uses both directions.
QPoint ScrollPosition(const TForm1& form)
{
    return {form.ScrollBox1->horizontalScrollBar()->value(),
            form.ScrollBox1->verticalScrollBar()->value()};
}

} // namespace

// Each test builds its own TForm1 after init() has made a scratch folder, then calls Prepare
// before it gives the window a picture or an event. No window, file or message passes from one
// data row to the next.
class DesktopUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
    // Texts the window would have shown in message boxes. The tests count them, to see that a
    // failure is reported once and that success or a refused drop is silent.
    QStringList messages_;

    void Prepare(TForm1& form)
    {
        // Replaced before anything is opened: a real message box would wait for a click that no
        // test here makes.
        form.ShowMessage = [this](const QString&, const QString& text) { messages_ << text; };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

private slots:
    // Qt Test runs this before every data row, not just once for each function. openByDrop depends
    // on that: its mkdir would fail if folder.png were left from the row before.
    void init()
    {
        scratch_ = std::make_unique<ScratchDirectory>();
        messages_.clear();
    }
    // Runs after the test function has returned, so its form, a local there, is destroyed before
    // the folder goes.
    void cleanup() { scratch_.reset(); }

    void openByArgument_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("note"); // part of what goes to stderr; empty: nothing
        QTest::newRow("one file") << QStringList{"plan.png"} << true << "";
        // %1 keeps the place of the scratch folder, whose path is not known here: Qt Test calls
        // this function before init() makes the folder. The test fills it in with note.arg().
        QTest::newRow("two files: the first")
            << QStringList{"plan.png", "other.png"} << true << "not " + QString("%1/other.png");
        QTest::newRow("a missing file") << QStringList{"missing.png"} << false << "";
    }
    void openByArgument()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, opens);
        QFETCH(QString, note);
        SavedPng(*scratch_, "plan.png");
        SavedPng(*scratch_, "other.png");
        TForm1 form;
        Prepare(form);
        QStringList paths;
        for (const QString& name : names)
            paths << scratch_->filePath(name);
        const QString told = form.OpenStartFiles(paths);
        // There are two ways to report. A second file that is left out is named in the returned
        // text, while a file that cannot be opened goes through ShowMessage. The missing file
        // therefore expects an empty text here and one message below.
        QCOMPARE(told.isEmpty(), note.isEmpty());
        if (!note.isEmpty()) QVERIFY2(told.contains(note.arg(scratch_->path())), qPrintable(told));
        QCOMPARE(form.StatusText(0), opens ? names.constFirst() : QString());
        QCOMPARE(form.Image1->isVisible(), opens);
        // SavedPng wrote 300 x 150 dpi; with no picture open both fields read 0.
        QCOMPARE(form.SpinEdit1->value(), opens ? 300 : 0);
        QCOMPARE(form.SpinEdit2->value(), opens ? 150 : 0);
        // A file that fails says so as Open does, and nothing else.
        QCOMPARE(messages_.size(), opens ? 0 : 1);
        if (!opens)
            QVERIFY2(messages_.constFirst().contains("missing.png"), qPrintable(messages_[0]));
    }

    void openByDrop_data()
    {
        QTest::addColumn<QStringList>("dropped"); // names in the scratch folder, or addresses
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("opened");
        QTest::newRow("a PNG") << QStringList{"plan.png"} << true << "plan.png";
        // The first file that can be opened is taken, not simply the first one dropped.
        QTest::newRow("a text file, then a PNG")
            << QStringList{"notes.txt", "plan.png"} << true << "plan.png";
        QTest::newRow("a text file") << QStringList{"notes.txt"} << false << "";
        QTest::newRow("a web address")
            << QStringList{"https://example.org/plan.png"} << false << "";
        // The ending alone is not enough: a folder is refused even when its name looks like a
        // picture's.
        QTest::newRow("a folder named like a picture") << QStringList{"folder.png"} << false << "";
    }
    void openByDrop()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, accepted);
        QFETCH(QString, opened);
        QList<QUrl> urls;
        // Names with "://" are kept as addresses; the others become paths in the scratch folder.
        for (const QString& name : dropped)
            urls << (name.contains("://") ? QUrl(name)
                                          : QUrl::fromLocalFile(scratch_->filePath(name)));
        // The files and the folder are made for every row, so a refusal comes from the kind of
        // thing dropped and never from its being absent.
        SavedPng(*scratch_, "plan.png");
        QFile notes(scratch_->filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        QVERIFY(QDir(scratch_->path()).mkdir("folder.png"));
        TForm1 form;
        Prepare(form);
        QCOMPARE(DropOn(form, urls), accepted);
        // Waits, because the file may be opened after the drop event has returned. For refused
        // drops the expected text is empty.
        QTRY_COMPARE(form.StatusText(0), opened);
        QCOMPARE(form.Image1->isVisible(), accepted);
        QCOMPARE(messages_, QStringList());
    }

    void droppedDamagedFileChangesNothing()
    {
        TForm1 form;
        Prepare(form);
        // A good picture is opened first, so that there are a name, pixels and a resolution for
        // the failed drop to disturb.
        QVERIFY(form.OpenPictureFromPath(SavedPng(*scratch_, "plan.png")));
        QFile broken(scratch_->filePath("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG\r\n\x1a\n and then nothing a PNG holds");
        broken.close();
        // QImage shares its pixels and copies them on write, so this keeps the old picture even if
        // the document changes its own.
        const QImage before = form.Document->picture().pixels;
        QVERIFY(DropOn(form, {QUrl::fromLocalFile(broken.fileName())}));
        // Waiting for the message comes first: it makes messages_[0] valid, and it puts the checks
        // below after the attempt to open rather than before it.
        QTRY_COMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains("broken.png"), qPrintable(messages_[0]));
        QCOMPARE(form.StatusText(0), QString("plan.png"));
        QCOMPARE(form.Document->picture().pixels, before);
        QCOMPARE(form.SpinEdit1->value(), 300);
    }

    // Ctrl + wheel steps through the zoom tool's levels; the picture point under the pointer stays
    // under it while the view can scroll there.
    void ctrlWheelZooms_data()
    {
        QTest::addColumn<QList<int>>("notches"); // +1 away from the user (in), -1 towards (out)
        QTest::addColumn<int>("percent");
        QTest::newRow("in") << QList<int>{1} << 120;
        QTest::newRow("in twice") << QList<int>{1, 1} << 140;
        QTest::newRow("out") << QList<int>{-1} << 80;
        QTest::newRow("in, out") << QList<int>{1, -1} << 100;
        // Parentheses, not braces: QList<int>(9, 1) is nine notches of +1, while {9, 1} would be a
        // list of two numbers.
        QTest::newRow("to the last level and no further") << QList<int>(9, 1) << 220;
        QTest::newRow("to the first level and no further") << QList<int>(8, -1) << 10;
    }
    void ctrlWheelZooms()
    {
        QFETCH(QList<int>, notches);
        QFETCH(int, percent);
        TForm1 form;
        Prepare(form);
        InstallForTest(form, DrawingWithFrames({3000, 2400}, {}), 300);
        // Starts away from the top left corner, so that the view has room to move either way when
        // the zoom changes.
        form.ScrollBox1->horizontalScrollBar()->setValue(400);
        form.ScrollBox1->verticalScrollBar()->setValue(300);
        for (int notch : notches) {
            // Worked out anew for each notch: the place in the view stays at (100, 80), but the
            // point of Image1 under it changes with zoom and scrolling.
            const QPoint pointer = ScrollPosition(form) + QPoint(100, 80);
            const QPointF picturePoint = QPointF(pointer) / form.State.ZoomFactor();
            const QPoint inViewport = pointer - ScrollPosition(form);
            Wheel(form, pointer, notch * 120, Qt::ControlModifier);
            const QPointF nowAt =
                picturePoint * form.State.ZoomFactor() - QPointF(ScrollPosition(form));
            // Where scrolling can reach, the point keeps its place to the displayed pixel.
            const QPoint maximum(form.ScrollBox1->horizontalScrollBar()->maximum(),
                                 form.ScrollBox1->verticalScrollBar()->maximum());
            // The scroll position that would keep the point still. For the first notch in, the
            // point (500, 380) at 100% is displayed at (600, 456) at 120%, so the view must scroll
            // to (500, 376) to leave it at (100, 80).
            const QPointF wanted = picturePoint * form.State.ZoomFactor() - QPointF(inViewport);
            // Each axis is judged alone, since one can reach its limit while the other still
            // scrolls. The one pixel allowed covers rounding to whole scroll bar values.
            if (wanted.x() >= 0 && wanted.x() <= maximum.x())
                QVERIFY2(std::abs(nowAt.x() - inViewport.x()) <= 1,
                         qPrintable(QString::number(nowAt.x())));
            if (wanted.y() >= 0 && wanted.y() <= maximum.y())
                QVERIFY(std::abs(nowAt.y() - inViewport.y()) <= 1);
        }
        QCOMPARE(form.State.ZoomPercent, percent);
        // 3000 x 2400 pixels at percent / 100, so 3600 x 2880 at 120%.
        QCOMPARE(form.Image1->size(), QSize(30 * percent, 24 * percent));
        QVERIFY(form.StatusText(4).endsWith(QString("=%1%").arg(percent)));
    }

    // The wheel alone scrolls down, Shift + wheel sideways; neither zooms.
    void wheelScrolls()
    {
        TForm1 form;
        Prepare(form);
        InstallForTest(form, DrawingWithFrames({3000, 2400}, {}), 300);
        Wheel(form, QPoint(50, 50), -120, Qt::NoModifier);
        QCOMPARE(form.State.ZoomPercent, 100);
        QCOMPARE(ScrollPosition(form).x(), 0);
        QVERIFY(ScrollPosition(form).y() > 0);
        const int down = ScrollPosition(form).y();
        // Image1 has moved up by down pixels, so adding them keeps the pointer at the same place
        // in the view.
        Wheel(form, QPoint(50, 50 + down), -120, Qt::ShiftModifier);
        QCOMPARE(form.State.ZoomPercent, 100);
        QVERIFY(ScrollPosition(form).x() > 0);
        QCOMPARE(ScrollPosition(form).y(), down);
    }

    void standardKeys_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Open") << "mnuOpen" << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("Save") << "mnuSave" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("Exit") << "mnuExit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
        QTest::newRow("Help") << "mnuHelpD" << QKeySequence(Qt::Key_F1);
        QTest::newRow("Zoom in") << "mnuZoomIn" << QKeySequence(Qt::CTRL | Qt::Key_Plus);
        QTest::newRow("Zoom out") << "mnuZoomOut" << QKeySequence(Qt::CTRL | Qt::Key_Minus);
    }
    // Each key is on its menu item (so the menu shows it) and reaches the item from the window.
    void standardKeys()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        TForm1 form;
        Prepare(form);
        InstallForTest(form, DrawingWithFrames({400, 300}, {}), 300);
        auto* action = form.findChild<QAction*>(item);
        QVERIFY(action);
        // An item may have several shortcuts, so the key is looked for among all of them.
        QVERIFY(action->shortcuts().contains(keys));
        int triggered = 0;
        // Counted before the command runs, so no real dialog opens.
        action->disconnect(&form);
        // Connected after the window's own handlers are cut, with the test object as receiver, so
        // this counter is what the key reaches.
        connect(action, &QAction::triggered, this, [&triggered] { ++triggered; });
        // Puts the focus in an input field, as after typing a resolution; the shortcut must still
        // reach its item.
        form.SpinEdit1->setFocus();
        QTest::keySequence(&form, keys);
        QCOMPARE(triggered, 1);
    }

    // Unlike standardKeys, this leaves the commands connected and follows their effect: 100 to
    // 120, then back through 100 to 80, where 400 x 300 pixels are displayed as 320 x 240.
    void zoomKeysStepTheLevels()
    {
        TForm1 form;
        Prepare(form);
        InstallForTest(form, DrawingWithFrames({400, 300}, {}), 300);
        QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(form.State.ZoomPercent, 120);
        QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(form.State.ZoomPercent, 80);
        QCOMPARE(form.Image1->size(), QSize(320, 240));
    }
};

QTEST_MAIN(DesktopUiTest)
#include "desktop_ui_test.moc"
