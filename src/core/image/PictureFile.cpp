#include "core/image/PictureFile.h"

#include "core/image/BmpFile.h"
#include "core/image/Exif.h"
#include "core/image/FileMessages.h"
#include "core/image/Jfif.h"
#include "core/image/JpegFile.h"

#include <QSaveFile>

namespace arealyx {

namespace {

const QString kJpegExtension = QStringLiteral(".jpg");
const QString kBmpExtension = QStringLiteral(".bmp");

// The fields' fallback for a JPEG that states no resolution.
constexpr int kDefaultJpegDpi = 100;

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
        opened.dpiX = kDefaultJpegDpi;
        opened.dpiY = kDefaultJpegDpi;
        opened.source = ResolutionSource::Default;
    }
}

} // namespace

std::optional<PictureFileFormat> PictureFileFormatOf(const QString& path)
{
    if (path.endsWith(kJpegExtension, Qt::CaseInsensitive)) return PictureFileFormat::Jpeg;
    if (path.endsWith(kBmpExtension, Qt::CaseInsensitive)) return PictureFileFormat::Bmp;
    return std::nullopt;
}

OpenedPicture OpenPictureFile(const QString& path)
{
    const auto format = PictureFileFormatOf(path);
    if (!format)
        throw UserError(QStringLiteral("\u201C%1\u201D is neither a .jpg nor a .bmp file; Arealyx "
                                       "opens JPEG (.jpg) and BMP (.bmp) pictures.")
                            .arg(DisplayName(path)));
    OpenedPicture opened;
    if (*format == PictureFileFormat::Bmp) {
        const BmpResolution header = ReadBmpHeaderResolution(path);
        opened.dpiX = opened.fileDpiX = header.resolution.dpiX;
        opened.dpiY = opened.fileDpiY = header.resolution.dpiY;
        opened.source = header.stated ? ResolutionSource::BmpHeader : ResolutionSource::Default;
        opened.picture = ReadBmpPicture(path);
    } else {
        ReadJpegResolution(path, opened);
        opened.picture = ReadJpegPicture(path);
    }
    return opened;
}

void SavePictureFile(const Picture& picture, const QString& path, int fileDpiX, int fileDpiY)
{
    const auto format = PictureFileFormatOf(path);
    if (!format)
        throw UserError(QStringLiteral("\u201C%1\u201D is neither a .jpg nor a .bmp file name; "
                                       "Arealyx saves JPEG (.jpg) and BMP (.bmp) pictures.")
                            .arg(DisplayName(path)));
    if (picture.isNull()) throw UserError(QStringLiteral("There is no picture to save."));
    QSaveFile file(path); // discards its temporary file unless committed
    if (!file.open(QIODevice::WriteOnly)) ThrowCannotWrite(file);
    if (*format == PictureFileFormat::Jpeg)
        WriteJpegPicture(picture, file, fileDpiX, fileDpiY);
    else
        WriteBmpPicture(picture, file, fileDpiX, fileDpiY);
    if (!file.commit()) ThrowCannotWrite(file);
}

PictureFileFormat SaveFormatForFilter(int filterIndex)
{
    return filterIndex == 1 ? PictureFileFormat::Bmp : PictureFileFormat::Jpeg;
}

QString SaveFileNameFor(const QString& chosen, PictureFileFormat format)
{
    const QString& extension = format == PictureFileFormat::Jpeg ? kJpegExtension : kBmpExtension;
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

} // namespace arealyx
