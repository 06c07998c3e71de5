#include "tools/FreehandTools.h"

#include "core/Coordinates.h"

void FreehandTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton || context_.Document().isNull()) return;
    const double zoom = context_.Zoom();
    pen_ = {StrokeColor(), arealyx::PenWidthOnImage(context_.PenWidth(), zoom)};
    last_ = arealyx::DrawnPoint({x, y}, zoom);
    edit_.emplace(context_.Document());
    arealyx::StrokeDot(edit_->Pixels(), last_, pen_);
    NoteStroke(last_, last_);
}

void FreehandTool::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    // Only a stroke this tool began continues: a drag that started elsewhere draws nothing.
    if (!edit_ || !(buttons & Qt::LeftButton)) return;
    const QPoint point = arealyx::DrawnPoint({x, y}, context_.Zoom());
    arealyx::StrokeSegment(edit_->Pixels(), last_, point, pen_);
    NoteStroke(last_, point);
    last_ = point;
}

void FreehandTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button != Qt::LeftButton) return;
    CommitDrag(edit_);
}

void FreehandTool::CancelDrag()
{
    // The picture is about to be replaced: the stroke ends here rather than going on over the
    // restored picture. What it drew so far was never recorded and goes with the old picture.
    edit_.reset();
}

void FreehandTool::NoteStroke(QPoint from, QPoint to)
{
    // The round pen reaches half its width past each end; a pixel more for rounding.
    const int reach = pen_.width / 2 + 2;
    edit_->Note(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach));
}

arealyx::Color PenTool::StrokeColor() const
{
    return context_.PenColor();
}
