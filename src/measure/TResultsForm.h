#pragma once

#include "core/job/MeasureJob.h"
#include "measure/PolygonResults.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

// After Calculate, when the fill left out specks holding `share` of the figures' area: what
// happened and the remedies, in langCode; nullopt for an unrecognised code.
std::optional<QString> SpecksLeftOutText(double share, const QString& langCode);

// The Results window: a block of rows for each Calculate made while it is open, one row for the
// whole calculation and one for each figure, and the rows of polygons, kept when they leave the
// picture. It shows and formats; the main window fills it and runs its buttons.
class TResultsForm : public QWidget {
    Q_OBJECT
public:
    // The columns, in the order of the table, the copied text and the header row.
    enum Column {
        FileColumn,
        TimeColumn,
        DpiXColumn,
        DpiYColumn,
        UnitColumn,
        FigureColumn,
        AreaColumn,
        PerimeterColumn,
        HeightColumn,
        WidthColumn,
        HolesColumn,
        HoleAreaColumn,
        CentroidXColumn,
        CentroidYColumn,
        FeretMaxColumn,
        FeretAngleColumn,
        FeretMinColumn,
        MajorAxisColumn,
        MinorAxisColumn,
        OrientationColumn,
        ConvexAreaColumn,
        SolidityColumn,
        CircularityColumn,
        AspectRatioColumn,
        EquivalentDiameterColumn,
        ColumnCount
    };
    // The columns from Area on are the user's to show or hide (the Columns... button); the
    // ones before always show.
    static constexpr int FirstChosenColumn = AreaColumn;

    // One Calculate: the picture's name, when it ran, and what it found (with its figures); or
    // the polygons of a picture, kept when they left it, with what each region's cut-outs take
    // away.
    struct Block {
        QString file;
        QDateTime time;
        arealyx::MeasureJobResult result;
        bool polygons = false;
        QList<double> cutOutAreas;
    };

    // A number's cell shows six significant digits; this role and its tool tip hold the value
    // with up to 15, which Copy puts on the clipboard.
    static constexpr int FullTextRole = Qt::UserRole;

    // A window of its own that stays above `parent`, the main window.
    explicit TResultsForm(QWidget* parent = nullptr);

    void AddBlock(Block block);
    void ClearBlocks();
    const QList<Block>& Blocks() const { return blocks_; }
    // The polygons on the picture now (of file), a row each after every block: replaced whole
    // at each change, so they always say what the picture shows.
    void SetPolygons(const QString& file, WindowPolygons polygons);
    // The polygons are leaving the picture (a new one, changed pixels): their rows stay, as a
    // block of their own, and the next polygons' rows come after them.
    void KeepPolygonRows();
    int PolygonRowCount() const { return polygonRows_; }
    // Whether there is any row to copy, save or clear.
    bool HasRows() const { return !blocks_.isEmpty() || polygonRows_ > 0; }
    // Whether any row, kept or on the picture now, is a polygon's.
    bool HasPolygonRows() const;

    // The captions in langCode; an unrecognised code gives the English ones.
    void SetLanguage(const QString& langCode);

    // The selected rows, or all rows when none is selected, after a header row: the columns
    // shown, cells separated by tabs, rows ended by a line break, numbers with the locale's
    // decimal separator.
    QString CopyText() const;
    // Every block as arealyx-cli measure --per-figure writes it, every column.
    QByteArray CsvBytes() const;

    // The chosen columns by their CSV names ("area", "feret_max"), in table order.
    QStringList ShownColumns() const;
    // Shows exactly the chosen columns named; unknown names are passed over.
    void SetShownColumns(const QStringList& names);
    // The CSV name of a chosen column, empty for the others.
    static QString ColumnName(int column);

    QTableWidget* Grid1 = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnSaveCsv = nullptr;
    QPushButton* btnSaveOverlay = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnColumns = nullptr;
    QMenu* ColumnsMenu = nullptr; // a checkable action for each chosen column
    // Under the table, shown while the newest block's fill left out many specks.
    QLabel* labSpecks = nullptr;

    // Ctrl+C in the window, whatever has the focus.
    std::function<void()> OnCopy;
    // The window was closed or hidden.
    std::function<void()> OnHidden;
    // The user showed or hid a column.
    std::function<void()> OnColumnsChosen;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void AppendRows(const Block& block);
    void UpdateButtons();
    void ShowSpecksNote();

    void RemovePolygonRows();
    void AppendPolygonRows();

    QList<Block> blocks_;
    QString polygonFile_;
    WindowPolygons polygons_;
    int polygonRows_ = 0;
    QString langCode_ = QStringLiteral("eng");
};
