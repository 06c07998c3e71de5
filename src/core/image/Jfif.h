#pragma once

#include <QString>

namespace arealyx {

// The density of a JFIF header, in dots per inch.
struct JfifDensity {
    bool found = false; // a usable density: not absent, not 0 x 0, not the 1 x 1 of "unknown"
    int densityX = 0;
    int densityY = 0;
    friend bool operator==(const JfifDensity&, const JfifDensity&) = default;
};

// Converts a JFIF density to dots per inch by its units byte: 1 is dots per inch, 2 dots per
// centimetre; 0 (aspect ratio only) keeps the numbers as they are, as earlier versions of the
// program wrote them, except 1 x 1, which encoders write for "unknown".
JfifDensity JfifDensityFromHeader(int units, int densityX, int densityY);

// Reads the JFIF header at the start of a JPEG file (the "JFIF" mark at bytes 6-9, the units at
// 13, the densities at 14-17). A file without it, or too short for it, gives found = false.
// Throws UserError only when the file cannot be opened.
JfifDensity ReadJfifDensity(const QString& path);

} // namespace arealyx
