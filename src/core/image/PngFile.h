#pragma once

#include "core/image/BmpFile.h"
#include "core/image/Picture.h"

#include <QString>

class QIODevice;

namespace arealyx {

// A PNG's picture and its pHYs resolution. The resolution is 0 x 0 when the file has no pHYs
// chunk or states only an aspect ratio (unit unknown).
struct PngContents {
    Picture picture;
    Resolution resolution;
    bool hasResolution = false;
};

// Decodes a PNG with libpng straight into the 32-bit picture: 16-bit samples reduced to 8, grey
// and palette files keep their depth and palette in the file's description, alpha is dropped.
// Throws UserError when the file is unreadable, damaged, cut off or too large to hold; the size
// is checked before any pixel memory is taken.
PngContents ReadPngFile(const QString& path);

// Encodes the picture losslessly: in its own palette depth (1, 4 or 8 bits) when every pixel is
// one of its palette's colours, otherwise as 8-bit RGB; a pHYs chunk in pixels per metre carries
// the resolution unless both values are 0. Throws UserError when the device refuses the bytes.
void WritePngPicture(const Picture& picture, QIODevice& out, int dpiX, int dpiY);

} // namespace arealyx
