#include "icon/AppIcon.h"

#include <QPainter>
#include <QPainterPath>

QImage DrawAppIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0); // drawn on a 64-unit square

    // The sheet, with a fold at its top right corner.
    QPainterPath sheet;
    sheet.moveTo(10, 4);
    sheet.lineTo(44, 4);
    sheet.lineTo(56, 16);
    sheet.lineTo(56, 60);
    sheet.lineTo(10, 60);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(215, 215, 215));
    p.drawPolygon(QPolygonF({QPointF(44, 4), QPointF(44, 16), QPointF(56, 16)}));

    // The measured figure: a closed contour flooded with the fill colour.
    QPainterPath figure;
    figure.moveTo(18, 40);
    figure.cubicTo(14, 26, 26, 18, 34, 24);
    figure.cubicTo(40, 16, 52, 26, 46, 36);
    figure.cubicTo(52, 46, 40, 56, 32, 50);
    figure.cubicTo(24, 56, 20, 48, 18, 40);
    p.setPen(QPen(Qt::black, 2.5));
    p.setBrush(QColor(0, 255, 0));
    p.drawPath(figure);
    return icon;
}
