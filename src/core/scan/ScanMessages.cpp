/*
 * Builds the message shown after a failed scan, in the requested language. ScanFailedText supplies
 * the headline and, unless the scan was cancelled, asks Reason for a second line. Reason picks a
 * text by result and fills it from the failure's fields, so both must come from the same
 * acquisition.
 */
#include "core/scan/ScanMessages.h"

#include "core/i18n/ShownTexts.h"
#include "core/image/PictureMemory.h"

namespace arealyx {

namespace {

QString Reason(AcquireResult result, const AcquireFailure& failure, const QString& langCode)
{
    using S = ShownText;
    const auto text = [&langCode](S id) { return MessageText(id, langCode); };
    switch (result) {
    case AcquireResult::Written:
        return {};
    case AcquireResult::TooLarge: {
        const QString size = text(S::ScanTooLargeReason)
                                 .arg(failure.dpi)
                                 .arg(failure.page.width())
                                 .arg(failure.page.height())
                                 .arg(kMaxPicturePixels / 1000000);
        // A largestDpi of 0 means no offered resolution makes the page fit, so the advice turns to
        // a smaller area.
        const QString advice = failure.largestDpi > 0
                                   ? text(S::ScanLowerResolutionAdvice).arg(failure.largestDpi)
                                   : text(S::ScanSmallerAreaAdvice);
        return size + QLatin1Char(' ') + advice;
    }
    case AcquireResult::MemoryFailed:
        return text(S::ScanMemoryReason);
    case AcquireResult::CreateFailed:
    case AcquireResult::WriteFailed:
        return text(S::ScanTempFileReason);
    case AcquireResult::NoImage:
        // The order matters: the unsupported text is left for a failure with neither noDevice nor
        // a backend status.
        if (failure.noDevice) return text(S::ScanNoDeviceReason);
        if (!failure.status.isEmpty()) return text(S::ScanBackendReason).arg(failure.status);
        return text(S::ScanUnsupportedReason);
    }
    return {};
}

} // namespace

QString ScanFailedText(AcquireResult result, const AcquireFailure& failure, bool cancelled,
                       const QString& langCode)
{
    const QString failed = MessageText(ShownText::ScanFailedMessage, langCode);
    // A cancelled scan ends as NoImage with an empty status, which Reason would report as
    // unsupported.
    if (cancelled) return failed;
    const QString reason = Reason(result, failure, langCode);
    return reason.isEmpty() ? failed : failed + QLatin1Char('\n') + reason;
}

} // namespace arealyx
