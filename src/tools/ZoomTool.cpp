/*
 * Turns a press into a zoom percent for the context; other buttons pass the present one on
 * unchanged.
 */
#include "tools/ZoomTool.h"

#include "core/Zoom.h"

void ZoomTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    int percent = context_.ZoomPercent();
    if (button == Qt::LeftButton)
        percent = arealyx::ZoomIn(percent);
    else if (button == Qt::RightButton)
        percent = arealyx::ZoomOut(percent);
    context_.ApplyZoom(percent);
}
