#include "tools/ZoomTool.h"
#include "app/Unit1.h"
#include "core/Zoom.h"
#include "tools/PictureView.h"

void ZoomTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    WorkspaceState& state = form_.State;
    if (button == Qt::LeftButton)
        state.ZoomPercent = arealyx::ZoomIn(state.ZoomPercent);
    else if (button == Qt::RightButton)
        state.ZoomPercent = arealyx::ZoomOut(state.ZoomPercent);
    form_.Image1->SetZoom(state.ZoomFactor());
    // The ruler scales, and with them the offsets, follow the zoom by the resolution fields' rule.
    form_.SpinEdit1Change();
    form_.SpinEdit2Change();
    form_.SetStatusText(4, form_.ZoomText());
}
