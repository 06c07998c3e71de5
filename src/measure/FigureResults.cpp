#include "measure/FigureResults.h"

#include "core/document/PictureDocument.h"
#include "core/i18n/ShownTexts.h"
#include "core/job/Overlay.h"
#include "core/job/ResultsCsv.h"
#include "core/measure/Figures.h"
#include "measure/TResultsForm.h"
#include "measure/WindowUnits.h"
#include "settings/WorkspaceState.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

// A stored place is used only where some screen still shows its title bar.
bool OnSomeScreen(const QRect& geometry)
{
    const QRect titleBar(geometry.topLeft(), QSize(geometry.width(), 24));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(titleBar)) return true;
    return false;
}

// The first time, the window stands at the main window's right, below its tool bars, where it
// covers neither the commands nor the result fields; always inside the screen.
QPoint DefaultResultsPlace(const QRect& mainFrame, const QSize& size, const QRect& screen)
{
    const QPoint wanted(mainFrame.right() - size.width() - 24, mainFrame.top() + 120);
    return QPoint(std::clamp(wanted.x(), screen.left(),
                             std::max(screen.left(), screen.right() - size.width())),
                  std::clamp(wanted.y(), screen.top(),
                             std::max(screen.top(), screen.bottom() - size.height())));
}

} // namespace

FigureResults::FigureResults(QWidget* window, TResultsForm*& form,
                             arealyx::PictureDocument& document, const Prompts& prompts,
                             WorkspaceState& state)
    : QObject(window), window_(window), form_(form), document_(document), prompts_(prompts),
      state_(state)
{
    // The Results window is the user's log: rows once listed stay when the polygons leave the
    // picture.
    connect(&document_, &arealyx::PictureDocument::polygonsLeaving, this, [this] {
        if (form_ != nullptr) form_->KeepPolygonRows();
    });
    // The outlines can be saved while the figures they number are the picture's.
    connect(&document_, &arealyx::PictureDocument::figuresChanged, this, [this] {
        if (form_ != nullptr)
            form_->btnSaveOverlay->setEnabled(!document_.FigureCentres().isEmpty());
    });
}

QString FigureResults::RowsName() const
{
    if (document_.PdfPage() <= 0) return document_.Name();
    return arealyx::MessageText(arealyx::ShownText::ResultsPdfPage, state_.LangCode)
        .arg(document_.Name())
        .arg(document_.PdfPage());
}

