#include "tools/ZoomTool.h"
#include "app/Unit1.h"
#include "core/Zoom.h"

void ZoomTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    int percent = form_.State.ZoomPercent;
    if (button == Qt::LeftButton)
        percent = arealyx::ZoomIn(percent);
    else if (button == Qt::RightButton)
        percent = arealyx::ZoomOut(percent);
    form_.ApplyZoom(percent);
}
