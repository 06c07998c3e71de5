#include "measure/TResultsForm.h"

#include "core/FileNames.h"
#include "core/NumberFormat.h"
#include "core/Units.h"
#include "core/i18n/ShownTexts.h"
#include "core/job/ResultsCsv.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using arealyx::ShownText;

namespace {

// The header of a column; the two resolution columns read the same in every language.
QString Header(int column, const QString& langCode)
{
    const auto text = [&](ShownText id) { return arealyx::MessageText(id, langCode); };
    switch (column) {
    case TResultsForm::FileColumn:
        return text(ShownText::ResultsFileColumn);
    case TResultsForm::TimeColumn:
        return text(ShownText::ResultsTimeColumn);
    case TResultsForm::DpiXColumn:
        return QStringLiteral("dpi X");
    case TResultsForm::DpiYColumn:
        return QStringLiteral("dpi Y");
    case TResultsForm::UnitColumn:
        return text(ShownText::ResultsUnitColumn);
    case TResultsForm::FigureColumn:
        return text(ShownText::ResultsFigureColumn);
    case TResultsForm::AreaColumn:
        return text(ShownText::ResultsAreaColumn);
    case TResultsForm::PerimeterColumn:
        return text(ShownText::ResultsPerimeterColumn);
    case TResultsForm::HeightColumn:
        return text(ShownText::ResultsHeightColumn);
    case TResultsForm::WidthColumn:
        return text(ShownText::ResultsWidthColumn);
    case TResultsForm::HolesColumn:
        return text(ShownText::ResultsHolesColumn);
    case TResultsForm::HoleAreaColumn:
        return text(ShownText::ResultsHoleAreaColumn);
    case TResultsForm::CentroidXColumn:
        return text(ShownText::ResultsCentroidXColumn);
    case TResultsForm::CentroidYColumn:
        return text(ShownText::ResultsCentroidYColumn);
    default:
        // The shape's columns follow in the order of their texts.
        return text(ShownText(int(ShownText::ResultsFeretMaxColumn) + column -
                              TResultsForm::FeretMaxColumn));
    }
}

// The chosen columns' names, as the CSV names them, from Area on.
constexpr const char* kChosenColumnNames[] = {"area",
                                              "perimeter",
                                              "height",
                                              "width",
                                              "holes",
                                              "hole_area",
                                              "centroid_x",
                                              "centroid_y",
                                              "feret_max",
                                              "feret_angle",
                                              "feret_min",
                                              "major_axis",
                                              "minor_axis",
                                              "orientation",
                                              "convex_area",
                                              "solidity",
                                              "circularity",
                                              "aspect_ratio",
                                              "equivalent_diameter"};
static_assert(std::size(kChosenColumnNames) ==
              TResultsForm::ColumnCount - TResultsForm::FirstChosenColumn);

// A number right-aligned, as spreadsheets show them.
QTableWidgetItem* NumberItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Six digits keep the columns narrow enough to see a figure's row whole; the full value stays
// in the cell for Copy and its tool tip.
QTableWidgetItem* NumberItem(double value)
{
    const QChar point = QLocale().decimalPoint().at(0);
    const QString full = arealyx::FormatGeneral(value, point);
    auto* item = NumberItem(arealyx::FormatGeneral(value, point, 6));
    item->setData(TResultsForm::FullTextRole, full);
    item->setToolTip(full);
    return item;
}

// The picture's name on one line, as messages name it; the CSV keeps the name itself.
QTableWidgetItem* FileItem(const QString& file)
{
    return new QTableWidgetItem(arealyx::MessageFileName(file));
}

// A tab or line break inside a cell would split it on paste.
QString OneCell(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Real-world units say their length unit, the area unit when it is not the length squared, and
// the drawing scale when it is not 1:1.
QString UnitCellText(const arealyx::MeasureJobResult& r)
{
    if (!r.units) {
        const auto unit = arealyx::UnitFromIndex(r.unitIndex);
        return unit ? QString::fromUtf8(unit->label) : QString();
    }
    QStringList parts = {r.units->LengthLabel()};
    if (r.units->area != arealyx::AreaUnit::Squared) parts << r.units->AreaLabel();
    if (r.units->mapScale != 1) parts << arealyx::MapScaleText(r.units->mapScale);
    return parts.join(QStringLiteral(", "));
}

} // namespace

std::optional<QString> SpecksLeftOutText(double share, const QString& langCode)
{
    const std::optional<QString> text =
        arealyx::LocalizedText(ShownText::SpecksLeftOutStatus, langCode);
    if (!text) return std::nullopt;
    return text->arg(QLocale().toString(100 * share, 'f', 1));
}

// A dialog-type window: the window manager keeps it above the main window, so clicking the
// picture or Calculate never buries the rows it adds.
TResultsForm::TResultsForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ResultsForm1"));
    Grid1 = new QTableWidget(0, ColumnCount, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 6);
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->horizontalHeader()->setResizeContentsPrecision(0);

