#pragma once

#include "core/image/Picture.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace arealyx {

// One scanner as SANE lists it.
struct ScanSource {
    QString name;        // the device name SANE opens, e.g. "test:0"
    QString description; // vendor, model and type, for the user
};

// What an acquisition to a BMP file gives back; the numbers are the acquisition's result codes.
enum class AcquireResult {
    Written = 0,       // the image was written
    NoImage = -1,      // no library, no device, the device refused, or the user cancelled
    CreateFailed = -2, // the file could not be created
    MemoryFailed = -3, // the image does not fit in memory
    WriteFailed = -4,  // a write fell short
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
    // `cancelled` is polled between reads; returning true stops the scan with NoImage.
    static AcquireResult AcquireToBmpFile(const QString& device, const QString& fileName,
                                          const std::function<bool()>& cancelled = {});

    // The page of the last acquisition in memory form, for tests and for callers that skip the
    // file.
    static AcquireResult AcquirePicture(const QString& device, Picture& picture, int& dpiX,
                                        int& dpiY, const std::function<bool()>& cancelled = {});
};

} // namespace arealyx
