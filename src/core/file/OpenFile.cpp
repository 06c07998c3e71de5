// Opening any picture file: the one door over the image readers and the PDF reader.
#include "core/file/OpenFile.h"

#include "core/image/BmpFile.h"
#include "core/image/Exif.h"
#include "core/image/FileMessages.h"
#include "core/image/Jfif.h"
#include "core/image/JpegFile.h"
#include "core/image/PictureFile.h"
#include "core/image/PngFile.h"
#include "core/image/PnmFile.h"
#include "core/image/TiffFile.h"

#include <QFileInfo>

namespace arealyx {

namespace {

// The fields' fallback for a file that states no resolution.
constexpr int kDefaultDpi = 100;

// A PNG's or TIFF's resolution, or the fallback when the file states none.
void TakeResolution(PictureResolution& taken, bool found, Resolution resolution,
                    ResolutionSource source)
{
    // A file that states nothing leaves taken as the caller passed it, and the test below then
    // reads those values, so the record must come in fresh.
    if (found) {
        taken.fileDpiX = resolution.dpiX;
        taken.fileDpiY = resolution.dpiY;
        taken.source = source;
    }
    // One positive axis is enough to trust the file: 300 x 0 is passed on as 300 x 0, not filled
    // up with the fallback.
    if (taken.fileDpiX > 0 || taken.fileDpiY > 0) {
        taken.dpiX = taken.fileDpiX;
        taken.dpiY = taken.fileDpiY;
    } else {
        taken.dpiX = taken.dpiY = kDefaultDpi;
        taken.fileDpiX = taken.fileDpiY = 0;
        // A resolution stated as 0 x 0 lands here too, so the source set above is taken back and
        // the result equals that of a file stating none.
        taken.source = ResolutionSource::Default;
    }
}

void ReadJpegResolution(const QString& path, PictureResolution& taken)
{
    const JfifDensity jfif = ReadJfifDensity(path);
    // What decides is whether a density was found, not its value: one found as 0 x 0 goes to the
    // fallback below without a look at the EXIF block.
    if (jfif.found) {
        taken.fileDpiX = jfif.densityX;
        taken.fileDpiY = jfif.densityY;
        taken.source = ResolutionSource::JfifDensity;
    } else {
        TExif exif;
        exif.ReadExifFile(path);
        taken.fileDpiX = exif.XResolution();
        taken.fileDpiY = exif.YResolution();
        taken.source = ResolutionSource::Exif;
    }
    // One positive value is enough; the other field then shows its 0.
    if (taken.fileDpiX > 0 || taken.fileDpiY > 0) {
        taken.dpiX = taken.fileDpiX;
        taken.dpiY = taken.fileDpiY;
    } else {
        taken.dpiX = kDefaultDpi;
        taken.dpiY = kDefaultDpi;
        taken.source = ResolutionSource::Default;
    }
}

} // namespace

OpenedPicture OpenPictureFile(const QString& path, const PdfPageRequest& pdf)
{
    const auto format = PictureFileFormatOf(path);
    if (!format)
        throw UserError(QStringLiteral("\u201C%1\u201D is not a picture file Arealyx opens: JPEG "
                                       "(.jpg), BMP (.bmp), PNG (.png), TIFF (.tif, .tiff), "
                                       "PBM/PGM/PPM (.pbm, .pgm, .ppm, .pnm) or PDF (.pdf).")
                            .arg(DisplayName(path)));
    // A pipe or a device would block the first read until some writer appears, or never end.
    const QFileInfo info(path);
    // A path that does not exist passes this test and is left to the reader, so it is not reported
    // as something other than a regular file. A link to a regular file passes as well.
    if (info.exists() && !info.isFile())
        throw UserError(QStringLiteral("\u201C%1\u201D is not a regular file, so it cannot be "
                                       "opened as a picture.")
                            .arg(DisplayName(path)));
    OpenedPicture opened;
    if (*format == PictureFileFormat::Bmp) {
        const BmpResolution header = ReadBmpHeaderResolution(path);
        // The BMP reader has already settled its own fallback, so kDefaultDpi plays no part here,
        // even when the source is Default.
        opened.resolution.dpiX = opened.resolution.fileDpiX = header.resolution.dpiX;
        opened.resolution.dpiY = opened.resolution.fileDpiY = header.resolution.dpiY;
        opened.resolution.source =
            header.stated ? ResolutionSource::BmpHeader : ResolutionSource::Default;
        opened.picture = ReadBmpPicture(path);
    } else if (*format == PictureFileFormat::Jpeg) {
        // Resolution and pixels come from two separate calls on the same path. If the second one
        // throws, the resolution goes with the local record.
        ReadJpegResolution(path, opened.resolution);
        opened.picture = ReadJpegPicture(path);
    } else if (*format == PictureFileFormat::Png) {
        PngContents png = ReadPngFile(path);
        TakeResolution(opened.resolution, png.hasResolution, png.resolution,
                       ResolutionSource::PngPhys);
        // The resolution has been copied out by now, so the picture can be moved from png, which
        // ends with this branch.
        opened.picture = std::move(png.picture);
    } else if (*format == PictureFileFormat::Tiff) {
        TiffContents tiff = ReadTiffFile(path);
        TakeResolution(opened.resolution, tiff.hasResolution, tiff.resolution,
                       ResolutionSource::TiffTags);
        opened.picture = std::move(tiff.picture);
    } else if (*format == PictureFileFormat::Pdf) {
        RenderedPdfPage page = RenderPdfPage(path, pdf);
        opened.picture = std::move(page.picture);
        // This is the one branch that sets opened.pdf, so the other formats return it empty.
        opened.pdf = page.info;
        // The page was drawn at the requested dpi, so the request gives the resolution.
        opened.resolution = PdfPageResolution(pdf.dpi);
    } else {
        // Takes whatever format is left: a new one would be read as PNM until it gets its own
        // branch above.
        opened.picture = ReadPnmPicture(path);
        TakeResolution(opened.resolution, false, {}, ResolutionSource::Default);
    }
    return opened;
}

} // namespace arealyx