    btnCopy = new QPushButton(this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnSaveCsv = new QPushButton(this);
    btnSaveCsv->setObjectName(QStringLiteral("btnSaveCsv"));
    btnSaveOverlay = new QPushButton(this);
    btnSaveOverlay->setObjectName(QStringLiteral("btnSaveOverlay"));
    btnSaveOverlay->setEnabled(false);
    btnClear = new QPushButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnColumns = new QPushButton(this);
    btnColumns->setObjectName(QStringLiteral("btnColumns"));
    ColumnsMenu = new QMenu(btnColumns);
    ColumnsMenu->setObjectName(QStringLiteral("ColumnsMenu"));
    for (int column = FirstChosenColumn; column < ColumnCount; ++column) {
        QAction* action = ColumnsMenu->addAction(QString());
        action->setCheckable(true);
        action->setData(column);
        connect(action, &QAction::toggled, this, [this, column](bool shown) {
            Grid1->setColumnHidden(column, !shown);
            // A column shown again fits the rows added while it was hidden.
            if (shown) Grid1->resizeColumnToContents(column);
            if (OnColumnsChosen) OnColumnsChosen();
        });
    }
    btnColumns->setMenu(ColumnsMenu);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnSaveCsv);
    buttons->addWidget(btnColumns);
    buttons->addWidget(btnSaveOverlay);
    buttons->addStretch(1);
    buttons->addWidget(btnClear);
    labSpecks = new QLabel(this);
    labSpecks->setObjectName(QStringLiteral("labSpecks"));
    labSpecks->setWordWrap(true);
    labSpecks->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid1, 1);
    layout->addWidget(labSpecks);
    layout->addLayout(buttons);

    // The table's own Ctrl+C copies one cell; the window's copies whole rows with a header.
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, [this] {
        if (OnCopy) OnCopy();
    });
    connect(btnCopy, &QPushButton::clicked, this, [this] {
        if (OnCopy) OnCopy();
    });

    // Wide enough for the columns shown at first in the longest of the five languages.
    resize(1000, 360);
    SetShownColumns({QStringLiteral("area"), QStringLiteral("perimeter"), QStringLiteral("height"),
                     QStringLiteral("width"), QStringLiteral("holes")});
    SetLanguage(QStringLiteral("eng"));
    UpdateButtons();
}

void TResultsForm::SetLanguage(const QString& langCode)
{
    setWindowTitle(arealyx::MessageText(ShownText::ResultsTitle, langCode));
    QStringList headers;
    for (int column = 0; column < ColumnCount; ++column)
        headers << Header(column, langCode);
    Grid1->setHorizontalHeaderLabels(headers);
    btnCopy->setText(arealyx::MessageText(ShownText::ResultsCopyButton, langCode));
    btnSaveCsv->setText(arealyx::MessageText(ShownText::ResultsSaveButton, langCode));
    btnSaveOverlay->setText(arealyx::MessageText(ShownText::ResultsSaveOverlayButton, langCode));
    btnClear->setText(arealyx::MessageText(ShownText::ResultsClearButton, langCode));
    btnColumns->setText(arealyx::MessageText(ShownText::ResultsColumnsButton, langCode));
    for (QAction* action : ColumnsMenu->actions())
        action->setText(headers.value(action->data().toInt()));
    langCode_ = langCode;
    // The polygons' names are in the language too.
    RemovePolygonRows();
    AppendPolygonRows();
    Grid1->resizeColumnsToContents();
    ShowSpecksNote();
}

