#include "tools/FigureTools.h"

#include "app/Unit1.h"
#include "core/Coordinates.h"

void FigureTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton || form_.Picture1.isNull()) return;
    const double zoom = form_.State.ZoomFactor();
    width_ = arealyx::PenWidthOnImage(form_.State.CurPenWidth, zoom);
    const QPoint start = arealyx::DrawnPoint({x, y}, zoom);
    form_.State.FigX1 = form_.State.FigX2 = start.x();
    form_.State.FigY1 = form_.State.FigY2 = start.y();
    form_.State.RubberBanding = true;
}

void FigureTool::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    WorkspaceState& state = form_.State;
    if (!(buttons & Qt::LeftButton) || !state.RubberBanding) return;
    Draw(arealyx::PenMode::NotXor); // wipes the previous rubber band
    const QPoint end = arealyx::DrawnPoint({x, y}, state.ZoomFactor());
    state.FigX2 = end.x();
    state.FigY2 = end.y();
    Draw(arealyx::PenMode::NotXor);
    form_.RepaintChangedPixels();
}

void FigureTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button != Qt::LeftButton) return;
    // The figure ends at the last move; the release position is not used. The copy covers the
    // last rubber band pixel for pixel, so only the figure in the pen colour remains.
    if (form_.State.RubberBanding) {
        form_.State.RubberBanding = false;
        Draw(arealyx::PenMode::Copy);
        form_.RepaintChangedPixels();
    }
    form_.RecordSnapshot();
}

void FigureTool::CancelDrag()
{
    // The rubber band is wiped before the picture is replaced, so no stray outline is left in it.
    if (!form_.State.RubberBanding) return;
    Draw(arealyx::PenMode::NotXor);
    form_.State.RubberBanding = false;
    form_.RepaintChangedPixels();
}

void FigureTool::Draw(arealyx::PenMode mode)
{
    const WorkspaceState& state = form_.State;
    const QPoint start(state.FigX1, state.FigY1);
    const QPoint end(state.FigX2, state.FigY2);
    Figure()(form_.Picture1.pixels, start, end, {state.CurPenColor, width_}, mode);
    // The outline stays inside the corners' box widened by the pen; a pixel more for its caps.
    const int reach = width_ / 2 + 2;
    form_.NotePictureChange(QRect(start, end).normalized().adjusted(-reach, -reach, reach, reach));
}
