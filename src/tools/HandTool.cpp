#include "tools/HandTool.h"

void HandTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton) return;
    start_ = QPoint(x, y);
}

void HandTool::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    if (!(buttons & Qt::LeftButton)) return;
    // The position is relative to the picture, which moves with the scroll position, so the start
    // point is kept for the whole drag. The scroll bars clamp to their range.
    context_.ScrollBy(start_ - QPoint(x, y));
}
