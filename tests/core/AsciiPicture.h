/*
 * Converts between rows of characters and QImage pixels, so a picture can be both built from and
 * compared as text. Both directions rely on ColorOf, which keeps them in step.
 */
#pragma once

#include "core/Color.h"

#include <QImage>
#include <QStringList>

// Small pictures written as text, one character per pixel:
// '.' white, '#' black, 'r' red, 'g' lime, 'b' blue.
namespace ascii {

inline arealyx::Color ColorOf(QChar c)
{
    switch (c.toLatin1()) {
    case '#':
        return arealyx::kBlack;
    case 'r':
        // Red sits in the low byte here, the reverse of QRgb.
        return 0x0000FF;
    case 'g':
        return arealyx::kLime;
    case 'b':
        return 0xFF0000;
    default:
        return arealyx::kWhite;
    }
}

inline QChar CharOf(QRgb rgb)
{
    // Alpha is forced to opaque, so only the colour decides the match.
    for (QChar c : QStringLiteral(".#rgb"))
        if (arealyx::ColorToRgb(ColorOf(c)) == (rgb | 0xFF000000)) return c;
    return QLatin1Char('?');
}

inline QImage Picture(const QStringList& rows)
{
    // The first row sets the width, so no later row may be shorter; value(0) makes an empty list a
    // 0 x 0 image.
    QImage image(int(rows.value(0).size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, arealyx::ColorToRgb(ColorOf(rows[y][x])));
    return image;
}

inline QStringList Art(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += CharOf(image.pixel(x, y));
        rows << row;
    }
    return rows;
}

} // namespace ascii
