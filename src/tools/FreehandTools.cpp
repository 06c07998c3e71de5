#include "tools/FreehandTools.h"

#include "app/Unit1.h"
#include "core/Coordinates.h"

void FreehandTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton || form_.Picture1.isNull()) return;
    const double zoom = form_.State.ZoomFactor();
    pen_ = {StrokeColor(), arealyx::PenWidthOnImage(form_.State.CurPenWidth, zoom)};
    last_ = arealyx::DrawnPoint({x, y}, zoom);
    stroking_ = true;
    arealyx::StrokeDot(form_.Picture1.pixels, last_, pen_);
    NoteStroke(last_, last_);
    form_.RepaintChangedPixels();
}

void FreehandTool::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    // Only a stroke this tool began continues: a drag that started elsewhere draws nothing.
    if (!stroking_ || !(buttons & Qt::LeftButton)) return;
    const QPoint point = arealyx::DrawnPoint({x, y}, form_.State.ZoomFactor());
    arealyx::StrokeSegment(form_.Picture1.pixels, last_, point, pen_);
    NoteStroke(last_, point);
    last_ = point;
    form_.RepaintChangedPixels();
}

void FreehandTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button != Qt::LeftButton) return;
    stroking_ = false;
    form_.RecordSnapshot();
}

void FreehandTool::CancelDrag()
{
    // The picture is about to be replaced: the stroke ends here rather than going on over the
    // restored picture. What it drew so far was never recorded and goes with the old picture.
    stroking_ = false;
}

void FreehandTool::NoteStroke(QPoint from, QPoint to)
{
    // The round pen reaches half its width past each end; a pixel more for rounding.
    const int reach = pen_.width / 2 + 2;
    form_.NotePictureChange(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach));
}

arealyx::Color PenTool::StrokeColor() const
{
    return form_.State.CurPenColor;
}
