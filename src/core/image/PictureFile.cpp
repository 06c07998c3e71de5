/*
 * Chooses picture formats from file names and save filters, and writes a picture in the chosen
 * format. The extension table decides the format of a name, and a narrower test picks out the
 * three formats that can be written. The naming functions prepare a path with a writable
 * extension, from which the save function works out the format again, so the name alone decides
 * what is written.
 */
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

struct ExtensionFormat {
    const char* extension;
    PictureFileFormat format;
};

// Order does not matter here, since no entry is the ending of another: "a.tiff" does not end in
// ".tif".
constexpr ExtensionFormat kExtensions[] = {
    {".jpg", PictureFileFormat::Jpeg},  {".bmp", PictureFileFormat::Bmp},
    {".png", PictureFileFormat::Png},   {".tif", PictureFileFormat::Tiff},
    {".tiff", PictureFileFormat::Tiff}, {".pbm", PictureFileFormat::Pnm},
    {".pgm", PictureFileFormat::Pnm},   {".ppm", PictureFileFormat::Pnm},
    {".pnm", PictureFileFormat::Pnm},   {".pdf", PictureFileFormat::Pdf}};

} // namespace

// Compares the end of the whole path, ignoring case, so "scan.jpg.PNG" is a PNG; a name with no
// known ending gives nullopt.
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

void SavePictureFile(const Picture& picture, const QString& path, int fileDpiX, int fileDpiY)
{
    const auto format = PictureFileFormatOf(path);
    if (!format || !IsSaveFormat(*format))
        throw UserError(QStringLiteral("\u201C%1\u201D is not a .jpg, .bmp or .png file name; "
                                       "Arealyx saves JPEG (.jpg), BMP (.bmp) and PNG (.png) "
                                       "pictures.")
                            .arg(DisplayName(path)));
    // Both refusals come before the file is opened for writing. A writer that throws later skips
    // the commit.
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

// Index 0 and every index other than 1 and 2 mean JPEG.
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
    // PNG, and also the formats that cannot be saved, in line with the .png name SaveProposalFor
    // gives them.
    return 2;
}

QString SaveProposalFor(const QString& path)
{
    if (path.isEmpty()) return {};
    const auto format = PictureFileFormatOf(path);
    if (format && IsSaveFormat(*format)) return path;
    const QFileInfo file(path);
    // Only the last suffix is replaced and the folder is kept: "scan.v2.tif" becomes
    // "scan.v2.png".
    return file.dir().filePath(file.completeBaseName() + kPngExtension);
}

QString SaveFileNameFor(const QString& chosen, PictureFileFormat format)
{
    const auto typed = PictureFileFormatOf(chosen);
    // A typed extension that can be saved wins over the filter: "a.png" stays as it is even when
    // `format` is JPEG. Otherwise the extension is appended, so "a.tif" with BMP becomes
    // "a.tif.bmp".
    if (typed && IsSaveFormat(*typed)) return chosen;
    const QString& extension = format == PictureFileFormat::Jpeg  ? kJpegExtension
                               : format == PictureFileFormat::Png ? kPngExtension
                                                                  : kBmpExtension;
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

} // namespace arealyx
