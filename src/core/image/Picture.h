#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

namespace arealyx {

// What the file held: the rules for posterizing and saving depend on it, not on the memory layout.
struct PixelFormat {
    int bitsPerPixel = 24; // 1, 4, 8, 16, 24 or 32
    QList<QRgb> palette;   // the colour table of a palette picture (8 bits per pixel or fewer)

    bool isPalette() const { return bitsPerPixel <= 8; }
};

// The working picture: always 32 bits per pixel in memory (QImage::Format_RGB32), whatever the file
// held.
struct Picture {
    QImage pixels;
    PixelFormat format;

    bool isNull() const { return pixels.isNull(); }
    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }
};

} // namespace arealyx
