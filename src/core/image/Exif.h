#pragma once

#include <QByteArray>
#include <QString>

namespace arealyx {

// Reads the resolution of the first directory (IFD0) of a JPEG file's EXIF block. Create it,
// call ReadExifFile, read the values. The read never throws and never reads outside the file or
// the EXIF segment: whatever a cut-off or hostile structure hides is simply not read.
class TExif {
public:
    // Clears the values, then fills them from the file.
    void ReadExifFile(const QString& path);

    // An APP1 segment with the "Exif" identifier was found.
    bool ExifPresent() const { return exifPresent_; }
    // Dots per inch (tag 282 and 283, converted from centimetres when tag 296 says 3); 0 when
    // the tag is absent or unusable.
    int XResolution() const { return xResolution_; }
    int YResolution() const { return yResolution_; }

private:
    void ReadTiff(const QByteArray& tiff);

    bool exifPresent_ = false;
    int xResolution_ = 0;
    int yResolution_ = 0;
};

} // namespace arealyx
