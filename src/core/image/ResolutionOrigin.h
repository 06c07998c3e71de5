#pragma once

#include <QSize>
#include <QString>

namespace arealyx {

// Where the values of the two resolution fields came from.
enum class ResolutionSource {
    BmpHeader,
    JfifDensity,
    Exif,
    Default, // the file states none: a fallback stands in
    Scanner,
    CalibrationBar,
    SpinButtons,
    KnownLength, // Set scale: a line of known length on the picture
    PngPhys,
    TiffTags,
    PdfPage,         // the page drawn at a chosen resolution: exact by construction
    ReferenceMarks,  // a photo straightened from four marks at the corners of a known rectangle
    ReferenceSquare, // a photo straightened from a square of known side
};

// A picture's resolution as it travels from a file, a scanner or a straightening to the document
// and the results: what the measurement uses and where that came from, and the file's own (0
// when it had none), which Save writes back.
struct PictureResolution {
    int dpiX = 0;
    int dpiY = 0;
    ResolutionSource source = ResolutionSource::Default;
    int fileDpiX = 0;
    int fileDpiY = 0;
};

// A PDF page drawn at `dpi`: exact by construction, and what saving the page writes.
inline PictureResolution PdfPageResolution(int dpi)
{
    return {dpi, dpi, ResolutionSource::PdfPage, dpi, dpi};
}

// Set by the user in the window rather than read from a file or a scanner.
bool IsUserSet(ResolutionSource source);

// Measured from a reference on a straightened photo: never a guess.
bool IsFromReference(ResolutionSource source);

// Whether the resolution is likely wrong though it looks plausible: a fallback, or 72 or 96 dpi
// (what phones, screens and converters write) read for a picture whose longer side exceeds
// kPlaceholderMinimumSide pixels, which a real scan at that resolution would hardly have.
bool IsDoubtfulResolution(ResolutionSource source, int dpiX, int dpiY, QSize picture);
inline constexpr int kPlaceholderMinimumSide = 2000;

// Where the resolution came from, in one line in the language of langCode ("600 × 600 dpi from
// the file (JFIF)", "Not in the file: 100 dpi assumed").
QString ResolutionSourceLine(ResolutionSource source, int dpiX, int dpiY, const QString& langCode);

// Says where the resolution came from, in the language of langCode (English for an unrecognised
// code), as the fields' tool tip shows it; a doubtful one gets a second line saying so.
QString ResolutionOriginText(ResolutionSource source, int dpiX, int dpiY, QSize picture,
                             const QString& langCode);

// The short line the status bar shows after a picture with a doubtful resolution arrived.
QString DoubtfulResolutionStatus(ResolutionSource source, int dpiX, int dpiY,
                                 const QString& langCode);

} // namespace arealyx
