#include "tools/PolygonTool.h"

#include <cmath>

void PolygonTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton || context_.Document().isNull()) return;
    const QPointF vertex = VertexAt(x, y, shift);
    // A second click on the same point adds nothing: the polygon would get a side of length 0.
    if (!vertices_.isEmpty() && vertices_.constLast() == vertex) return;
    vertices_ << vertex;
    pointer_ = vertex;
    Show();
    if (OnOpenChanged) OnOpenChanged();
}

void PolygonTool::MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)
{
    if (vertices_.isEmpty()) return;
    const double zoom = context_.Zoom();
    if (zoom <= 0) return;
    pointer_ = QPointF(x, y) / zoom;
    Show();
}

bool PolygonTool::MouseDoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int)
{
    if (button != Qt::LeftButton) return false;
    // The first click of the pair placed the last vertex; the second one closes.
    Close(shift);
    return true;
}

bool PolygonTool::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (vertices_.isEmpty()) return false;
    switch (key) {
    case Qt::Key_Backspace:
        vertices_.removeLast();
        Show();
        if (OnOpenChanged) OnOpenChanged();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Close(shift);
        return true;
    case Qt::Key_Escape:
        Drop();
        return true;
    default:
        return false;
    }
}

void PolygonTool::CancelDrag()
{
    if (!vertices_.isEmpty()) Drop();
}

QPointF PolygonTool::VertexAt(int x, int y, Qt::KeyboardModifiers shift) const
{
    const double zoom = context_.Zoom();
    const QPointF at = QPointF(x, y) / (zoom > 0 ? zoom : 1.0);
    if (shift & kNoSnapModifiers) return at;
    // The same few screen pixels at every zoom: many picture pixels reduced, a fraction enlarged.
    const std::optional<QPoint> corner = arealyx::SnapToInkCorner(
        context_.Document().picture().pixels, at, kSnapScreenPixels / (zoom > 0 ? zoom : 1.0));
    return corner ? QPointF(*corner) : at;
}

bool PolygonTool::Close(Qt::KeyboardModifiers shift)
{
    if (vertices_.size() < 3) return false;
    arealyx::PlacedPolygon polygon{vertices_, bool(shift & kCutOutModifier)};
    // Vertices on one line enclose nothing: kept open for a better one. A bow tie's loops cancel
    // to nothing too, but the window says why that one is refused.
    if (arealyx::ShoelaceArea(polygon.vertices) <= 0 && !arealyx::CrossesItself(polygon.vertices))
        return false;
    if (OnClosed && !OnClosed(polygon)) return false;
    Drop();
    return true;
}

void PolygonTool::Drop()
{
    vertices_.clear();
    pointer_.reset();
    Show();
    if (OnOpenChanged) OnOpenChanged();
}

void PolygonTool::Show()
{
    context_.ShowOpenPolygon(vertices_, pointer_);
}
