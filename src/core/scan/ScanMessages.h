#pragma once

#include "core/scan/SaneScanner.h"

#include <QString>

namespace arealyx {

// The message after a scan that gave no picture: "Error scan." and, on the next line, why, in
// langCode (English for an unrecognised code). A scan the user cancelled says only "Error scan.".
QString ScanFailedText(AcquireResult result, const AcquireFailure& failure, bool cancelled,
                       const QString& langCode);

} // namespace arealyx
