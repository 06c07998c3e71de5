#pragma once

#include "core/image/Picture.h"

#include <QIODevice>
#include <QString>
#include <cstdint>

namespace arealyx {

// What the header of a PBM, PGM or PPM file states.
struct PnmHeader {
    char kind = 0; // '1' to '6', the digit after the P
    std::int64_t width = 0;
    std::int64_t height = 0;
    int maxValue = 1; // of a sample; 1 for the bilevel kinds
};

// Reads the header from the device's start; throws UserError naming fileName when it is not one
// or states no usable size or maximum sample value (the size is not held against any limit).
PnmHeader ReadPnmHeader(QIODevice& device, const QString& fileName);

// Decodes a PBM, PGM or PPM file (P1 to P6, plain or raw, samples up to 16 bits reduced to 8)
// into the 32-bit picture. The kind carries no resolution. Throws UserError when the file is
// unreadable, damaged, cut off or too large to hold; the size is checked before the pixels are
// read.
Picture ReadPnmPicture(const QString& path);

} // namespace arealyx
