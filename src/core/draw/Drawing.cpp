#include "core/draw/Drawing.h"

#include "core/Coordinates.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace arealyx {

namespace {

// Wide strokes are centred on pixel centres, so an odd width spreads evenly on both sides of the
// pixel; one-pixel lines already set the pixel at their integer coordinates.
void BeginStroke(QPainter& painter, DrawingPen pen, PenMode mode)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Round ends and joins, like the disc of the cursor that shows the pen.
    painter.setPen(QPen(QColor::fromRgb(ColorToRgb(pen.color)), pen.width, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (mode == PenMode::NotXor)
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    if (pen.width > 1) painter.translate(0.5, 0.5);
}

} // namespace

QPoint DrawnPoint(QPoint displayed, double zoomFactor)
{
    const int tip = TipOffset(zoomFactor);
    return PointerToPixel(displayed, zoomFactor) + QPoint(tip, tip);
}

QPainterPath LinePath(QPoint start, QPoint end)
{
    QPainterPath path;
    if (start == end) return path;
    path.moveTo(start);
    path.lineTo(end);
    return path;
}

QPainterPath RectanglePath(QPoint start, QPoint end)
{
    QPainterPath path;
    if (start == end) return path;
    path.moveTo(start);
    path.lineTo(end.x(), start.y());
    path.lineTo(end);
    path.lineTo(start.x(), end.y());
    path.lineTo(start);
    return path;
}

QPainterPath EllipsePath(QPoint start, QPoint end)
{
    QPainterPath path;
    if (start == end) return path;
    path.addEllipse(QRectF(QPointF(std::min(start.x(), end.x()), std::min(start.y(), end.y())),
                           QPointF(std::max(start.x(), end.x()), std::max(start.y(), end.y()))));
    return path;
}

void StrokePath(QImage& picture, const QPainterPath& path, DrawingPen pen, PenMode mode)
{
    if (picture.isNull() || path.isEmpty()) return;
    // One path per pass: in not-xor mode separate lines would cancel where they meet.
    QPainter painter(&picture);
    BeginStroke(painter, pen, mode);
    painter.drawPath(path);
}

void StrokeLine(QImage& picture, QPoint start, QPoint end, DrawingPen pen, PenMode mode)
{
    // The painter sets both end pixels of a one-pixel line, and which one a flat cap drops depends
    // on the direction it draws in; putting the end pixel back leaves out exactly that pixel.
    const bool leaveOutEnd = pen.width <= 1 && start != end && picture.rect().contains(end);
    const QRgb endPixel = leaveOutEnd ? picture.pixel(end) : 0;
    StrokePath(picture, LinePath(start, end), pen, mode);
    if (leaveOutEnd) picture.setPixel(end, endPixel);
}

void StrokeRectangle(QImage& picture, QPoint start, QPoint end, DrawingPen pen, PenMode mode)
{
    StrokePath(picture, RectanglePath(start, end), pen, mode);
}

void StrokeEllipse(QImage& picture, QPoint start, QPoint end, DrawingPen pen, PenMode mode)
{
    StrokePath(picture, EllipsePath(start, end), pen, mode);
}

void StrokeDot(QImage& picture, QPoint point, DrawingPen pen)
{
    if (picture.isNull()) return;
    QPainter painter(&picture);
    BeginStroke(painter, pen, PenMode::Copy);
    painter.drawPoint(point);
}

void StrokeSegment(QImage& picture, QPoint from, QPoint to, DrawingPen pen)
{
    if (picture.isNull()) return;
    QPainter painter(&picture);
    BeginStroke(painter, pen, PenMode::Copy);
    painter.drawLine(from, to);
}

} // namespace arealyx
