#include "core/image/PnmFile.h"

#include "core/image/FileMessages.h"
#include "core/image/JpegFile.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <QImageReader>

namespace arealyx {

namespace {

// Qt's own reader handles the six variants and their comments; the file's depth comes from
// its magic number, which Qt does not report.
PixelFormat FileFormatOf(char kind)
{
    switch (kind) {
    case '1':
    case '4':
        return {1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}};
    case '2':
    case '5':
        return {8, GreyPalette()};
    default:
        return {24, {}};
    }
}

} // namespace

Picture ReadPnmPicture(const QString& path)
{
    const QString fileName = DisplayName(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(file, path);
    const QByteArray magic = file.peek(2);
    if (magic.size() < 2 || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6')
        throw UserError(QStringLiteral("\u201C%1\u201D is not a PBM, PGM or PPM file: it does not "
                                       "start with P1 to P6.")
                            .arg(fileName));
    QImageReader reader(&file, "ppm");
    const QSize size = reader.size();
    if (!size.isValid())
        throw UserError(QStringLiteral("Cannot read the picture \u201C%1\u201D: %2.")
                            .arg(fileName, reader.errorString()));
    CheckPictureSize(size.width(), size.height(), fileName);
    // Qt's own limit is below an A4 scan at 600 dpi; ours was checked just above.
    reader.setAllocationLimit(int(kMaxPicturePixels * 8 / (1024 * 1024)));
    QImage image;
    if (!reader.read(&image))
        throw UserError(QStringLiteral("Cannot read the picture \u201C%1\u201D: %2.")
                            .arg(fileName, reader.errorString()));
    Picture picture;
    picture.format = FileFormatOf(magic[1]);
    picture.pixels = image.convertToFormat(QImage::Format_RGB32);
    if (picture.pixels.isNull())
        throw UserError(QStringLiteral("Not enough memory to hold the picture of \u201C%1\u201D "
                                       "(%2 \u00D7 %3 pixels).")
                            .arg(fileName)
                            .arg(size.width())
                            .arg(size.height()));
    return picture;
}

} // namespace arealyx
