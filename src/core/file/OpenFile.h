#pragma once

#include "core/image/Picture.h"
#include "core/image/ResolutionOrigin.h"
#include "core/pdf/PdfPage.h"

#include <QString>
#include <optional>

namespace arealyx {

struct OpenedPicture {
    Picture picture;
    PictureResolution resolution;   // for the fields, and the file's own that saving writes
    std::optional<PdfPageInfo> pdf; // for a PDF page: which page of how many, and its size
};

// Reads a picture file with its resolution: a BMP's from its header (0 reads as 96, and a header
// without any positive field has the source Default); a JPEG's from its JFIF density, else from
// its EXIF block; a PNG's from its pHYs chunk in pixels per metre; a TIFF's from its resolution
// tags in inches or centimetres. Without one (and always for PBM, PGM and PPM) the fields get
// 100 x 100 and the file's resolution is 0 x 0. Everything is read and decoded before anything is
// returned, so a failure (unsupported extension, unreadable, cut-off or undecodable file, picture
// too large to hold) throws UserError and leaves the caller's state alone. The picture is not
// posterized here. A PDF's page pdf.page is drawn at pdf.dpi, which becomes the resolution of both
// the fields and the file (see RenderPdfPage); other files ignore pdf.
OpenedPicture OpenPictureFile(const QString& path, const PdfPageRequest& pdf = {});

} // namespace arealyx
