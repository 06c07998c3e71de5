#include "tools/HandTool.h"
#include "app/Unit1.h"

#include <QScrollArea>
#include <QScrollBar>

void HandTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton) return;
    form_.State.HandStartX = x;
    form_.State.HandStartY = y;
}

void HandTool::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    if (!(buttons & Qt::LeftButton)) return;
    // The position is relative to the picture, which moves with the scroll position, so the start
    // point is kept for the whole drag. The scroll bars clamp to their range.
    QScrollBar* horizontal = form_.ScrollBox1->horizontalScrollBar();
    QScrollBar* vertical = form_.ScrollBox1->verticalScrollBar();
    horizontal->setValue(horizontal->value() + form_.State.HandStartX - x);
    vertical->setValue(vertical->value() + form_.State.HandStartY - y);
}
