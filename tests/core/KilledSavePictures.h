#pragma once

#include "core/image/Picture.h"

// The two pictures the killed-save test and its saving child take turns writing: big enough that
// a save takes many writes, different in every chunk, and the same in both processes.
inline arealyx::Picture KilledSavePicture(int which)
{
    arealyx::Picture picture;
    picture.pixels = QImage(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.pixels.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = which == 0 ? qRgb(x & 255, y & 255, (x + y) & 255)
                                : qRgb((y * 3) & 255, (x * 5) & 255, (x ^ y) & 255);
    }
    return picture;
}
