// The picture readers on hostile bytes: each either refuses with a message or gives a picture in
// the working layout, the size its header declared before decoding.
#include "FuzzTargets.h"
#include "MemoryFile.h"

#include "core/UserError.h"
#include "core/file/DeclaredSize.h"
#include "core/image/BmpFile.h"
#include "core/image/Exif.h"
#include "core/image/Jfif.h"
#include "core/image/JpegFile.h"
#include "core/image/PictureFile.h"
#include "core/image/PngFile.h"
#include "core/image/PnmFile.h"
#include "core/image/TiffFile.h"

#include <new>

namespace arealyx::fuzz {

namespace {

// A decoded picture is held as 32-bit pixels of the size the batch's memory budget counted on:
// a file the budget could not size must not decode either.
void CheckDecoded(const Picture& picture, const QString& path, PictureFileFormat format)
{
    Require(picture.pixels.format() == QImage::Format_RGB32);
    Require(picture.width() > 0 && picture.height() > 0);
    const auto declared = ReadDeclaredSize(path, format);
    Require(declared && *declared == picture.pixels.size());
}

template <class Read> void Refusable(Read read)
{
    try {
        read();
    } catch (const UserError&) {
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

void FuzzBmp(const std::uint8_t* data, std::size_t size)
{
    const MemoryFile file(data, size);
    Refusable([&] { ReadBmpHeaderResolution(file.path()); });
    Refusable(
        [&] { CheckDecoded(ReadBmpPicture(file.path()), file.path(), PictureFileFormat::Bmp); });
}

void FuzzJpeg(const std::uint8_t* data, std::size_t size)
{
    const MemoryFile file(data, size);
    Refusable([&] { ReadJfifDensity(file.path()); });
    TExif exif;
    exif.ReadExifFile(file.path());
    Refusable(
        [&] { CheckDecoded(ReadJpegPicture(file.path()), file.path(), PictureFileFormat::Jpeg); });
}

void FuzzExif(const std::uint8_t* data, std::size_t size)
{
    // The input is the block after "Exif\0\0", framed as the APP1 segment of a JPEG file.
    const std::size_t length = std::min<std::size_t>(size, 65535 - 8);
    QByteArray bytes("\xFF\xD8\xFF\xE1", 4);
    bytes.append(char((length + 8) >> 8)).append(char((length + 8) & 0xFF));
    bytes.append("Exif\0\0", 6).append(reinterpret_cast<const char*>(data), qsizetype(length));
    bytes.append("\xFF\xD9", 2);
    const MemoryFile file(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          std::size_t(bytes.size()));
    TExif exif;
    exif.ReadExifFile(file.path());
    Require(exif.ExifPresent());
    Require(exif.XResolution() >= 0 && exif.YResolution() >= 0);
}

void FuzzPng(const std::uint8_t* data, std::size_t size)
{
    const MemoryFile file(data, size);
    Refusable([&] {
        PngContents png = ReadPngFile(file.path());
        CheckDecoded(png.picture, file.path(), PictureFileFormat::Png);
        if (!png.hasResolution) Require(png.resolution == Resolution{});
    });
}

void FuzzTiff(const std::uint8_t* data, std::size_t size)
{
    const MemoryFile file(data, size);
    Refusable([&] {
        TiffContents tiff = ReadTiffFile(file.path());
        CheckDecoded(tiff.picture, file.path(), PictureFileFormat::Tiff);
        if (!tiff.hasResolution) Require(tiff.resolution == Resolution{});
    });
}

void FuzzPnm(const std::uint8_t* data, std::size_t size)
{
    const MemoryFile file(data, size);
    Refusable(
        [&] { CheckDecoded(ReadPnmPicture(file.path()), file.path(), PictureFileFormat::Pnm); });
}

} // namespace arealyx::fuzz
