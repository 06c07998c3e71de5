#pragma once

#include "core/measure/Polygon.h"
#include "tools/Tool.h"

#include <QList>
#include <QPointF>
#include <functional>
#include <optional>

// Places a polygon over the picture, never into it: each left click adds a vertex (snapped to
// the nearest ink corner within a few screen pixels unless Alt is held), Backspace takes the
// last one back, a double click or Enter closes it (three vertices at least), Escape drops it.
// Closed with Ctrl held, it is a cut-out, subtracted from the smallest polygon holding it.
// Zooming and scrolling leave the open polygon as it is: it is kept in picture coordinates.
class PolygonTool : public Tool {
public:
    using Tool::Tool;

    // How near an ink corner a click must be to land on it, in screen pixels at any zoom.
    static constexpr double kSnapScreenPixels = 6;
    static constexpr Qt::KeyboardModifier kCutOutModifier = Qt::ControlModifier;
    // Shift too: many window managers take Alt with a click for moving windows.
    static constexpr Qt::KeyboardModifiers kNoSnapModifiers = Qt::AltModifier | Qt::ShiftModifier;

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) override;
    bool MouseDoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                          int y) override;
    bool KeyDown(int key, Qt::KeyboardModifiers shift) override;
    // Drops the open polygon: the picture it was placed on is about to change.
    void CancelDrag() override;
    bool Dragging() const override { return !vertices_.isEmpty(); }

    // The vertices placed so far, in picture pixel coordinates.
    const QList<QPointF>& OpenVertices() const { return vertices_; }

    // The polygon was closed; returns false when it cannot be taken (its sides cross, or a
    // cut-out lies in no polygon, crosses one's side or overlaps another cut-out), and it then
    // stays open for another try.
    std::function<bool(const arealyx::PlacedPolygon& polygon)> OnClosed;
    // A vertex was added or taken back, or the open polygon was dropped.
    std::function<void()> OnOpenChanged;

private:
    // Where a click at displayed (x, y) puts a vertex.
    QPointF VertexAt(int x, int y, Qt::KeyboardModifiers shift) const;
    // Closes the open polygon when it has three vertices; whether it was taken.
    bool Close(Qt::KeyboardModifiers shift);
    void Drop();
    void Show();

    QList<QPointF> vertices_;
    std::optional<QPointF> pointer_; // where the rubber line ends, in picture coordinates
};
