#pragma once

#include "core/image/Picture.h"
#include "core/scan/AcquireResult.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace arealyx {

// One scanner as SANE lists it.
struct ScanSource {
    QString name;        // the device name SANE opens, e.g. "test:0"
    QString description; // vendor, model and type, for the user
};

// What an acquisition that gave no picture can tell about why.
struct AcquireFailure {
    // The backend's own words for the call that failed (sane_strstatus); empty when the failure
    // was not the backend's or the user cancelled.
    QString status;
    bool noDevice = false; // SANE found no scanner at all
    // TooLarge: the page in pixels at the resolution set, that resolution, and the largest one the
    // scanner offers at which the page fits (0 when none does).
    QSize page;
    int dpi = 0;
    int largestDpi = 0;
};

// The acquisition layer over SANE. libsane is loaded at run time, so the program starts and works
// on machines without it; between calls no library, device or session is held open.
class SaneScanner {
public:
    // The library name to load; AREALYX_SANE_LIBRARY overrides it (tests point it elsewhere).
    static QString LibraryName();

    // True when libsane loads, exports its entry points and initialises.
    static bool ManagerPresent();

    // The scanners SANE finds now; empty without the library.
    static QList<ScanSource> Sources();

    // Scans one page from the named device (the first one found when empty) with the device's
    // current settings and writes it to a BMP file with the scanner's resolution in its header.
    // A page whose announced size exceeds the largest picture is refused before the scan starts.
    // `cancelled` is polled between reads; returning true stops the scan with NoImage. When the
    // result is not Written, `failure` (if given) says why.
    static AcquireResult AcquireToBmpFile(const QString& device, const QString& fileName,
                                          const std::function<bool()>& cancelled = {},
                                          AcquireFailure* failure = nullptr);

    // The page of the last acquisition in memory form, for tests and for callers that skip the
    // file.
    static AcquireResult AcquirePicture(const QString& device, Picture& picture, int& dpiX,
                                        int& dpiY, const std::function<bool()>& cancelled = {},
                                        AcquireFailure* failure = nullptr);
};

} // namespace arealyx
