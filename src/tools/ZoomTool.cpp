#include "tools/ZoomTool.h"
#include "app/Unit1.h"
#include "core/Zoom.h"
#include "tools/PictureView.h"

void ZoomTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    WorkspaceState& state = form_.State;
    if (button == Qt::LeftButton)
        state.ZoomFactor = arealyx::ZoomIn(state.ZoomFactor);
    else if (button == Qt::RightButton)
        state.ZoomFactor = arealyx::ZoomOut(state.ZoomFactor);
    form_.Image1->SetZoom(state.ZoomFactor);
    // The ruler scales follow the zoom by the same rule as the resolution fields.
    form_.SpinEdit1Change();
    form_.SpinEdit2Change();
    form_.SetStatusText(4, form_.ZoomText());
}
