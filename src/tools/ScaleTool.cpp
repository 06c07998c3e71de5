#include "tools/ScaleTool.h"

#include "core/draw/Drawing.h"

void ScaleTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton || context_.Document().isNull()) return;
    // The line tool's crosshair centre, so both tools take the same pixel under the cursor.
    start_ = end_ = arealyx::DrawnPoint({x, y}, context_.Zoom());
    dragging_ = true;
    ShowBand();
}

void ScaleTool::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    if (!(buttons & Qt::LeftButton) || !dragging_) return;
    end_ = arealyx::DrawnPoint({x, y}, context_.Zoom());
    ShowBand();
}

void ScaleTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button != Qt::LeftButton || !dragging_) return;
    // As with the figures, the line ends at the last move, not where the button came up.
    CancelDrag();
    if (OnLineDrawn) OnLineDrawn(start_, end_);
}

void ScaleTool::CancelDrag()
{
    dragging_ = false;
    context_.ShowOverlayLine(std::nullopt);
}

void ScaleTool::ShowBand()
{
    context_.ShowOverlayLine(QLine(start_, end_));
}