void TResultsForm::ShowSpecksNote()
{
    // The newest calculation's: kept polygons have no fill.
    const auto calculation = std::find_if(blocks_.crbegin(), blocks_.crend(),
                                          [](const Block& block) { return !block.polygons; });
    const std::optional<double> share =
        calculation == blocks_.crend() ? std::nullopt : calculation->result.specksLeftOut;
    const std::optional<QString> text = share ? SpecksLeftOutText(*share, langCode_) : std::nullopt;
    labSpecks->setText(text.value_or(QString()));
    labSpecks->setVisible(text.has_value());
}

void TResultsForm::AddBlock(Block block)
{
    blocks_.append(std::move(block));
    // The polygons' rows stay last, after the figures of every calculation.
    RemovePolygonRows();
    AppendRows(blocks_.constLast());
    AppendPolygonRows();
    UpdateButtons();
    ShowSpecksNote();
}

void TResultsForm::ClearBlocks()
{
    blocks_.clear();
    Grid1->setRowCount(0);
    polygonRows_ = 0;
    AppendPolygonRows();
    UpdateButtons();
    ShowSpecksNote();
}

void TResultsForm::AppendRows(const Block& block)
{
    const arealyx::MeasureJobResult& r = block.result;
    const arealyx::MeasureResults& v = r.measurement.results;
    const QString unitText = UnitCellText(r);
    const QList<arealyx::NumberedFigure> figures = arealyx::FiguresAtLeast(r, 0);
    const int first = Grid1->rowCount();
    Grid1->setRowCount(first + 1 + int(figures.size()));

    // The calculation's row stands out, so each block starts where the eye looks for it.
    QFont bold = Grid1->font();
    bold.setBold(true);
    const auto put = [&](int row, int column, QTableWidgetItem* item) {
        if (row == first) item->setFont(bold);
        Grid1->setItem(row, column, item);
    };
    put(first, FileColumn, FileItem(block.file));
    put(first, TimeColumn, new QTableWidgetItem(block.time.toString(QStringLiteral("HH:mm:ss"))));
    put(first, DpiXColumn, NumberItem(QString::number(r.resolution.dpiX)));
    put(first, DpiYColumn, NumberItem(QString::number(r.resolution.dpiY)));
    put(first, UnitColumn, new QTableWidgetItem(unitText));
    put(first, AreaColumn, NumberItem(v.AreaValue));
    put(first, PerimeterColumn, NumberItem(v.PerimeterValue));
    put(first, HeightColumn, NumberItem(v.HeightValue));
    put(first, WidthColumn, NumberItem(v.WidthValue));

    int row = first;
    for (const auto& [number, f] : figures) {
        ++row;
        const arealyx::Figure& figure = r.figures.Figures[std::size_t(number - 1)];
        put(row, FigureColumn, NumberItem(QString::number(number)));
        put(row, AreaColumn, NumberItem(f.AreaValue));
        put(row, PerimeterColumn, NumberItem(f.PerimeterValue));
        put(row, HeightColumn, NumberItem(f.HeightValue));
        put(row, WidthColumn, NumberItem(f.WidthValue));
        put(row, HolesColumn, NumberItem(QString::number(figure.HoleCount)));
        put(row, HoleAreaColumn, NumberItem(f.HoleAreaValue));
        put(row, CentroidXColumn, NumberItem(f.CentroidXValue));
        put(row, CentroidYColumn, NumberItem(f.CentroidYValue));
        const double shape[] = {
            f.FeretMaxValue,  f.FeretAngle,  f.FeretMinValue,          f.MajorAxisValue,
            f.MinorAxisValue, f.Orientation, f.ConvexAreaValue,        f.Solidity,
            f.Circularity,    f.AspectRatio, f.EquivalentDiameterValue};
        for (int i = 0; i < int(std::size(shape)); ++i)
            put(row, FeretMaxColumn + i, NumberItem(shape[i]));
    }
    // The scroll range follows the new rows only at the next layout, which comes too late for
    // scrolling to them: lay out now.
    Grid1->doItemsLayout();
    Grid1->scrollToItem(Grid1->item(first, FileColumn), QAbstractItemView::PositionAtTop);
    // Sized on the rows in view, the new block's, and only ever wider: measuring every row of a
    // long session would cost more than the figure analysis itself.
    for (int column = 0; column < ColumnCount; ++column) {
        const int before = Grid1->columnWidth(column);
        Grid1->resizeColumnToContents(column);
        Grid1->setColumnWidth(column, std::max(before, Grid1->columnWidth(column)));
    }
}

