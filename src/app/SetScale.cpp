// Tools > Set scale: the resolution from a line of known length on the picture.
#include "app/Unit1.h"
#include "app/WindowToolContext.h"
#include "core/i18n/ShownTexts.h"
#include "measure/TScaleForm.h"
#include "tools/ScaleTool.h"

#include <QAction>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace {

// The thin crosshair of the one-pixel pen: the line starts at its centre, as the line tool's does.
constexpr int kScaleCursor = 1;

} // namespace

void TForm1::ConnectScaleCommand()
{
    auto tool = std::make_unique<ScaleTool>(*toolContext_);
    tool->OnLineDrawn = [this](QPoint start, QPoint end) { ScaleLineDrawn(start, end); };
    scaleTool_ = tool.get();
    RegisterTool(btnScale, std::move(tool));
    ScaleDialog1 = [this](const arealyx::ScaleLine& line) -> std::optional<arealyx::KnownLength> {
        TScaleForm dialog(line, State.UnitIndex, State.LangCode, Document->MapScale(), this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Answer();
    };
    connect(mnuScale, &QAction::triggered, this, &TForm1::mnuScaleClick);
}

void TForm1::mnuScaleClick()
{
    if (Document->isNull()) return;
    QToolButton* current = CurrentToolButton();
    if (current != btnScale) {
        if (Tool* tool = CurrentTool()) tool->CancelDrag();
        toolBeforeScale_ = current;
    }
    btnScale->setChecked(true);
    SetImageCursor(kScaleCursor);
    ToolBar5->hide();
    ToolBar6->hide();
    ToolBar4->setFixedHeight(192);
}

void TForm1::LeaveSetScale()
{
    scaleTool_->CancelDrag();
    QToolButton* back = toolBeforeScale_ != nullptr ? toolBeforeScale_ : btnHand;
    toolBeforeScale_ = nullptr;
    // A click runs the button's own handler, which puts back its cursor and palettes.
    back->click();
}

void TForm1::CancelSetScale()
{
    if (CurrentToolButton() != btnScale) return;
    // A release still to come must find no tool that would draw or record, so the drag ends
    // first and Set scale itself only on a second Escape.
    if (scaleTool_->Dragging())
        scaleTool_->CancelDrag();
    else
        LeaveSetScale();
}

void TForm1::ScaleLineDrawn(QPoint start, QPoint end)
{
    const QString title = arealyx::MessageText(arealyx::ShownText::SetScaleTitle, State.LangCode);
    if (start == end) {
        ShowMessage(title,
                    arealyx::ScaleProblemText(arealyx::ScaleProblem::NoLine, State.LangCode));
        return;
    }
    const arealyx::ScaleLine line{start, end, Document->DpiX(), Document->DpiY()};
    const std::optional<arealyx::KnownLength> known = ScaleDialog1(line);
    LeaveSetScale();
    if (!known) return;
    const arealyx::KnownLengthScale scale = arealyx::ScaleFromKnownLength(line, *known);
    if (scale.problem != arealyx::ScaleProblem::None) {
        ShowMessage(title, arealyx::ScaleProblemText(scale.problem, State.LangCode));
        return;
    }
    Document->SetResolution(
        scale.axis != arealyx::ScaleAxis::Vertical ? scale.dpi : Document->DpiX(),
        scale.axis != arealyx::ScaleAxis::Horizontal ? scale.dpi : Document->DpiY());
    Document->SetResolutionSource(arealyx::ResolutionSource::KnownLength);
    // The length was the real one at this scale: the picture keeps it as its drawing scale.
    if (known->mapScale != 1) State.LastMapScale = known->mapScale;
    Document->SetMapScale(known->mapScale);
}
