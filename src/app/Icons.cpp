/*
 * Paints the icons of the menu items, tool buttons and pen-width squares in code. Both public
 * functions follow the same path: a clear square pixmap, an antialiased painter on it, the
 * drawing, then the finished pixmap wrapped in a QIcon. All coordinates are written for a square
 * of kSize pixels, so changing that constant alone would leave the glyphs at their old size, while
 * the pen dot would stay centred.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 20;

QPixmap Blank()
{
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap holds undefined pixels, so without this fill the area around a glyph could
    // show garbage.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void DrawGlyph(QPainter& p, Glyph glyph)
{
    // The shared outline; a case that needs another colour or thickness replaces the pen before
    // drawing. The brush starts as Qt's default, none, so Line, Rect and Ellipse stay unfilled.
    const QPen outline(QColor(40, 40, 40), 1.4);
    p.setPen(outline);
    switch (glyph) {
    case Glyph::Open:
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(8, 5), QPointF(10, 7), QPointF(18, 7),
                                 QPointF(18, 16), QPointF(2, 16)}));
        break;
    case Glyph::Save:
        p.setBrush(QColor(70, 110, 190));
        p.drawRect(QRectF(3, 3, 14, 14));
        // Painted after the blue body, since later shapes cover earlier ones.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 8, 5));
        break;
    case Glyph::Scan:
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(2, 9, 16, 7));
        p.setPen(QPen(QColor(0, 160, 0), 2));
        p.drawLine(QPointF(4, 12), QPointF(16, 12));
        break;
    case Glyph::Calc:
        p.setBrush(QColor(0, 220, 0));
        p.drawEllipse(QRectF(3, 3, 14, 14));
        p.setPen(QPen(Qt::black, 1.6));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
        break;
    case Glyph::Hand:
        p.setBrush(QColor(250, 220, 180));
        p.drawRoundedRect(QRectF(5, 8, 10, 10), 3, 3);
        // Four fingers 2.5 wide fill the palm's width: x runs 5, 7.5, 10, 12.5 and ends at 15. The
        // outer two start at y 5, the inner two at 3, and all reach past the palm's top at 8, so
        // no gap shows.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(5 + i * 2.5, 3 + (i == 0 || i == 3 ? 2 : 0), 2.5, 7), 1, 1);
        break;
    case Glyph::Brush:
        p.setBrush(QColor(180, 180, 190));
        p.drawPolygon(QPolygonF({QPointF(7, 5), QPointF(15, 3), QPointF(18, 12), QPointF(10, 15)}));
        p.setBrush(QColor(0, 220, 0));
        p.drawPolygon(QPolygonF({QPointF(7, 5), QPointF(3, 8), QPointF(3, 16), QPointF(5, 9)}));
        break;
    case Glyph::Pen:
        p.setBrush(QColor(250, 200, 60));
        p.drawPolygon(QPolygonF(
            {QPointF(3, 17), QPointF(5, 12), QPointF(14, 3), QPointF(17, 6), QPointF(8, 15)}));
        break;
    case Glyph::Line:
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
        break;
    case Glyph::Rect:
        p.setPen(QPen(Qt::black, 1.6));
        p.drawRect(QRectF(3, 5, 14, 10));
        break;
    case Glyph::Ellipse:
        p.setPen(QPen(Qt::black, 1.6));
        p.drawEllipse(QRectF(2, 5, 16, 10));
        break;
    case Glyph::Eraser:
        p.setBrush(QColor(240, 130, 150));
        p.drawPolygon(
            QPolygonF({QPointF(2, 13), QPointF(10, 5), QPointF(17, 10), QPointF(10, 17)}));
        break;
    case Glyph::Zoom:
        p.setPen(QPen(Qt::black, 1.6));
        p.setBrush(QColor(210, 230, 250));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.setPen(QPen(Qt::black, 2.6));
        // The lens has centre 8,8 and radius 5, so its rim crosses the diagonal near 11.5;
        // starting at 12 the thick handle touches it.
        p.drawLine(QPointF(12, 12), QPointF(17, 17));
        break;
    case Glyph::Surface:
        p.setBrush(QColor(0, 220, 0));
        p.drawRect(QRectF(3, 3, 14, 14));
        break;
    case Glyph::Border:
        p.setPen(QPen(Qt::black, 2.5));
        p.setBrush(QColor(0, 220, 0));
        p.drawEllipse(QRectF(3, 3, 14, 14));
        break;
    case Glyph::Polygon: {
        // A room's outline with its corners marked, as the tool places them.
        const QPolygonF outline(
            {QPointF(3, 4), QPointF(14, 3), QPointF(17, 11), QPointF(10, 17), QPointF(3, 13)});
        p.setPen(QPen(QColor(0, 60, 200), 1.4));
        // The alpha of 70 lets the button's background show through the fill.
        p.setBrush(QColor(30, 110, 255, 70));
        p.drawPolygon(outline);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        // Each mark is centred on its corner: for (3, 4) the square runs from 1.5, 2.5 to 4.5,
        // 5.5.
        for (const QPointF& corner : outline)
            p.drawRect(QRectF(corner.x() - 1.5, corner.y() - 1.5, 3, 3));
        break;
    }
    }
}

} // namespace

QIcon GlyphIcon(Glyph glyph)
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlyph(p, glyph);
    // Painting has to finish before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

QIcon PenWidthIcon(int width)
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The dot is one pixel wider than the pen and stops growing at width 15: width 1 gives 2,
    // widths 15 and 40 both give 16, which leaves a margin of 2 on each side.
    const double d = std::min(width, 15) + 1.0;
    p.drawEllipse(QRectF((kSize - d) / 2, (kSize - d) / 2, d, d));
    p.end();
    return QIcon(pixmap);
}
