// The program's keys reach their commands from each of its windows, not only from the main one.
#include "UiFixtures.h"
#include "measure/TResultsForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

class KeysUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    // In the Results window, right after its Copy or Save as CSV button (which then holds the
    // focus), as after a click on its table.
    void fromTheResultsWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("clicked"); // the Results window's button clicked first
        const QList<std::pair<const char*, QKeySequence>> keys = {
            {"mnuExit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {"mnuOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"mnuHelpD", QKeySequence(Qt::Key_F1)},
            {"mnuSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"mnuZoomIn", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
            {"mnuZoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus)}};
        for (const auto& [item, sequence] : keys)
            for (const char* clicked : {"btnCopy", "btnSaveCsv", "Grid1"})
                QTest::addRow("%s after %s", item, clicked) << item << sequence << clicked;
    }
    void fromTheResultsWindow()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, clicked);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({80, 60}, {QRect(10, 10, 20, 20)}), 254);
        form.mnuResultsClick();
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(15, 0));
        form.btnCalcClick();
        TResultsForm* results = form.ResultsForm1;
        QVERIFY(results != nullptr && results->isVisible());
        results->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(results));

        form.SaveResultsDialog1 = [] { return std::optional<QString>(); };
        if (clicked == "Grid1")
            QTest::mouseClick(results->Grid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(results->findChild<QPushButton*>(clicked), Qt::LeftButton);
        QCOMPARE(QApplication::activeWindow(), results);
        QVERIFY(results->isAncestorOf(QApplication::focusWidget()));

        auto* action = form.findChild<QAction*>(item);
        QVERIFY(action != nullptr && action->isEnabled());
        int triggered = 0;
        // Counted instead of run, so no real dialog opens.
        action->disconnect(&form);
        connect(action, &QAction::triggered, this, [&triggered] { ++triggered; });
        QTest::keySequence(results, keys);
        QCOMPARE(triggered, 1);
    }

    // Ctrl+Z and Ctrl+Y from the Results window undo and redo one step each, whichever of its
    // controls has the focus, as from the main window.
    void undoAndRedoFromTheResultsWindow_data()
    {
        QTest::addColumn<QString>("clicked"); // the Results window's control clicked first
        for (const char* clicked : {"btnCopy", "btnSaveCsv", "Grid1"})
            QTest::newRow(clicked) << clicked;
    }
    void undoAndRedoFromTheResultsWindow()
    {
        QFETCH(QString, clicked);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(
            form, DrawingWithFrames({80, 60}, {QRect(10, 10, 20, 20), QRect(40, 10, 20, 20)}), 254);
        const QImage blank = form.Document->picture().pixels;
        form.mnuResultsClick();
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(15, 0));
        const QImage one = form.Document->picture().pixels;
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(45, 0));
        const QImage two = form.Document->picture().pixels;
        QVERIFY(blank != one && one != two);
        form.btnCalcClick();
        TResultsForm* results = form.ResultsForm1;
        results->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(results));
        form.SaveResultsDialog1 = [] { return std::optional<QString>(); };
        if (clicked == "Grid1")
            QTest::mouseClick(results->Grid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(results->findChild<QPushButton*>(clicked), Qt::LeftButton);
        QVERIFY(results->isAncestorOf(QApplication::focusWidget()));

        QTest::keySequence(results, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(form.Document->picture().pixels, one);
        QTest::keySequence(results, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(form.Document->picture().pixels, blank);
        QTest::keySequence(results, QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(form.Document->picture().pixels, one);
        QVERIFY(form.mnuRedo->isEnabled());
        // Still the Results window's keys: the focus stays where it was.
        QCOMPARE(QApplication::activeWindow(), results);
    }

    // While a scan runs the window takes no input: its keys stay dead from the other windows too.
    void notWhileTheWindowIsDisabled()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.mnuResultsClick();
        form.ResultsForm1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.ResultsForm1));
        int triggered = 0;
        form.mnuOpen->disconnect(&form);
        connect(form.mnuOpen, &QAction::triggered, this, [&triggered] { ++triggered; });
        form.setEnabled(false);
        QTest::keySequence(form.ResultsForm1, QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(triggered, 0);
        form.setEnabled(true);
        QTest::keySequence(form.ResultsForm1, QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(triggered, 1);
    }
};

QTEST_MAIN(KeysUiTest)
#include "keys_ui_test.moc"
