// Tools > Results: the window of per-figure rows, its Copy, Save as CSV and Clear, and the
// figure numbers over the picture.
#include "app/Unit1.h"
#include "core/i18n/ShownTexts.h"
#include "core/measure/Figures.h"
#include "core/measure/ResultsCsv.h"
#include "measure/TResultsForm.h"
#include "tools/PictureView.h"

#include <QAction>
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

void TForm1::ConnectResultsCommands()
{
    connect(mnuResults, &QAction::triggered, this, &TForm1::mnuResultsClick);
    SaveResultsDialog1 = [this]() -> std::optional<QString> {
        QFileDialog dialog(ResultsForm1, arealyx::MessageText(arealyx::ShownText::ResultsSaveTitle,
                                                              State.LangCode));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilter(QStringLiteral("CSV (*.csv)"));
        // The dialog adds ".csv" to a bare name and asks before replacing the file it names.
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        // Next to the picture, named after it, where a user looks for it later.
        if (!lastOpen_.path.isEmpty())
            dialog.setDirectory(QFileInfo(lastOpen_.path).absolutePath());
        if (!Picture1.name.isEmpty())
            dialog.selectFile(QFileInfo(Picture1.name).completeBaseName() +
                              QStringLiteral("-results.csv"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
}

bool TForm1::ResultsOpen() const
{
    return ResultsForm1 != nullptr && ResultsForm1->isVisible();
}

void TForm1::mnuResultsClick()
{
    State.ResultsReopen = false; // shown now, it needs no Calculate to bring it back
    if (ResultsForm1 == nullptr) {
        ResultsForm1 = new TResultsForm(this);
        ResultsForm1->SetLanguage(State.LangCode);
        if (State.ResultsGeometry && OnSomeScreen(*State.ResultsGeometry)) {
            ResultsForm1->resize(State.ResultsGeometry->size());
            ResultsForm1->move(State.ResultsGeometry->topLeft());
        } else {
            ResultsForm1->move(DefaultResultsPlace(frameGeometry(), ResultsForm1->size(),
                                                   screen()->availableGeometry()));
        }
        ResultsForm1->OnCopy = [this] { ResultsCopyClick(); };
        ResultsForm1->OnHidden = [this] {
            // Closed, the window takes its numbers off the picture and leaves its place behind.
            State.ResultsGeometry = QRect(ResultsForm1->pos(), ResultsForm1->size());
            Image1->SetFigureNumbers({});
        };
        connect(ResultsForm1->btnSaveCsv, &QPushButton::clicked, this, &TForm1::ResultsSaveClick);
        connect(ResultsForm1->btnClear, &QPushButton::clicked, this, &TForm1::ResultsClearClick);
    }
    // A window already open comes to the front; a new one arrives there anyway.
    if (ResultsForm1->isVisible()) ResultsForm1->raise();
    ResultsForm1->show();
    ResultsForm1->activateWindow();
}

void TForm1::AddResultsBlock(const arealyx::Measurement& measurement,
                             arealyx::FigureAnalysis figures, std::optional<double> specksLeftOut,
                             int dpiX, int dpiY)
{
    arealyx::MeasureJobResult r;
    r.width = Picture1.width();
    r.height = Picture1.height();
    r.bitsPerPixel = Picture1.format.bitsPerPixel;
    r.source = Picture1.resolutionSource;
    r.fileDpiX = State.FileDpiX;
    r.fileDpiY = State.FileDpiY;
    r.dpiX = dpiX;
    r.dpiY = dpiY;
    r.unitIndex = State.UnitIndex;
    r.measurement = measurement;
    r.figures = std::move(figures);
    r.figuresAnalyzed = true;
    r.specksLeftOut = specksLeftOut;

    QList<QPointF> centres;
    centres.reserve(qsizetype(r.figures.Figures.size()));
    for (const arealyx::Figure& figure : r.figures.Figures)
        centres << QPointF(figure.CentroidX, figure.CentroidY);
    Image1->SetFigureNumbers(std::move(centres));
    ResultsForm1->AddBlock({Picture1.name, QDateTime::currentDateTime(), std::move(r)});
}

void TForm1::ResultsCopyClick()
{
    if (ResultsForm1 == nullptr || ResultsForm1->Blocks().isEmpty()) return;
    QGuiApplication::clipboard()->setText(ResultsForm1->CopyText());
}

void TForm1::ResultsSaveClick()
{
    if (ResultsForm1 == nullptr || ResultsForm1->Blocks().isEmpty()) return;
    const std::optional<QString> path = SaveResultsDialog1();
    if (!path) return;
    RunCommand([&] { arealyx::SaveTextFile(*path, ResultsForm1->CsvBytes()); });
}

void TForm1::ResultsClearClick()
{
    if (ResultsForm1 == nullptr) return;
    ResultsForm1->ClearBlocks();
    Image1->SetFigureNumbers({});
}
