/*
 * Paints a small square in the stored colour and reports mouse presses as a signal.
 */
#include "app/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(Look look, QWidget* parent) : QWidget(parent), look_(look)
{
    setFixedSize(25, 25);
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::SetColor(const QColor& color)
{
    color_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    if (look_ == Look::Outline) {
        painter.fillRect(all, color_);
        // Insetting 25 x 25 by 6 on each side leaves a 13 x 13 middle.
        painter.fillRect(all.adjusted(6, 6, -6, -6), palette().button());
    } else {
        painter.fillRect(all, color_);
        painter.setPen(QColor(128, 128, 128));
        // A one-pixel outline reaches one pixel past the given size, so 24 x 24 fits the widget.
        painter.drawRect(all.adjusted(0, 0, -1, -1));
    }
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button());
}
