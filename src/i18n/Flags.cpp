/*
 * Paints small language flags on a transparent square. FlagPixmap checks the index, chooses the
 * drawing by the language's code, lets UnionFlag or Stripes fill a 3:2 field and then draws the
 * frame over it. FlagIcon wraps that picture at the default size. Nothing is cached, so each call
 * paints afresh.
 */
#include "i18n/Flags.h"

#include "core/i18n/Languages.h"

#include <QPainter>

namespace {

// Equal stripes across (horizontal) or down (vertical) the flag's field.
void Stripes(QPainter& p, const QRectF& field, std::initializer_list<QColor> colours, bool vertical)
{
    // A field 10.67 high with three colours gives stripes of about 3.56.
    const double step = (vertical ? field.width() : field.height()) / double(colours.size());
    int i = 0;
    for (const QColor& colour : colours) {
        const QRectF stripe =
            vertical ? QRectF(field.left() + i * step, field.top(), step, field.height())
                     : QRectF(field.left(), field.top() + i * step, field.width(), step);
        p.fillRect(stripe, colour);
        ++i;
    }
}

// A blue field with the white-edged red diagonals and cross of a union flag.
void UnionFlag(QPainter& p, const QRectF& field)
{
    const QColor blue(1, 33, 105), red(200, 16, 46);
    p.fillRect(field, blue);
    p.save();
    // The thick diagonals end in the corners and would spill over the field's edge. The restore at
    // the end lifts this clip again, so the frame drawn later is whole.
    p.setClipRect(field);
    // All widths scale with the field: at a height of 10.67 u is 1.07, so the white bars are about
    // 3.6 wide and the red ones 2.1.
    const double u = field.height() / 10.0;
    p.setPen(QPen(Qt::white, 2 * u));
    p.drawLine(field.topLeft(), field.bottomRight());
    p.drawLine(field.bottomLeft(), field.topRight());
    p.setPen(QPen(red, 0.8 * u));
    p.drawLine(field.topLeft(), field.bottomRight());
    p.drawLine(field.bottomLeft(), field.topRight());
    const QPointF centre = field.center();
    // Both white bars come before either red one; otherwise the second white bar would cut through
    // the first red bar.
    p.fillRect(QRectF(field.left(), centre.y() - 1.7 * u, field.width(), 3.4 * u), Qt::white);
    p.fillRect(QRectF(centre.x() - 1.7 * u, field.top(), 3.4 * u, field.height()), Qt::white);
    p.fillRect(QRectF(field.left(), centre.y() - u, field.width(), 2 * u), red);
    p.fillRect(QRectF(centre.x() - u, field.top(), 2 * u, field.height()), red);
    p.restore();
}

} // namespace

QPixmap FlagPixmap(int languageIndex, int size)
{
    if (languageIndex < 0 || languageIndex >= arealyx::kLanguageCount) return QPixmap();
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A 3:2 field centred in the square, with a thin frame so white stripes stay visible.
    const double height = size * 2.0 / 3.0;
    // For size 16 the field runs from 0.5 to 15.5 across and starts 2.67 down. The half-pixel
    // inset keeps the sides of the one-pixel frame inside the picture.
    const QRectF field(0.5, (size - height) / 2.0, size - 1.0, height);
    const QString code = QString::fromLatin1(arealyx::kLanguages[languageIndex].code);
    // A code without a branch here would get the frame alone around an empty field.
    if (code == QLatin1String("eng"))
        UnionFlag(p, field);
    else if (code == QLatin1String("rus"))
        Stripes(p, field, {Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)}, false);
    else if (code == QLatin1String("ukr"))
        Stripes(p, field, {QColor(0, 87, 183), QColor(255, 215, 0)}, false);
    else if (code == QLatin1String("ger"))
        Stripes(p, field, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false);
    else if (code == QLatin1String("fra"))
        Stripes(p, field, {QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}, true);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(field);
    p.end();
    return pixmap;
}

QIcon FlagIcon(int languageIndex)
{
    const QPixmap pixmap = FlagPixmap(languageIndex);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}