void TResultsForm::SetPolygons(const QString& file, WindowPolygons polygons)
{
    RemovePolygonRows();
    polygonFile_ = file;
    polygons_ = std::move(polygons);
    AppendPolygonRows();
    UpdateButtons();
}

void TResultsForm::KeepPolygonRows()
{
    if (polygonRows_ == 0) return;
    // The rows stay where they are in the table; only who owns them changes.
    blocks_.append({polygonFile_, QDateTime::currentDateTime(), std::move(polygons_.result), true,
                    std::move(polygons_.cutOutAreas)});
    polygons_ = {};
    polygonRows_ = 0;
}

bool TResultsForm::HasPolygonRows() const
{
    return polygonRows_ > 0 || std::any_of(blocks_.cbegin(), blocks_.cend(),
                                           [](const Block& block) { return block.polygons; });
}

void TResultsForm::RemovePolygonRows()
{
    Grid1->setRowCount(Grid1->rowCount() - polygonRows_);
    polygonRows_ = 0;
}

void TResultsForm::AppendPolygonRows()
{
    const arealyx::MeasureJobResult& r = polygons_.result;
    const QList<arealyx::PolygonRegion>& regions = r.polygons.regions;
    if (regions.isEmpty()) return;
    const int first = Grid1->rowCount();
    Grid1->setRowCount(first + int(regions.size()));
    polygonRows_ = int(regions.size());
    const QString name = arealyx::MessageText(ShownText::PolygonName, langCode_);
    for (int i = 0; i < regions.size(); ++i) {
        const int row = first + i;
        const arealyx::PolygonSize& s = regions[i].size;
        Grid1->setItem(row, FileColumn, FileItem(polygonFile_));
        Grid1->setItem(row, DpiXColumn, NumberItem(QString::number(r.resolution.dpiX)));
        Grid1->setItem(row, DpiYColumn, NumberItem(QString::number(r.resolution.dpiY)));
        Grid1->setItem(row, UnitColumn, new QTableWidgetItem(UnitCellText(r)));
        Grid1->setItem(row, FigureColumn, new QTableWidgetItem(name.arg(i + 1)));
        Grid1->setItem(row, AreaColumn, NumberItem(s.area));
        Grid1->setItem(row, PerimeterColumn, NumberItem(s.perimeter));
        Grid1->setItem(row, HeightColumn, NumberItem(s.height));
        Grid1->setItem(row, WidthColumn, NumberItem(s.width));
        // A cut-out is no figure of its own: it is the region's hole, as a fill's holes are.
        Grid1->setItem(row, HolesColumn, NumberItem(QString::number(regions[i].cutOuts.size())));
        Grid1->setItem(row, HoleAreaColumn, NumberItem(polygons_.cutOutAreas.value(i)));
    }
    for (int column = 0; column < ColumnCount; ++column) {
        const int before = Grid1->columnWidth(column);
        Grid1->resizeColumnToContents(column);
        Grid1->setColumnWidth(column, std::max(before, Grid1->columnWidth(column)));
    }
    Grid1->scrollToItem(Grid1->item(Grid1->rowCount() - 1, FileColumn));
}

