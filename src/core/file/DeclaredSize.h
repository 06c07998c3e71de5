#pragma once

#include "core/image/PictureFile.h"
#include "core/pdf/PdfPage.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace arealyx {

// The picture size a file's header declares, read without decoding a pixel: what a batch needs to
// know before it lets the file start. nullopt when the extension is not a picture file's, the path
// is not a regular file, or the header cannot be read; opening the file then says why.
std::optional<QSize> ReadDeclaredSize(const QString& path);

// The same, a PDF's page as drawn at the request's resolution (nullopt for a page it lacks).
std::optional<QSize> ReadDeclaredSize(const QString& path, const PdfPageRequest& pdf);

// The same for a file of the given format, whatever its name.
std::optional<QSize> ReadDeclaredSize(const QString& path, PictureFileFormat format);

// The most memory opening and measuring a picture of that size may take at once: its 32-bit
// pixels and as much again for the decoder's own buffers (a progressive JPEG keeps all its
// coefficients) and the fill. 0 for a size the program refuses before allocating anything.
std::int64_t PeakBytesFor(QSize size);

} // namespace arealyx
