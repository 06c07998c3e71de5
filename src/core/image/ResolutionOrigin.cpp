/*
 * Turns a resolution and its origin into text for the user, and decides whether that resolution
 * deserves a warning. The source alone picks the sentence. The doubt test also weighs the values
 * and the picture's size, and it settles sources that need no such check first. The tool tip joins
 * both, adding a hint under the origin line when the test says doubtful, while the status text
 * leaves that test to its caller. Nothing is stored between calls.
 */
#include "core/image/ResolutionOrigin.h"

#include "core/i18n/ShownTexts.h"

#include <algorithm>

namespace arealyx {

namespace {

bool IsPlaceholderDpi(int dpi)
{
    return dpi == 72 || dpi == 96;
}

QString PairText(int dpiX, int dpiY)
{
    return QStringLiteral("%1 \u00D7 %2").arg(dpiX).arg(dpiY);
}

// A fallback is one value for both fields; anything else shows both.
QString AssumedText(int dpiX, int dpiY)
{
    return dpiX == dpiY ? QString::number(dpiX) : PairText(dpiX, dpiY);
}

} // namespace

QString ResolutionSourceLine(ResolutionSource source, int dpiX, int dpiY, const QString& langCode)
{
    const auto text = [&](ShownText id) { return MessageText(id, langCode); };
    const QString pair = PairText(dpiX, dpiY);
    switch (source) {
    case ResolutionSource::BmpHeader:
        return text(ShownText::ResolutionFromFileTip).arg(pair, QStringLiteral("BMP"));
    case ResolutionSource::JfifDensity:
        return text(ShownText::ResolutionFromFileTip).arg(pair, QStringLiteral("JFIF"));
    case ResolutionSource::Exif:
        return text(ShownText::ResolutionFromFileTip).arg(pair, QStringLiteral("EXIF"));
    case ResolutionSource::PngPhys:
        return text(ShownText::ResolutionFromFileTip).arg(pair, QStringLiteral("PNG"));
    case ResolutionSource::TiffTags:
        return text(ShownText::ResolutionFromFileTip).arg(pair, QStringLiteral("TIFF"));
    case ResolutionSource::PdfPage:
        return text(ShownText::ResolutionFromPdfPageTip).arg(pair);
    case ResolutionSource::Default:
        // A fallback of 100 for both fields reads as "100", not as a pair.
        return text(ShownText::ResolutionAssumedTip).arg(AssumedText(dpiX, dpiY));
    case ResolutionSource::Scanner:
        return text(ShownText::ResolutionFromScannerTip).arg(pair);
    case ResolutionSource::CalibrationBar:
        return text(ShownText::ResolutionFromCalibrationTip).arg(pair);
    case ResolutionSource::SpinButtons:
        return text(ShownText::ResolutionByHandTip).arg(pair);
    case ResolutionSource::KnownLength:
        return text(ShownText::ResolutionFromKnownLengthTip).arg(pair);
    case ResolutionSource::ReferenceMarks:
        return text(ShownText::ResolutionFromMarksTip).arg(pair);
    case ResolutionSource::ReferenceSquare:
        return text(ShownText::ResolutionFromSquareTip).arg(pair);
    }
    // Reached only by a value outside the listed sources. The switch has no default, so a compiler
    // can warn when a new source lacks a case.
    return pair;
}

bool IsUserSet(ResolutionSource source)
{
    return source == ResolutionSource::CalibrationBar || source == ResolutionSource::SpinButtons ||
           source == ResolutionSource::KnownLength;
}

bool IsFromReference(ResolutionSource source)
{
    return source == ResolutionSource::ReferenceMarks ||
           source == ResolutionSource::ReferenceSquare;
}

bool IsDoubtfulResolution(ResolutionSource source, int dpiX, int dpiY, QSize picture)
{
    // These origins are accepted before the numbers are looked at, so 96 dpi typed by the user or
    // drawn from a PDF page raises no doubt.
    if (IsUserSet(source) || IsFromReference(source) || source == ResolutionSource::PdfPage)
        return false;
    // A fallback is doubtful at every size, even when its value is neither 72 nor 96.
    if (source == ResolutionSource::Default) return true;
    const bool placeholder = IsPlaceholderDpi(dpiX) || IsPlaceholderDpi(dpiY);
    // One placeholder direction is enough, and the limit itself still passes: 72 dpi at 2000 x
    // 1500 pixels is accepted, at 2001 x 1500 it is doubtful.
    return placeholder && std::max(picture.width(), picture.height()) > kPlaceholderMinimumSide;
}

QString ResolutionOriginText(ResolutionSource source, int dpiX, int dpiY, QSize picture,
                             const QString& langCode)
{
    QString text = ResolutionSourceLine(source, dpiX, dpiY, langCode);
    if (IsDoubtfulResolution(source, dpiX, dpiY, picture))
        text += QLatin1Char('\n') + MessageText(source == ResolutionSource::Default
                                                    ? ShownText::CheckScaleHint
                                                    : ShownText::PlaceholderHint,
                                                langCode);
    return text;
}

// Call it only once IsDoubtfulResolution has returned true: nothing is tested here, and every
// source but Default gets the placeholder wording.
QString DoubtfulResolutionStatus(ResolutionSource source, int dpiX, int dpiY,
                                 const QString& langCode)
{
    if (source == ResolutionSource::Default)
        return MessageText(ShownText::AssumedStatus, langCode).arg(AssumedText(dpiX, dpiY));
    return MessageText(ShownText::PlaceholderStatus, langCode).arg(PairText(dpiX, dpiY));
}

} // namespace arealyx
