// Small things of the window a user sees at once: the Results window keeping its newest block in
// view and its columns whole, the status line after Save as, the area's square mark.
#include "UiFixtures.h"
#include "measure/TResultsForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Three figures in a row, so each Calculate adds a block of four rows.
arealyx::Picture ThreeSquares()
{
    return DrawingWithFrames({90, 40},
                             {QRect(5, 5, 11, 11), QRect(35, 5, 11, 11), QRect(65, 5, 11, 11)});
}

void FillAll(TForm1& form)
{
    QTest::mouseClick(form.btnBrush, Qt::LeftButton);
    // The drip puts the seed 2 right and 15 below the pointer.
    for (int x : {8, 38, 68})
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(x, 0));
}

// The whole of a row's first cell lies inside the table's visible area.
bool RowInView(const QTableWidget& grid, int row)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, TResultsForm::FileColumn));
    return !cell.isEmpty() && grid.viewport()->rect().contains(cell);
}

} // namespace

class WindowDetailsUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    // Every Calculate's block is in view as it arrives, however long the table has grown, and in
    // every language the columns fit the window without sideways scrolling.
    void resultsShowTheNewestBlockWhole_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"mnuEng", "mnuRus", "mnuUkr", "mnuGer", "mnuFra"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void resultsShowTheNewestBlockWhole()
    {
        QFETCH(QString, language);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QAction*>(language)->trigger();
        InstallForTest(form, ThreeSquares(), 254);
        FillAll(form);
        form.mnuResultsClick();
        TResultsForm& results = *form.ResultsForm1;
        QVERIFY(QTest::qWaitForWindowExposed(&results));
        for (int block = 0; block < 12; ++block) {
            const int first = results.Grid1->rowCount();
            form.btnCalcClick();
            QCOMPARE(results.Grid1->rowCount(), first + 4);
            QVERIFY2(RowInView(*results.Grid1, first),
                     qPrintable(QStringLiteral("block %1 starts out of view").arg(block)));
            QVERIFY(RowInView(*results.Grid1, first + 3));
        }
        QCOMPARE(results.Grid1->horizontalScrollBar()->maximum(), 0);
        for (int column = 0; column < TResultsForm::ColumnCount; ++column) {
            if (results.Grid1->isColumnHidden(column)) continue;
            // No header is cut: each column shown is as wide as its caption needs.
            const QHeaderView& header = *results.Grid1->horizontalHeader();
            const int needed = header.fontMetrics().horizontalAdvance(
                results.Grid1->horizontalHeaderItem(column)->text());
            QVERIFY2(header.sectionSize(column) >= needed,
                     qPrintable(results.Grid1->horizontalHeaderItem(column)->text()));
        }
    }

    // After Save as the status line names the file the picture now is.
    void saveAsNamesTheNewFile()
    {
        TForm1 form;
        form.show();
        InstallForTest(form, ThreeSquares(), 254);
        QCOMPARE(form.StatusText(0), QStringLiteral("test.bmp"));
        const QString target = QDir::current().filePath(QStringLiteral("saved as.png"));
        form.SavePictureDialog1 = [=] { return TForm1::FileChoice{target, 2}; };
        form.AskQuestion = [](const QString&, const QString&) { return true; };
        form.btnSaveClick();
        QVERIFY(QFile::exists(target));
        QCOMPARE(form.StatusText(0), QStringLiteral("saved as.png"));
        // A save that fails leaves the name as it was.
        form.ShowMessage = [](const QString&, const QString&) {};
        form.SavePictureDialog1 = [] {
            return TForm1::FileChoice{QStringLiteral("/nonexistent folder/x.png"), 2};
        };
        form.btnSaveClick();
        QCOMPARE(form.StatusText(0), QStringLiteral("saved as.png"));
    }

    // The area's square mark sits right after the unit's letters, for the narrow "in" too.
    void squareMarkFollowsTheUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::newRow("cm") << 0;
        QTest::newRow("mm") << 1;
        QTest::newRow("in") << 2;
    }
    void squareMarkFollowsTheUnit()
    {
        QFETCH(int, unit);
        TForm1 form;
        form.show();
        form.State.UnitIndex = unit;
        form.ApplyUnit(unit);
        const QLabel& label = *form.Label2;
        const int letterEnd = label.x() + label.fontMetrics().horizontalAdvance(label.text());
        const int gap = form.Label3->x() - letterEnd;
        QVERIFY2(gap >= 0 && gap <= 2, qPrintable(QStringLiteral("gap of %1 pixels").arg(gap)));
    }
};

QTEST_MAIN(WindowDetailsUiTest)
#include "windowdetails_ui_test.moc"
