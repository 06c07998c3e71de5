#include "measure/ScaleTool.h"

#include "app/Unit1.h"
#include "core/draw/Drawing.h"
#include "tools/PictureView.h"

void ScaleTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton || form_.Picture1.isNull()) return;
    // The line tool's crosshair centre, so both tools take the same pixel under the cursor.
    start_ = end_ = arealyx::DrawnPoint({x, y}, form_.State.ZoomFactor());
    dragging_ = true;
    ShowBand();
}

void ScaleTool::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    if (!(buttons & Qt::LeftButton) || !dragging_) return;
    end_ = arealyx::DrawnPoint({x, y}, form_.State.ZoomFactor());
    ShowBand();
}

void ScaleTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button != Qt::LeftButton || !dragging_) return;
    // As with the figures, the line ends at the last move, not where the button came up.
    CancelDrag();
    form_.ScaleLineDrawn(start_, end_);
}

void ScaleTool::CancelDrag()
{
    dragging_ = false;
    form_.Image1->SetOverlayLine(std::nullopt);
}

void ScaleTool::ShowBand()
{
    form_.Image1->SetOverlayLine(QLine(start_, end_));
}