QString TResultsForm::CopyText() const
{
    QList<int> rows;
    for (const QModelIndex& index : Grid1->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        for (int row = 0; row < Grid1->rowCount(); ++row)
            rows << row;

    QStringList lines;
    QStringList cells;
    // What the user sees goes to the clipboard: the hidden columns stay out.
    QList<int> columns;
    for (int column = 0; column < ColumnCount; ++column)
        if (!Grid1->isColumnHidden(column)) columns << column;
    for (int column : columns)
        cells << OneCell(Grid1->horizontalHeaderItem(column)->text());
    lines << cells.join(QLatin1Char('\t'));
    for (int row : rows) {
        cells.clear();
        for (int column : columns) {
            const QTableWidgetItem* item = Grid1->item(row, column);
            const QVariant full = item ? item->data(FullTextRole) : QVariant();
            cells << (full.isValid() ? full.toString() : item ? OneCell(item->text()) : QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray TResultsForm::CsvBytes() const
{
    // One block in real-world units gives every row the area unit and scale columns; a block in
    // the units of old then says its own (the unit squared, 1:1), its numbers unchanged.
    const bool polygons = HasPolygonRows();
    const bool realUnits = (polygonRows_ > 0 && polygons_.result.units) ||
                           std::any_of(blocks_.cbegin(), blocks_.cend(), [](const Block& block) {
                               return block.result.units.has_value();
                           });
    // Polygons in the units of old say them too when a block gave the columns.
    const auto polygonRows = [realUnits](const QString& file, arealyx::MeasureJobResult r,
                                         const QList<double>& cutOutAreas) {
        if (realUnits && !r.units)
            r.units = arealyx::ResultUnits{arealyx::LengthUnitOfIndex(r.unitIndex)};
        return arealyx::PolygonFigureCsvRows(file, r, cutOutAreas);
    };
    QByteArray csv = arealyx::MeasureCsvHeader(true, realUnits, polygons);
    for (const Block& block : blocks_) {
        if (block.polygons) {
            csv += polygonRows(block.file, block.result, block.cutOutAreas);
            continue;
        }
        arealyx::MeasureJobResult r = block.result;
        if (realUnits && !r.units)
            r.units = arealyx::ResultUnits{arealyx::LengthUnitOfIndex(r.unitIndex)};
        QByteArray record = arealyx::MeasureCsvRecord(block.file, r, true);
        // A figure's row leaves the polygon column empty, so every row lines up.
        if (polygons) record.replace('\n', ",\n");
        csv += record;
    }
    if (polygonRows_ > 0) csv += polygonRows(polygonFile_, polygons_.result, polygons_.cutOutAreas);
    return csv;
}

QString TResultsForm::ColumnName(int column)
{
    if (column < FirstChosenColumn || column >= ColumnCount) return {};
    return QString::fromLatin1(kChosenColumnNames[column - FirstChosenColumn]);
}

QStringList TResultsForm::ShownColumns() const
{
    QStringList names;
    for (int column = FirstChosenColumn; column < ColumnCount; ++column)
        if (!Grid1->isColumnHidden(column)) names << ColumnName(column);
    return names;
}

void TResultsForm::SetShownColumns(const QStringList& names)
{
    for (QAction* action : ColumnsMenu->actions()) {
        const int column = action->data().toInt();
        const bool shown = names.contains(ColumnName(column));
        // Set quietly: only the user's own choice is news.
        const QSignalBlocker quiet(action);
        action->setChecked(shown);
        Grid1->setColumnHidden(column, !shown);
    }
}

void TResultsForm::UpdateButtons()
{
    const bool any = HasRows();
    btnCopy->setEnabled(any);
    btnSaveCsv->setEnabled(any);
    btnClear->setEnabled(any);
}

void TResultsForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimised, the window is still open: only a real close or hide ends its numbers.
    if (!isVisible() && OnHidden) OnHidden();
}
