#pragma once

#include "core/Color.h"
#include "core/detect/FillDoubt.h"
#include "core/measure/FloodFill.h"

#include <QLine>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <optional>

namespace arealyx {
class PictureDocument;
}

// What a tool on the picture may use, and nothing more of the window: the picture document, the
// two colours, the pen width, the fill mode, and the view's zoom, scrolling and overlay line.
class ToolContext {
public:
    virtual ~ToolContext() = default;

    virtual arealyx::PictureDocument& Document() = 0;
    virtual arealyx::Color PenColor() const = 0;
    virtual arealyx::Color FillColor() const = 0;
    // The width button that is down, in screen pixels at the current zoom.
    virtual int PenWidth() const = 0;
    virtual arealyx::FillType FillMode() const = 0;

    // The zoom factor of the moment: positions arrive in displayed pixels.
    virtual double Zoom() const = 0;
    virtual int ZoomPercent() const = 0;
    // Shows the picture at another zoom level, as the zoom commands do.
    virtual void ApplyZoom(int percent) = 0;
    // Scrolls the visible part of the picture by this many displayed pixels (clamped).
    virtual void ScrollBy(QPoint displayed) = 0;
    // A line over the picture, never in its pixels (picture pixels); nullopt takes it away.
    virtual void ShowOverlayLine(std::optional<QLine> line) = 0;
    // The polygon being placed, over the picture (picture pixel coordinates), with a rubber line
    // from its last vertex to `pointer`; no vertices takes it away.
    virtual void ShowOpenPolygon(QList<QPointF> vertices, std::optional<QPointF> pointer) = 0;
    // Says in the status line why the fill just made is probably not the figure meant (nullopt:
    // nothing to say) after it painted `paintedPixels` pixels.
    virtual void ReportFill(std::optional<arealyx::FillDoubt> doubt,
                            std::int64_t paintedPixels) = 0;
};
