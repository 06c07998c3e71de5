#pragma once

#include "core/image/Picture.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class QIODevice;

namespace arealyx {

// A resolution in dots per inch, horizontal and vertical.
struct Resolution {
    int dpiX = 0;
    int dpiY = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// A BMP resolution field (pixels per metre, the whole signed 32-bit field) in dots per inch;
// 0 and negative values say nothing and read as the screen's 96 dpi.
int BmpPpmToDpi(std::int32_t pixelsPerMetre);

// Dots per inch as the pixels per metre a BMP stores; 0 for no resolution.
std::int32_t DpiToBmpPpm(int dpi);

// A BMP header's resolution, and whether the header states one at all: without a positive field
// (or with an OS/2 header, which has none) the 96 x 96 is an assumption. Throws as below.
struct BmpResolution {
    Resolution resolution;
    bool stated = false;
};
BmpResolution ReadBmpHeaderResolution(const QString& path);

// The resolution in a BMP file's header (bytes 38-45). Throws UserError when the file cannot be
// read or is too short for its header. An OS/2 header without resolution fields gives 96 x 96.
Resolution ReadBmpResolution(const QString& path);

// Puts the resolution into the pixels-per-metre fields of a BMP header held in memory
// (bytes 38-45 of a header of at least 46 bytes).
void WriteBmpResolution(QByteArray& header, int dpiX, int dpiY);

// Decodes a BMP file: the pixels in 32-bit memory, and the file's bits per pixel and palette.
// Throws UserError when the file is unreadable, cut off, not a BMP, or too large to hold.
Picture ReadBmpPicture(const QString& path);

// Writes the picture as an uncompressed bottom-up BMP with the given resolution: in its own
// palette depth when every pixel is one of its palette's colours, otherwise in 24 bits, so no
// colour is ever lost. Throws UserError when the device refuses the bytes.
void WriteBmpPicture(const Picture& picture, QIODevice& out, int dpiX, int dpiY);

} // namespace arealyx
