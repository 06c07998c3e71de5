#pragma once

#include "core/UserError.h"
#include "core/image/Picture.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <memory>

namespace Poppler {
class Document;
}

namespace arealyx {

// A page of a PDF drawn as a picture: which page (from 1) and at how many dots per inch.
inline constexpr int kDefaultPdfDpi = 300;
inline constexpr int kMinPdfDpi = 72;
inline constexpr int kMaxPdfDpi = 1200;

// A page's drawing is stopped after this long: a small hostile file (forms drawing forms drawing
// forms) can ask for days of work, while a large detailed plan takes seconds.
inline constexpr int kDefaultPdfTimeLimitSeconds = 60;
inline constexpr int kMaxPdfTimeLimitSeconds = 86400;

struct PdfPageRequest {
    int page = 1;
    int dpi = kDefaultPdfDpi;
    int timeLimitSeconds = kDefaultPdfTimeLimitSeconds;
    // Set from another thread to stop the drawing at its next step; may be null.
    const std::atomic<bool>* cancel = nullptr;
};

// Why a page's drawing was stopped before it was done: it ran past its time limit, or it was
// cancelled through the request.
class PdfDrawingStopped : public UserError {
public:
    PdfDrawingStopped(const QString& message, bool cancelled)
        : UserError(message), cancelled_(cancelled)
    {
    }
    bool cancelled() const { return cancelled_; }

private:
    bool cancelled_;
};

// What a PDF says about one of its pages before anything is drawn.
struct PdfPageInfo {
    int pageCount = 0;
    int page = 0;      // from 1
    QSizeF sizePoints; // as drawn (the page's rotation applied), in points of 1/72 inch
};

// The picture a page of that size becomes at dpi: each side rounded to the nearest pixel, as the
// renderer sizes it.
QSize PdfPagePixels(QSizeF sizePoints, int dpi);

// The highest resolution up to kMaxPdfDpi at which the page's picture can be held; 0 when it
// cannot be held even at 1 dpi.
int LargestPdfDpiThatFits(QSizeF sizePoints);

// Opens the PDF and reads the page's size without drawing it. Throws UserError for a file that is
// not a readable PDF, one locked with a password, a page it does not have, or a page without a
// usable size.
PdfPageInfo ReadPdfPageInfo(const QString& path, int page);

// A PDF held open while the user chooses a page: its page count and each page's size, read one
// page at a time, so a file of thousands of pages costs no more than the pages looked at.
class PdfPages {
public:
    // Throws UserError as ReadPdfPageInfo does for a file that is not a readable PDF, one locked
    // with a password, or one without pages.
    explicit PdfPages(const QString& path);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    int Count() const { return count_; }
    // The page's size as drawn, in points; throws UserError for a page without a usable size.
    QSizeF SizePoints(int page) const;

private:
    std::unique_ptr<Poppler::Document> document_;
    QString name_;
    int count_ = 0;
};

struct RenderedPdfPage {
    Picture picture; // Format_RGB32, the resolution source PdfPage
    PdfPageInfo info;
};

// The page as RenderPdfPage would draw it, every check made but nothing drawn: its page info and
// the picture's size in pixels. Throws UserError as RenderPdfPage does before it draws.
struct CheckedPdfPage {
    PdfPageInfo info;
    QSize pixels;
};
CheckedPdfPage CheckPdfPage(const QString& path, const PdfPageRequest& request);

// Draws the page at request.dpi (kMinPdfDpi to kMaxPdfDpi) on white paper. The picture's size is
// checked before anything is drawn: a page too large at that resolution is refused with a message
// naming the largest resolution that fits. A drawing that runs past request.timeLimitSeconds or
// is cancelled through request.cancel throws PdfDrawingStopped. Throws UserError; nothing is
// returned half-done.
RenderedPdfPage RenderPdfPage(const QString& path, const PdfPageRequest& request);

} // namespace arealyx