std::optional<QString> FigureResults::RunSaveDialog()
{
    QFileDialog dialog(form_,
                       arealyx::MessageText(arealyx::ShownText::ResultsSaveTitle, state_.LangCode));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("CSV (*.csv)"));
    // The dialog adds ".csv" to a bare name and asks before replacing the file it names.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // Next to the picture, named after it, where a user looks for it later.
    if (const QString opened = LastOpenPath(); !opened.isEmpty())
        dialog.setDirectory(QFileInfo(opened).absolutePath());
    if (!document_.Name().isEmpty())
        dialog.selectFile(QFileInfo(document_.Name()).completeBaseName() +
                          QStringLiteral("-results.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> FigureResults::RunOverlayDialog()
{
    QFileDialog dialog(
        form_, arealyx::MessageText(arealyx::ShownText::ResultsSaveOverlayTitle, state_.LangCode));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("PNG (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (const QString opened = LastOpenPath(); !opened.isEmpty())
        dialog.setDirectory(QFileInfo(opened).absolutePath());
    if (!document_.Name().isEmpty())
        dialog.selectFile(QFileInfo(document_.Name()).completeBaseName() +
                          QStringLiteral("-outlines.png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool FigureResults::IsOpen() const
{
    return form_ != nullptr && form_->isVisible();
}

void FigureResults::ReopenForCalculate()
{
    if (std::exchange(state_.ResultsReopen, false) && !IsOpen()) Open();
}

void FigureResults::Open()
{
    state_.ResultsReopen = false; // shown now, it needs no Calculate to bring it back
    if (form_ == nullptr) {
        form_ = new TResultsForm(window_);
        form_->SetLanguage(state_.LangCode);
        if (state_.ResultsGeometry && OnSomeScreen(*state_.ResultsGeometry)) {
            form_->resize(state_.ResultsGeometry->size());
            form_->move(state_.ResultsGeometry->topLeft());
        } else {
            form_->move(DefaultResultsPlace(window_->frameGeometry(), form_->size(),
                                            window_->screen()->availableGeometry()));
        }
        if (state_.ResultsColumns) form_->SetShownColumns(*state_.ResultsColumns);
        form_->OnColumnsChosen = [this] { state_.ResultsColumns = form_->ShownColumns(); };
        form_->OnCopy = [this] { Copy(); };
        form_->OnHidden = [this] {
            // Closed, the window takes its numbers off the picture and leaves its place behind.
            state_.ResultsGeometry = QRect(form_->pos(), form_->size());
            document_.SetFigureCentres({});
        };
        connect(form_->btnSaveCsv, &QPushButton::clicked, this, &FigureResults::SaveCsv);
        connect(form_->btnSaveOverlay, &QPushButton::clicked, this, &FigureResults::SaveOverlay);
        connect(form_->btnClear, &QPushButton::clicked, this, &FigureResults::Clear);
        ShowPolygons();
        // A window deleted from outside leaves no dangling pointer behind.
        connect(form_, &QObject::destroyed, this, [this] { form_ = nullptr; });
    }
    // A window already open comes to the front; a new one arrives there anyway.
    if (form_->isVisible()) form_->raise();
    form_->show();
    form_->activateWindow();
}

void FigureResults::AddBlock(arealyx::MeasureJobResult r, arealyx::Color fillColor)
{
    fillColor_ = fillColor;
    const arealyx::Picture& picture = document_.picture();
    QList<QPointF> centres;
    centres.reserve(qsizetype(r.figures.Figures.size()));
    for (const arealyx::Figure& figure : r.figures.Figures)
        centres << QPointF(figure.CentroidX, figure.CentroidY);
    // The count already found the edges; a white fill alone also takes the picture's border
    // as an edge, which the count (reading the outside as white) does not.
    auto edges = std::make_shared<arealyx::FigureEdges>();
    if (!r.edgeRuns.empty() && arealyx::ColorToRgb(fillColor) != qRgb(255, 255, 255)) {
        edges->runs = std::move(r.edgeRuns);
        edges->colour = arealyx::OverlayOutlineColour(fillColor);
    } else {
        *edges = arealyx::FigureEdgesOf(picture.pixels, fillColor);
    }
    r.edgeRuns = {};
    document_.SetFigureCentres(std::move(centres), std::move(edges));
    TResultsForm::Block block;
    block.file = RowsName();
    block.time = QDateTime::currentDateTime();
    block.result = std::move(r);
    form_->AddBlock(std::move(block));
}

void FigureResults::Copy()
{
    if (form_ == nullptr || !form_->HasRows()) return;
    QGuiApplication::clipboard()->setText(form_->CopyText());
}

void FigureResults::SaveCsv()
{
    if (form_ == nullptr || !form_->HasRows()) return;
    const std::optional<QString> path = SaveDialog();
    if (!path) return;
    prompts_.RunCommand([&] { arealyx::SaveTextFile(*path, form_->CsvBytes()); });
}

void FigureResults::SaveOverlay()
{
    if (form_ == nullptr || document_.FigureCentres().isEmpty()) return;
    // The last Calculate's block: its figures are the ones numbered on the picture.
    const QList<TResultsForm::Block>& blocks = form_->Blocks();
    const auto last = std::find_if(blocks.rbegin(), blocks.rend(),
                                   [](const TResultsForm::Block& b) { return !b.polygons; });
    if (last == blocks.rend()) return;
    const std::optional<QString> path = OverlayDialog();
    if (!path) return;
    prompts_.RunCommand([&] {
        arealyx::MeasureJobResult result = last->result;
        // Drawn on a copy: the picture itself never gets the outlines.
        result.picture = document_.picture().pixels;
        const QImage pixels =
            arealyx::OverlayOfResult(result, QFileInfo(document_.Name()).fileName(),
                                     document_.Polygons(), fillColor_, 0, state_.LangCode);
        arealyx::SavePictureFile(arealyx::Picture{pixels, {}}, *path, result.resolution.dpiX,
                                 result.resolution.dpiY);
    });
}

void FigureResults::Clear()
{
    if (form_ == nullptr) return;
    form_->ClearBlocks();
    document_.SetFigureCentres({});
    document_.ClearPolygons();
}

void FigureResults::ShowPolygons()
{
    if (form_ == nullptr) return;
    form_->SetPolygons(RowsName(),
                       MeasureWindowPolygons(document_, arealyx::WindowResult(state_, document_)));
}

void FigureResults::SetLanguage(const QString& langCode)
{
    if (form_ != nullptr) form_->SetLanguage(langCode);
}

void FigureResults::RememberGeometry()
{
    if (IsOpen()) state_.ResultsGeometry = QRect(form_->pos(), form_->size());
}
