#include "core/image/PictureFile.h"

#include <QDir>
#include <QFileInfo>

#include "core/AtomicFile.h"
#include "core/image/BmpFile.h"
#include "core/image/Exif.h"
#include "core/image/FileMessages.h"
#include "core/image/Jfif.h"
#include "core/image/JpegFile.h"
#include "core/image/PngFile.h"
#include "core/image/PnmFile.h"
#include "core/image/TiffFile.h"

namespace arealyx {

namespace {

const QString kJpegExtension = QStringLiteral(".jpg");
const QString kBmpExtension = QStringLiteral(".bmp");
const QString kPngExtension = QStringLiteral(".png");

// The fields' fallback for a file that states no resolution.
constexpr int kDefaultDpi = 100;

struct ExtensionFormat {
    const char* extension;
    PictureFileFormat format;
};

constexpr ExtensionFormat kExtensions[] = {
    {".jpg", PictureFileFormat::Jpeg},  {".bmp", PictureFileFormat::Bmp},
    {".png", PictureFileFormat::Png},   {".tif", PictureFileFormat::Tiff},
    {".tiff", PictureFileFormat::Tiff}, {".pbm", PictureFileFormat::Pnm},
    {".pgm", PictureFileFormat::Pnm},   {".ppm", PictureFileFormat::Pnm},
    {".pnm", PictureFileFormat::Pnm},   {".pdf", PictureFileFormat::Pdf}};

// A PNG's or TIFF's resolution, or the fallback when the file states none.
void TakeResolution(OpenedPicture& opened, bool found, Resolution resolution,
                    ResolutionSource source)
{
    if (found) {
        opened.fileDpiX = resolution.dpiX;
        opened.fileDpiY = resolution.dpiY;
        opened.source = source;
    }
    if (opened.fileDpiX > 0 || opened.fileDpiY > 0) {
        opened.dpiX = opened.fileDpiX;
        opened.dpiY = opened.fileDpiY;
    } else {
        opened.dpiX = opened.dpiY = kDefaultDpi;
        opened.fileDpiX = opened.fileDpiY = 0;
        opened.source = ResolutionSource::Default;
    }
}

void ReadJpegResolution(const QString& path, OpenedPicture& opened)
{
    const JfifDensity jfif = ReadJfifDensity(path);
    if (jfif.found) {
        opened.fileDpiX = jfif.densityX;
        opened.fileDpiY = jfif.densityY;
        opened.source = ResolutionSource::JfifDensity;
    } else {
        TExif exif;
        exif.ReadExifFile(path);
        opened.fileDpiX = exif.XResolution();
        opened.fileDpiY = exif.YResolution();
        opened.source = ResolutionSource::Exif;
    }
    // One positive value is enough; the other field then shows its 0.
    if (opened.fileDpiX > 0 || opened.fileDpiY > 0) {
        opened.dpiX = opened.fileDpiX;
        opened.dpiY = opened.fileDpiY;
    } else {
        opened.dpiX = kDefaultDpi;
        opened.dpiY = kDefaultDpi;
        opened.source = ResolutionSource::Default;
    }
}

} // namespace

std::optional<PictureFileFormat> PictureFileFormatOf(const QString& path)
{
    for (const ExtensionFormat& known : kExtensions)
        if (path.endsWith(QLatin1String(known.extension), Qt::CaseInsensitive)) return known.format;
    return std::nullopt;
}

bool IsSaveFormat(PictureFileFormat format)
{
    return format == PictureFileFormat::Jpeg || format == PictureFileFormat::Bmp ||
           format == PictureFileFormat::Png;
}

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
    if (info.exists() && !info.isFile())
        throw UserError(QStringLiteral("\u201C%1\u201D is not a regular file, so it cannot be "
                                       "opened as a picture.")
                            .arg(DisplayName(path)));
    OpenedPicture opened;
    if (*format == PictureFileFormat::Bmp) {
        const BmpResolution header = ReadBmpHeaderResolution(path);
        opened.dpiX = opened.fileDpiX = header.resolution.dpiX;
        opened.dpiY = opened.fileDpiY = header.resolution.dpiY;
        opened.source = header.stated ? ResolutionSource::BmpHeader : ResolutionSource::Default;
        opened.picture = ReadBmpPicture(path);
    } else if (*format == PictureFileFormat::Jpeg) {
        ReadJpegResolution(path, opened);
        opened.picture = ReadJpegPicture(path);
    } else if (*format == PictureFileFormat::Png) {
        PngContents png = ReadPngFile(path);
        TakeResolution(opened, png.hasResolution, png.resolution, ResolutionSource::PngPhys);
        opened.picture = std::move(png.picture);
    } else if (*format == PictureFileFormat::Tiff) {
        TiffContents tiff = ReadTiffFile(path);
        TakeResolution(opened, tiff.hasResolution, tiff.resolution, ResolutionSource::TiffTags);
        opened.picture = std::move(tiff.picture);
    } else if (*format == PictureFileFormat::Pdf) {
        RenderedPdfPage page = RenderPdfPage(path, pdf);
        opened.picture = std::move(page.picture);
        opened.pdf = page.info;
        opened.dpiX = opened.dpiY = opened.fileDpiX = opened.fileDpiY = pdf.dpi;
        opened.source = ResolutionSource::PdfPage;
    } else {
        opened.picture = ReadPnmPicture(path);
        TakeResolution(opened, false, {}, ResolutionSource::Default);
    }
    return opened;
}

void SavePictureFile(const Picture& picture, const QString& path, int fileDpiX, int fileDpiY)
{
    const auto format = PictureFileFormatOf(path);
    if (!format || !IsSaveFormat(*format))
        throw UserError(QStringLiteral("\u201C%1\u201D is not a .jpg, .bmp or .png file name; "
                                       "Arealyx saves JPEG (.jpg), BMP (.bmp) and PNG (.png) "
                                       "pictures.")
                            .arg(DisplayName(path)));
    if (picture.isNull()) throw UserError(QStringLiteral("There is no picture to save."));
    AtomicFile file(path); // removes its temporary file unless committed
    if (!file.open(QIODevice::WriteOnly)) ThrowCannotWrite(file);
    if (*format == PictureFileFormat::Jpeg)
        WriteJpegPicture(picture, file, fileDpiX, fileDpiY);
    else if (*format == PictureFileFormat::Png)
        WritePngPicture(picture, file, fileDpiX, fileDpiY);
    else
        WriteBmpPicture(picture, file, fileDpiX, fileDpiY);
    if (!file.commit()) ThrowCannotWrite(file);
}

PictureFileFormat SaveFormatForFilter(int filterIndex)
{
    if (filterIndex == 1) return PictureFileFormat::Bmp;
    if (filterIndex == 2) return PictureFileFormat::Png;
    return PictureFileFormat::Jpeg;
}

int SaveFilterForFormat(PictureFileFormat format)
{
    if (format == PictureFileFormat::Jpeg) return 0;
    if (format == PictureFileFormat::Bmp) return 1;
    return 2;
}

QString SaveProposalFor(const QString& path)
{
    if (path.isEmpty()) return {};
    const auto format = PictureFileFormatOf(path);
    if (format && IsSaveFormat(*format)) return path;
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + kPngExtension);
}

QString SaveFileNameFor(const QString& chosen, PictureFileFormat format)
{
    const auto typed = PictureFileFormatOf(chosen);
    if (typed && IsSaveFormat(*typed)) return chosen;
    const QString& extension = format == PictureFileFormat::Jpeg  ? kJpegExtension
                               : format == PictureFileFormat::Png ? kPngExtension
                                                                  : kBmpExtension;
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

} // namespace arealyx
