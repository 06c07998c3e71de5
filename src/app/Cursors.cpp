#include "app/Cursors.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 32;

// Turns a drawing (opaque pixels are the shape) into a monochrome cursor: the shape in black with a
// one-pixel white rim, so it stays visible on dark and light pictures alike.
QCursor MonochromeCursor(const QImage& shape)
{
    QImage bits(kSize, kSize, QImage::Format_Mono);
    QImage mask(kSize, kSize, QImage::Format_Mono);
    // Index 1 is black: QBitmap reads black as a set bit.
    for (QImage* plane : {&bits, &mask}) {
        plane->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        plane->fill(0);
    }
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && qAlpha(shape.pixel(x, y)) > 127;
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (opaque(x, y)) {
                bits.setPixel(x, y, 1); // Qt's cursor bitmaps: 1 is black where the mask is set
                mask.setPixel(x, y, 1);
            } else if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) ||
                       opaque(x, y + 1)) {
                mask.setPixel(x, y, 1); // white rim
            }
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 0, 0);
}

QImage Canvas()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QCursor CursorTable::Get(int number) const
{
    if (number == crHandPoint) return QCursor(Qt::PointingHandCursor);
    const auto it = cursors_.find(number);
    return it == cursors_.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

QCursor MakePenCursor(int discDiameter)
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, 9, 18, 9);
    p.drawLine(9, 0, 9, 18);
    if (discDiameter > 1) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const double r = discDiameter / 2.0;
        p.drawEllipse(QRectF(9.5 - r, 9.5 - r, discDiameter, discDiameter));
    }
    p.end();
    return MonochromeCursor(image);
}

QCursor MakeBucketCursor()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    // A tilted pail pouring to the left; the paint runs down to the drip at (2, 15).
    QPainterPath pail;
    pail.moveTo(8, 6);
    pail.lineTo(18, 2);
    pail.lineTo(24, 14);
    pail.lineTo(14, 18);
    pail.closeSubpath();
    p.drawPath(pail);
    p.drawLine(18, 2, 22, 0); // handle
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(8, 6), QPoint(3, 8), QPoint(2, 13), QPoint(5, 9)}));
    p.drawRect(2, 13, 0, 2); // the drip ends exactly at (2, 15)
    p.end();
    return MonochromeCursor(image);
}

QCursor MakeZoomCursor()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRect(1, 1, 13, 13));
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(13, 13, 20, 20);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(5, 7, 10, 7); // plus sign
    p.drawLine(7, 5, 7, 10);
    p.end();
    return MonochromeCursor(image);
}

void RegisterProgramCursors(CursorTable& table)
{
    for (int width : {1, 3, 5, 7, 9, 15})
        table.Register(width, MakePenCursor(width));
    table.Register(crBrush, MakeBucketCursor());
    table.Register(crZoom, MakeZoomCursor());
}
