#pragma once

#include "core/image/BmpFile.h"
#include "core/image/Picture.h"

#include <QString>

namespace arealyx {

// A TIFF's first page and its resolution tags. The resolution is 0 x 0 when the file has no
// XResolution/YResolution or its ResolutionUnit is neither inch nor centimetre.
struct TiffContents {
    Picture picture;
    Resolution resolution;
    bool hasResolution = false;
};

// Decodes the first page of a TIFF with libtiff (any photometric, 1 to 16 bits per sample, strips
// or tiles, the compressions libtiff knows) into the 32-bit picture. Throws UserError with
// libtiff's message when the file is unreadable, damaged, cut off or too large to hold; the size
// is checked before any pixel memory is taken.
TiffContents ReadTiffFile(const QString& path);

} // namespace arealyx
