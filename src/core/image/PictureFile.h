#pragma once

#include "core/image/Picture.h"
#include "core/image/ResolutionOrigin.h"

#include <QString>
#include <optional>

namespace arealyx {

enum class PictureFileFormat { Jpeg, Bmp, Png, Tiff, Pnm, Pdf };

// The format named by a file name's extension in any letter case: ".jpg", ".bmp", ".png",
// ".tif" or ".tiff", ".pbm", ".pgm", ".ppm" or ".pnm", and ".pdf".
std::optional<PictureFileFormat> PictureFileFormatOf(const QString& path);

// Whether Save writes the format: JPEG, BMP and PNG (TIFF and PBM/PGM/PPM are only read).
bool IsSaveFormat(PictureFileFormat format);

// Writes the picture in the format its extension names, with the file resolution: JPEG with a
// JFIF density in dots per inch, BMP and PNG with the pixels per metre. The bytes go to a temporary
// file in the same folder that replaces the target only once complete, so a failed save leaves an
// existing file as it was. Throws UserError on any failure.
void SavePictureFile(const Picture& picture, const QString& path, int fileDpiX, int fileDpiY);

// The save dialog's filter entries: 0 "JPEG Image File (*.jpg)", 1 "Bitmaps (*.bmp)",
// 2 "PNG Image File (*.png)".
PictureFileFormat SaveFormatForFilter(int filterIndex);
// The entry of a format saved (JPEG, BMP, PNG); the PNG entry for any other.
int SaveFilterForFormat(PictureFileFormat format);

// The name the save writes to, whose extension decides the format: the chosen name as it is when
// it ends in the extension of a format the program writes, letter case ignored ("plan.JPG",
// "leaves.png" whatever the entry), else with the entry's format's extension appended ("plan" as
// JPEG is "plan.jpg", "plan.tif" as PNG "plan.tif.png").
QString SaveFileNameFor(const QString& chosen, PictureFileFormat format);

// The file a save offers for the picture that came from `path` (empty: a scan never saved): the
// same file when it is one the program writes, else a PNG of the same name beside it (lossless,
// and it keeps the resolution); empty for no file.
QString SaveProposalFor(const QString& path);

} // namespace arealyx
