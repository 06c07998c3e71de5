#pragma once

#include "core/image/Picture.h"

#include <QString>

class QIODevice;

namespace arealyx {

// Decodes a JPEG file at full size with libjpeg: colour files straight into the 32-bit picture,
// greyscale files as an 8-bit grey-palette picture (grey pixels in the same 32-bit memory).
// Throws UserError with the library's message when the file is unreadable, damaged, cut off,
// or too large to hold; the size is checked before any pixel memory is taken.
Picture ReadJpegPicture(const QString& path);

// Encodes the picture as a baseline colour JPEG of quality 90 whose JFIF header states the
// resolution in dots per inch. Throws UserError when the device refuses the bytes.
void WriteJpegPicture(const Picture& picture, QIODevice& out, int dpiX, int dpiY);

// The 256 grey levels of a greyscale picture's palette.
QList<QRgb> GreyPalette();

} // namespace arealyx
