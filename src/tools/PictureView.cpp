#include "tools/PictureView.h"

#include "core/Rounding.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureView::SetPicture(const QImage* picture)
{
    picture_ = picture;
    numbers_.clear();
    SetZoom(zoom_);
}

void PictureView::SetZoom(double zoomFactor)
{
    zoom_ = zoomFactor > 0 ? zoomFactor : 1.0;
    if (picture_ != nullptr) {
        setFixedSize(arealyx::RoundInt(picture_->width() * zoom_),
                     arealyx::RoundInt(picture_->height() * zoom_));
    }
    update();
}

void PictureView::SetOverlayLine(std::optional<QLine> line)
{
    const QRect before = OverlayBounds();
    overlay_ = line;
    update(before.united(OverlayBounds()));
}

void PictureView::SetFigureNumbers(QList<QPointF> centres)
{
    numbers_ = std::move(centres);
    update();
}

QFont PictureView::NumberFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

QRect PictureView::FigureNumberRect(int index) const
{
    return FigureNumberRect(index, QFontMetrics(NumberFont()));
}

QRect PictureView::FigureNumberRect(int index, const QFontMetrics& metrics) const
{
    const QString text = QString::number(index + 1);
    const QSize size(metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    const QPointF centre = numbers_.at(index) * zoom_;
    return QRect(QPoint(int(std::lround(centre.x() - size.width() / 2.0)),
                        int(std::lround(centre.y() - size.height() / 2.0))),
                 size);
}

QRect PictureView::OverlayBounds() const
{
    if (!overlay_) return {};
    const QPointF a = (QPointF(overlay_->p1()) + QPointF(0.5, 0.5)) * zoom_;
    const QPointF b = (QPointF(overlay_->p2()) + QPointF(0.5, 0.5)) * zoom_;
    // Wide enough for the pen and the end marks on both sides.
    return QRectF(a, b).normalized().toAlignedRect().adjusted(-6, -6, 6, 6);
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (picture_ == nullptr || picture_->isNull()) {
        painter.fillRect(exposed, palette().window());
        return;
    }
    // Only the picture pixels under the exposed rectangle are scaled, one source pixel wider on
    // each side so that partly covered pixels are drawn too.
    const int x0 = std::max(0, static_cast<int>(std::floor(exposed.left() / zoom_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(exposed.top() / zoom_)));
    const int x1 =
        std::min(picture_->width(), static_cast<int>(std::ceil((exposed.right() + 1) / zoom_)) + 1);
    const int y1 = std::min(picture_->height(),
                            static_cast<int>(std::ceil((exposed.bottom() + 1) / zoom_)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(exposed);
    const QRectF target(x0 * zoom_, y0 * zoom_, (x1 - x0) * zoom_, (y1 - y0) * zoom_);
    painter.drawImage(target, *picture_, QRectF(x0, y0, x1 - x0, y1 - y0));
    if (!numbers_.isEmpty()) {
        // Dark digits on a light label read on any drawing; the label keeps the zoom's size.
        const QFont font = NumberFont();
        const QFontMetrics metrics(font); // once a paint, not once a label
        painter.setFont(font);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0, 0, 128), 1));
        painter.setBrush(QColor(255, 255, 224, 230));
        for (int i = 0; i < numbers_.size(); ++i) {
            const QRect label = FigureNumberRect(i, metrics);
            if (!label.intersects(exposed)) continue;
            painter.drawRoundedRect(QRectF(label).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            painter.drawText(label, Qt::AlignCenter, QString::number(i + 1));
        }
        painter.setBrush(Qt::NoBrush);
    }
    if (overlay_) {
        // Black under white dashes reads on any drawing, dark or light.
        const QPointF a = (QPointF(overlay_->p1()) + QPointF(0.5, 0.5)) * zoom_;
        const QPointF b = (QPointF(overlay_->p2()) + QPointF(0.5, 0.5)) * zoom_;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(a, b);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawLine(a, b);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        for (const QPointF& end : {a, b})
            painter.drawEllipse(end, 3, 3);
    }
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown) {
        const QPoint p = event->position().toPoint();
        OnMouseDown(event->button(), event->buttons(), event->modifiers(), p.x(), p.y());
    }
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove) {
        const QPoint p = event->position().toPoint();
        OnMouseMove(Qt::NoButton, event->buttons(), event->modifiers(), p.x(), p.y());
    }
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp) {
        const QPoint p = event->position().toPoint();
        OnMouseUp(event->button(), event->buttons(), event->modifiers(), p.x(), p.y());
    }
}

void PictureView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (OnZoomWheel) {
            // A wheel notch is 120; smooth wheels and touchpads send parts of one, summed to a
            // step.
            wheelRemainder_ += event->angleDelta().y();
            const int steps = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
            wheelRemainder_ -= steps * QWheelEvent::DefaultDeltasPerStep;
            if (steps != 0) OnZoomWheel(steps, event->position());
        }
        event->accept();
        return;
    }
    if (parentWidget() == nullptr) {
        event->ignore();
        return;
    }
    // The scroll area scrolls; Shift + wheel goes sideways as in other desktop programs, where
    // Qt's scroll area would page up and down instead.
    const bool sideways = event->modifiers() == Qt::ShiftModifier && event->angleDelta().x() == 0;
    QWheelEvent scroll(mapToParent(event->position()), event->globalPosition(),
                       sideways ? event->pixelDelta().transposed() : event->pixelDelta(),
                       sideways ? event->angleDelta().transposed() : event->angleDelta(),
                       event->buttons(), sideways ? Qt::NoModifier : event->modifiers(),
                       event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(parentWidget(), &scroll);
    event->setAccepted(scroll.isAccepted());
}
