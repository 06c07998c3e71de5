#pragma once

#include "core/image/Picture.h"

#include <QString>

namespace arealyx {

// Decodes a PBM, PGM or PPM file (P1 to P6, plain or raw, samples up to 16 bits reduced to 8)
// into the 32-bit picture. The kind carries no resolution. Throws UserError when the file is
// unreadable, damaged, cut off or too large to hold; the size is checked before the pixels are
// read.
Picture ReadPnmPicture(const QString& path);

} // namespace arealyx
